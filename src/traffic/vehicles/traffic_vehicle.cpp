// A car or van of the town's traffic: it drives itself along the road network, steering at a point that runs ahead of
// it along the lanes, stops behind what is in its way and at red lights, slows where it must give way, shows its lamps
// by night and when it brakes, and leaves the road when it is stuck or its way ends.
#include "traffic/vehicles/traffic_vehicle.h"

#include "audio/world/traffic_vehicle_sound.h"
#include "camera_input/camera/camera_frustum.h"
#include "camera_input/camera/game_camera_controller.h"
#include "engine_api/math/mathf.h"
#include "engine_api/math/random.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "foundation/math/flat_vector.h"
#include "traffic/junctions/junction_arm.h"
#include "traffic/manager/traffic_manager.h"
#include "traffic/signals/traffic_light.h"
#include "world/environment/environment_controller.h"

#include <algorithm>
#include <cmath>

namespace sitework {
namespace {

/// Vehicles beyond this are not drawn.
constexpr float kViewDistance = 300;
/// A vehicle ahead whose heading differs by more than this (degrees) is in the way, not in the lane ahead.
constexpr float kFollowAngle = 5;
/// The most vehicles that a deadlock check follows, one waiting for the next, to find a ring back to the first.
constexpr int kMaxDeadlockRing = 8;
/// Coming to a crossing where it gives way, a vehicle slows to this share of its cruise.
constexpr float kGiveWaySpeedShare = 0.65f;

Ref<TrafficManager> Traffic() {
    return TrafficManager::Instance();
}

} // namespace

// RandomizeColour draws its index with the size 22 written out, so the two must be changed
// together.
const Color32 TrafficVehicle::kPaintPalette[22] = {
    {201, 201, 201, 255}, {140, 140, 140, 255}, {90, 90, 90, 255}, {50, 50, 50, 255},   {5, 5, 5, 255},
    {25, 50, 130, 255},   {0, 3, 74, 255},      {15, 18, 33, 255}, {74, 109, 141, 255}, {153, 155, 154, 255},
    {48, 56, 58, 255},    {181, 186, 180, 255}, {0, 40, 29, 255},  {143, 6, 0, 255},    {176, 7, 0, 255},
    {16, 16, 32, 255},    {49, 43, 55, 255},    {33, 42, 41, 255}, {30, 48, 98, 255},   {128, 0, 7, 255},
    {34, 33, 31, 255},    {231, 230, 225, 255},
};

// Life on the road.

void TrafficVehicle::Init() {
    ManagedBehaviour::Init();
    // Without a steering point the rest of the set-up is skipped: no indicator routine starts, and
    // the update methods test for the point again before they drive.
    if (!steeringTarget) {
        Log::Warning(*this, "A traffic vehicle was put on the road without a point to steer at");
        return;
    }
    lastSignal = {};
    blocked = stopAtSignal = crashed = false;
    sensors.ForgetSignal();
    if (body) {
        body->useGravity = false;
    }
    mustWait = false;
    spinsWheels = !wheelsFront.empty() || !wheelsRear.empty();
    // Done once per object and not once per life: ResetForPool leaves the mark set, so a reused
    // car keeps its lamp flags and its sound's owner.
    if (!lampsInitialised) {
        std::vector<Ref<Renderer>> targets;
        if (lampRenderer) {
            targets.push_back(lampRenderer);
        }
        lampFlags.emplace(std::move(targets));
        brakeLampsLit = (LampFlags() & kBrakeLamps) != 0;
        if (sound) {
            sound->SetOwner(*this);
        }
        lampsInitialised = true;
    }
    const Ref<EnvironmentController> environment = EnvironmentController::Instance();
    if (environment && environment->GetDayPhase() == DayPhase::Night) {
        SetLights(true, true);
    } else if (lightsRemembered) {
        SetLights(true, true);
    }
    // A car back from the pool kept its lamps lit through the night but gave its halos back: they hang again.
    halos.Show(LampFlags(), GetGameObject().IsActiveInHierarchy(), headlightAnchors, taillightAnchors);
    // A car that went back to the pool in the middle of a crash may still have its crash collider
    // on, so each life starts with the body collider in its place.
    if (crashCollider) {
        crashCollider->SetEnabled(false);
        if (bodyCollider) {
            bodyCollider->SetEnabled(true);
        }
    }
    crashedInto = {};
    clearingCrash = false;
    heldAgainstCrash = 0;
    // Just past the hold time, so that the first light met in this life is taken at once by
    // SetSignalContact.
    timeSinceSignal = signalHoldTime + 1;
    const Ref<TrafficManager> traffic = Traffic();
    if (traffic) {
        // Both are drawn once per life and must be drawn before the cruise speed below, which adds
        // the offset.
        speedOffset = Random::AmbientGenerator().Range(0.0f, traffic->speedVariation);
        lateralJitter = Random::AmbientGenerator().Range(-traffic->lateralJitter, traffic->lateralJitter);
    }
    const WaypointNode* node = GetCurrentNode();
    // The start is slower than the lane by the full variation: a node speed of 12 and a variation
    // of 3 give 9, and the cruise speed then lies between 9 and 12. Without a node it starts at 0.
    targetSpeed = speed = std::max(0.0f, (node ? node->speed : 0) - (traffic ? traffic->speedVariation : 0));
    if (body) {
        body->SetVelocity(OwnTransform().Forward() * speed);
    }
    cruiseSpeed = targetSpeed + speedOffset;
    castDistance = castBaseDistance + sensorOffset.z;
    // Half the collider's width serves both as the first cast radius and as the base from which
    // TurnTowards works out the later ones.
    castRadius = halfWidth = bodyCollider ? bodyCollider->Size().x / 2 : 0.9f;
    lookAheadDistance = traffic ? traffic->lookAheadBase : 10;
    indicatorsAsleep = false;
    indicatorRoutine = StartCoroutine(IndicatorRoutine());
}

void TrafficVehicle::SetSimulationActive(bool active) {
    const Ref<TrafficManager> traffic = Traffic();
    // Asking for activity while no manager is up takes the other branch, so the vehicle ends up
    // unsubscribed.
    if (active && traffic) {
        SubscribeFixedUpdate(traffic);
        SubscribeUpdate(traffic);
        SetKindHandlerActive(true);
    } else {
        UnsubscribeUpdate();
        UnsubscribeFixedUpdate();
        // The relay goes at once: a car that the pool hands out again in this frame must not take up the one that
        // would still be destroyed at the frame's end, and be left without its hits.
        if (const Ref<CollisionKindHandler> relay = kindHandler) {
            SetKindHandler(nullptr);
            DestroyImmediate(relay);
        }
    }
}

// Only a remembered change alters what the lamps return to. The hazard flash passes false, so it
// can blink the head lamps and still find the earlier state afterwards.
void TrafficVehicle::SetLights(bool on, bool remember) {
    if (remember) {
        lightsRemembered = on;
    }
    SetLampBits(kHeadLamps, on);
}

void TrafficVehicle::SetLampBits(std::int32_t mask, bool on) {
    if (!lampFlags) {
        return;
    }
    // The flags are compared before and after so that the halos are touched only when a lamp
    // really changed. ApproachPoint sets the brake bit on every step, and the indicators, which
    // have no halos, toggle all the time.
    const std::int32_t before = lampFlags->Flags();
    lampFlags->SetFlags(mask, on);
    brakeLampsLit = (lampFlags->Flags() & kBrakeLamps) != 0;
    if (lampFlags->Flags() != before && (mask & (kHeadLamps | kBrakeLamps)) != 0) {
        halos.Show(LampFlags(), GetGameObject().IsActiveInHierarchy(), headlightAnchors, taillightAnchors);
    }
    WakeIndicatorsIfDue();
}

void TrafficVehicle::RandomizeColour() {
    if (!bodyRenderer) {
        return;
    }
    MaterialPropertyBlock block;
    block.SetColor("color", kPaintPalette[Random::AmbientGenerator().Range(0, 22)].ToColor());
    bodyRenderer->SetPropertyBlock(block);
}

void TrafficVehicle::SetRenderersShown(bool shown) {
    if (shown == renderersShown) {
        return;
    }
    renderersShown = shown;
    // The renderers are gathered at the first real change and kept, so one added to the vehicle
    // later is not switched with the others.
    if (renderers.empty()) {
        renderers = GetGameObject().GetComponentsInChildren<Renderer>(true);
    }
    for (const Ref<Renderer>& renderer : renderers) {
        if (renderer) {
            renderer->SetEnabled(shown);
        }
    }
}

void TrafficVehicle::UpdateVisibility(const CameraFrustum& frustum) {
    // A negative radius means not yet measured. The longest full side is used, so a body of 2 by
    // 1.5 by 4.5 gets 4.5, more than its half diagonal, and is not hidden while a corner is still
    // in view.
    if (boundingRadius < 0) {
        boundingRadius =
            bodyCollider ? std::max({bodyCollider->Size().x, bodyCollider->Size().y, bodyCollider->Size().z}) : 2.5f;
    }
    const Vector3 at = Position();
    const bool near = (at - GameCameraController::GetCameraPosition()).SqrMagnitude() < kViewDistance * kViewDistance;
    SetRenderersShown(near && frustum.IsSphereVisibleVec(at, boundingRadius));
}

void TrafficVehicle::SetCurrentNode(WaypointNode* node) {
    if (steeringTarget) {
        steeringTarget->SetNode(node);
    }
}

void TrafficVehicle::SetSignalContact(TrafficLight& light) {
    if (timeSinceSignal > signalHoldTime) {
        lastSignal = &light;
    }
    timeSinceSignal = 0;
}

void TrafficVehicle::SetHeard(bool on) {
    if (sound) {
        sound->SetActive(on);
        // What counts is the sound's own answer, which may differ from the request;
        // UpdateEngineSound goes by it.
        heard = sound->IsActive();
    }
}

void TrafficVehicle::UpdateEngineSound(float step) {
    // A sound that is off has no engine to follow the speed: the pass over every car then reads no more of it.
    if (heard && sound) {
        sound->UpdateSound(speed, step);
    }
}

void TrafficVehicle::BeginCrash() {
    crash.Begin();
}

bool TrafficVehicle::TouchesWhatItRanInto() const {
    return crash.TouchesWhatItRanInto();
}

void TrafficVehicle::HandleEnter(const Collision& collision) {
    crash.OnCollisionEnter(collision);
}

void TrafficVehicle::StartHazardFlash() {
    // One flash at a time: a second call during it does nothing. HazardRoutine clears the mark at
    // its end, and ResetForPool does so when it stops the routine early.
    if (!hazardFlashing) {
        hazardFlashing = true;
        StartCoroutine(HazardRoutine());
    }
}

void TrafficVehicle::ResetForPool() {
    // The routines stop first, so that none can set lamps or ask for a despawn on a vehicle that
    // is already reset.
    StopAllCoroutines();
    CancelInvoke();
    halos.Hide();
    GetGameObject().SetActive(false);
    if (body) {
        body->SetVelocity(Vector3::Zero());
        body->SetAngularVelocity(Vector3::Zero());
        body->useGravity = false;
    }
    GetTransform().SetPosition(Vector3::Zero());
    lastSignal = {};
    signalAhead = {};
    sensors.ForgetSignal();
    junctionAhead = {};
    sensors.ForgetJunction();
    // The vehicle takes itself off the junction before it drops the reference, since afterwards it
    // could no longer tell which junction to leave.
    if (junction) {
        junction->RemoveVehicle(*this);
        junction = {};
    }
    junctionValue = 0;
    vehicleAhead = {};
    obstacleAhead = {};
    blocked = stopAtSignal = crashed = approaching = false;
    crashedInto = {};
    clearingCrash = false;
    heldAgainstCrash = 0;
    mustWait = false;
    stuckTimer = timeSinceSignal = crashTimer = 0;
    SetCurrentNode(nullptr);
    // Placeholders while the car is parked: Init works out all three speeds again from the node it
    // is put on.
    targetSpeed = 40;
    cruiseSpeed = speedOffset + 40;
    speed = 0;
    inGiveWayZone = false;
    insideBuilding = insideCar = false;
    driveMode = 0;
    deadlockRoutine = {};
    // The routines stopped above leave none of their marks for the vehicle's next life: no hazard flash, no lamps
    // but the head lamps it remembers from the day and night.
    hazardFlashing = false;
    steerLeft = steerRight = turnLeft = turnRight = false;
    indicatorsAsleep = false;
    if (lampFlags) {
        // Written straight to the flags, past SetLampBits, because the halos have already gone
        // back and Init hangs them again. That is why the brake mark has to be cleared by hand.
        lampFlags->SetAll(lightsRemembered ? kHeadLamps : 0);
        brakeLampsLit = false;
    }
}

void TrafficVehicle::OnDestroy() {
    // The halos hang under the vehicle's lamps, so they are given back before it goes.
    halos.Hide();
    SetHeard(false);
    ManagedBehaviour::OnDestroy();
}

// Lamps and crashes.

Routine TrafficVehicle::IndicatorRoutine() {
    while (true) {
        // Left is tested before right, so it wins if both are asked for. Each pass flips the lamp
        // and waits, so with an interval of 0.4 s a full blink takes 0.8 s. Modes 2 and 3 are the
        // left and right sides of a connector.
        if (steerLeft || turnLeft || (driveMode == 2 && !hazardFlashing)) {
            SetLampBits(kLeftIndicator, (LampFlags() & kLeftIndicator) == 0);
            co_await Seconds(indicatorInterval);
        } else if (steerRight || turnRight || (driveMode == 3 && !hazardFlashing)) {
            SetLampBits(kRightIndicator, (LampFlags() & kRightIndicator) == 0);
            co_await Seconds(indicatorInterval);
        } else {
            // Lamps that are out stay out: the lane point is looked at only when one is lit.
            const WaypointNode* node = GetCurrentNode();
            // On a connector a lit lamp is left as it is, and during a hazard flash both lamps
            // belong to HazardRoutine.
            if ((LampFlags() & (kLeftIndicator | kRightIndicator)) != 0 && !hazardFlashing &&
                (!node || !node->IsConnector())) {
                SetLampBits(kLeftIndicator | kRightIndicator, false);
            }
            // Every pass waits, whatever it did, so that the routine never holds the frame. One that has nothing
            // left to do, as on a straight road, sleeps until what it follows changes: looking each frame would
            // change nothing.
            if (IndicatorsHaveWork()) {
                co_await NextFrame();
            } else {
                // The mark goes up before the wait, as nothing after it runs until the routine is
                // woken.
                indicatorsAsleep = true;
                co_await UntilWoken();
            }
        }
    }
}

// One short flash and three longer ones, 0.7 s and then three times 0.9 s, 3.4 s in all. At the
// end the head lamps go back to their remembered state, which may have changed meanwhile.
Routine TrafficVehicle::HazardRoutine() {
    const auto flash = [this](bool on) {
        SetLights(on, false);
        SetLampBits(kLeftIndicator | kRightIndicator, on);
    };
    flash(true);
    co_await Seconds(0.35f);
    flash(false);
    co_await Seconds(0.35f);
    for (int i = 0; i < 3; ++i) {
        flash(true);
        co_await Seconds(0.55f);
        flash(false);
        co_await Seconds(0.35f);
    }
    SetLights(lightsRemembered, false);
    hazardFlashing = false;
}

bool TrafficVehicle::LiesAhead(const GameObject& other) const {
    // Only the sign matters, so the offset needs no normalising. It is measured between the
    // objects' origins, and one exactly abreast does not count as ahead.
    return Vector3::Dot(OwnTransform().Forward(), other.GetTransform().Position() - Position()) > 0;
}

// Driving.

void TrafficVehicle::OnManagedUpdate() {
    // While the game is paused nothing is sensed and the steering marks stay as they were.
    if (Time::TimeScale() == 0 || !steeringTarget) {
        return;
    }
    const Transform& transform = OwnTransform();
    if (const WaypointNode* node = GetCurrentNode()) {
        const Vector3 d = (node->position - transform.Position()).Normalized();
        // Rounding can bring the product of two unit vectors slightly above 1, for which acos
        // gives no number.
        const float cosine = std::clamp(Vector3::Dot(transform.Forward(), d), -1.0f, 1.0f);
        // The cast drops the fraction: 10.9 degrees becomes 10 and still counts as straight on, so
        // steering to a side starts at a full 11.
        angleToNode = static_cast<std::int32_t>(std::acos(cosine) * Mathf::kRad2Deg);
        if (angleToNode >= 11 && angleToNode <= 179) {
            const float side = Vector3::Dot(transform.Right(), d);
            if (side > 0) {
                steerRight = true, steerLeft = false;
            } else if (side < 0) {
                steerLeft = true, steerRight = false;
            }
        } else {
            steerLeft = steerRight = false;
        }
        WakeIndicatorsIfDue();
    }
    // The first test makes an interval of 0 or 1 sense on every frame and also keeps 0 out of the
    // remainder. An interval of 3 senses on every third frame.
    if (senseInterval <= 1 || Time::FrameCount() % senseInterval == 0) {
        Sense();
    }
}

void TrafficVehicle::Sense() {
    // Every pass works the two holds out anew. Starting from mustWait keeps a vehicle that was
    // told to wait blocked even when the road ahead is empty.
    blocked = mustWait;
    stopAtSignal = false;
    const Transform& transform = OwnTransform();
    const Vector3 origin = transform.Position() + transform.Up() * sensorOffset.y;
    sensors.CastAhead(origin, transform.Forward(), castRadius, steerLeft ? 1.3f : 1.0f);
    if (vehicleAhead && vehicleAhead->IsObstacleVehicle()) {
        blocked = true;
    } else if (vehicleAhead) {
        // One that stands is in the way whichever way it faces.
        if (vehicleAhead->speed <= 0 ||
            Vector3::Angle(transform.Forward(), vehicleAhead->OwnTransform().Forward()) > kFollowAngle) {
            blocked = true;
        }
        // Vehicles that wait for each other, two or a ring of them: one deadlock check at a time.
        if (!deadlockRoutine.IsRunning() && WaitsInARing()) {
            deadlockRoutine = StartCoroutine(DeadlockRoutine());
        }
        targetSpeed = vehicleAhead->targetSpeed;
    } else if (obstacleAhead) {
        blocked = true;
    }
    signalAhead = sensors.FindSignalAhead();
    // Yellow stops a vehicle just as red does.
    if (signalAhead && (signalAhead->CurrentState() == TrafficLightState::Red ||
                        signalAhead->CurrentState() == TrafficLightState::Yellow)) {
        stopAtSignal = true;
    }
    junctionAhead = sensors.FindJunctionAhead();
    if (junctionAhead && junctionAhead->MustGiveWay()) {
        // Taken from the cruise speed and not from the current target, so repeated passes do not
        // add up: a cruise of 10 gives 6.5 each time. It also replaces a target copied from the
        // vehicle ahead.
        targetSpeed = cruiseSpeed * kGiveWaySpeedShare;
    }
    // The second cast is for a vehicle that is turning and has found no reason to stop; otherwise
    // its cost is saved.
    if (blocked || stopAtSignal || (!steerLeft && !steerRight) || !GetCurrentNode()) {
        return;
    }
    sensors.CastAhead(steeringTarget->position, GetCurrentNode()->position - transform.Position(), castRadius * 0.5f,
                      1);
    // Here anything found blocks, with no test of its speed or heading, as it lies where the
    // vehicle is about to turn.
    if (vehicleAhead || obstacleAhead) {
        blocked = true;
    }
}

void TrafficVehicle::OnManagedFixedUpdate() {
    const float step = Time::FixedDeltaTime();
    if (collisionCooldown > 0) {
        collisionCooldown -= step;
    }
    if (!lastSignal) {
        timeSinceSignal += step;
    }
    // Any movement sets the timer back, so only one unbroken stand counts, whatever its cause: a
    // light, a queue or a crash.
    if (speed <= 0 && despawnWhenStuck) {
        stuckTimer += step;
        if (stuckTimer >= stuckDespawnTime) {
            const Ref<TrafficManager> traffic = Traffic();
            if (traffic && !traffic->quiet) {
                Log::Warning("A traffic vehicle stood still for {} s at ({:.0f}, {:.0f}) and leaves the road",
                             stuckDespawnTime, Position().x, Position().z);
            }
            if (traffic) {
                traffic->NoteLeftStuck();
                traffic->RequestDespawn(*this);
            }
            // If the vehicle is still on the road after the request, a whole further stand must
            // pass before the next one.
            stuckTimer = 0;
        }
    } else {
        stuckTimer = 0;
    }
    // One box query a step: whether a vehicle that is clearing a crash still touches what it ran into.
    const bool stillAgainst = !crashed && clearingCrash && TouchesWhatItRanInto();
    // The order matters: a crash outranks contact left over from one, and only a vehicle in
    // neither state drives. LiesAhead may use crashedInto only because stillAgainst was tested
    // before it.
    if (crashed) {
        if (body) {
            body->SetVelocity(Vector3::Zero());
        }
        speed = 0;
        crashTimer += step;
        crash.Recover();
        blocked = true;
    } else if (stillAgainst && LiesAhead(*crashedInto)) {
        // Still against what it ran into, and that lies on its way: it stands, as its sensors, which start inside
        // the other, would not see it; the other drives off from behind it, or it gives up in time.
        if (body) {
            body->SetVelocity(Vector3::Zero());
        }
        speed = 0;
        blocked = true;
        // Two that stand against each other wait for each other, as cars in a ring do: held as long, it leaves.
        heldAgainstCrash += step;
        if (heldAgainstCrash >= kCrashHoldLimit) {
            heldAgainstCrash = 0;
            if (const Ref<TrafficManager> traffic = Traffic()) {
                traffic->RequestDespawn(*this);
            }
        }
    } else {
        heldAgainstCrash = 0;
        // The body collider comes back only once the two are apart. A vehicle that still touches
        // something behind it drives off first and gets it back on a later step.
        if (clearingCrash && !stillAgainst) {
            crash.RestoreBodyCollider();
        }
        if (steeringTarget) {
            DriveStep();
        }
    }
}

void TrafficVehicle::DriveStep() {
    Transform& transform = OwnTransform();
    // The point moves before the aim is taken from it. It still reads the curvature of the step
    // before, which is worked out only further down.
    steeringTarget->Update();
    Vector3 aim = steeringTarget->position - transform.Position();
    aim.x += lateralJitter;
    aim.z += lateralJitter;
    const Vector3 n = aim.Normalized();
    const Vector3 forward = transform.Forward();
    // Runs from 1, heading straight at the point, to a cap of 2: a cosine of 0.9 gives 1.5, and
    // 0.8 or less gives 2. Speed, turning and sensor ranges all depend on it.
    curvature = std::min((1 - Vector3::Dot(n, forward)) * 5 + 1, 2.0f);
    if (stopAtSignal && signalAhead) {
        const Ref<Collider> collider = signalAhead->GetComponent<Collider>();
        ApproachPoint(collider ? collider->GetBounds().center : signalAhead->GetTransform().Position());
    } else if (blocked) {
        // A vehicle held only by mustWait has nothing ahead to brake for; the zero vector tells
        // ApproachPoint so.
        ApproachPoint(vehicleAhead    ? vehicleAhead->Position()
                      : obstacleAhead ? obstacleAhead->Position()
                                      : Vector3::Zero());
    } else {
        DriveOn(forward);
    }
    // An aim of almost no length has no usable direction, so the vehicle keeps its heading.
    TurnTowards(aim.SqrMagnitude() < 1e-10f ? forward : n);
    SpinWheels();
    FollowNetwork();
}

void TrafficVehicle::DriveOn(const Vector3& forward) {
    const float step = Time::FixedDeltaTime();
    // The gain shrinks with speed: full from a stand, half at 20, where the divisor is 2.
    speed += step * acceleration / (speed * 0.05f + 1);
    if (speed >= targetSpeed) {
        speed = targetSpeed;
    } else {
        speed -= acceleration * drag * step;
    }
    // Behind another vehicle its speed is taken as it is, even below the minimum. Otherwise the
    // upper bound is raised to at least minSpeed, because std::clamp requires its bounds in order.
    speed = vehicleAhead ? vehicleAhead->speed : std::clamp(speed, minSpeed, std::max(minSpeed, targetSpeed));
    if (lampsInitialised && brakeLampsLit && Time::Now() > brakeLightOffTime) {
        SetLampBits(kBrakeLamps, false);
    }
    if (body) {
        // The body slows in bends while the speed field keeps its value: at speed 12 and curvature
        // 2 it moves at 3.
        body->SetVelocity(forward * (speed / (curvature * curvature)));
        UpdateSensorRanges(curvature);
    } else {
        Log::Warning(*this, "A traffic vehicle has no body to drive");
    }
}

void TrafficVehicle::TurnTowards(const Vector3& desired) {
    const float step = Time::FixedDeltaTime();
    Transform& transform = OwnTransform();
    const Quaternion q = Quaternion::LookRotation(desired, Vector3::Up());
    castRadius = halfWidth * curvature * (driveMode == 2 ? 2.0f : 1.0f);
    const float s = speed > 0 ? speed * 0.8f : 0.00008f;
    // The share of the turn made in this step falls with speed. From 1.6 up the curvature
    // multiplies instead of dividing: with a step of 0.02, a rate of 5 and speed 10, curvature 1
    // gives about 0.016 and curvature 2 about 0.031.
    const float t =
        curvature < 1.6f ? step * steeringRate / (s * curvature * 0.8f) : step * steeringRate * curvature / (s * 0.8f);
    const Quaternion turned = Quaternion::Lerp(transform.Rotation(), q, std::clamp(t, 0.0f, 1.0f));
    if (body) {
        body->MoveRotation(turned);
    } else {
        transform.SetRotation(turned);
    }
}

void TrafficVehicle::SpinWheels() {
    // An axis outside 0 to 2 leaves the wheels still.
    if (spinsWheels && wheelAxis >= 0 && wheelAxis <= 2) {
        const Vector3 axis = wheelAxis == 0 ? Vector3::Right() : wheelAxis == 1 ? Vector3::Up() : Vector3::Forward();
        for (const auto* wheels : {&wheelsFront, &wheelsRear}) {
            for (const Ref<Transform>& wheel : *wheels) {
                if (wheel) {
                    wheel->Rotate(axis, wheelSpinFactor * speed, Space::Self);
                }
            }
        }
    }
}

void TrafficVehicle::FollowNetwork() {
    Transform& transform = OwnTransform();
    WaypointNode* node = GetCurrentNode();
    // A squared distance is held against the plain look-ahead value, so a value of 25 means that
    // the node counts as reached within 5 m.
    if (node && (steeringTarget->position - node->position).SqrMagnitude() < lookAheadDistance) {
        SuccessorChoice choice;
        choice.branchProbability = branchProbability;
        choice.laneChangeAllowed = laneChangeAllowed;
        choice.laneChangeProbability = laneChangeProbability;
        choice.position = transform.Position();
        choice.right = transform.Right();
        choice.up = transform.Up();
        choice.forward = transform.Forward();
        if (const Ref<TrafficManager> traffic = Traffic()) {
            choice.clearanceLayers = traffic->trafficLayerMask;
        }
        // ChooseNext also reports through the choice which way the route turns, so the marks are
        // read after it. If it finds no successor, AdvanceToNode asks for a despawn and keeps the
        // old node.
        WaypointNode* next = node->ChooseNext(choice);
        turnLeft = choice.turnLeft;
        turnRight = choice.turnRight;
        steeringTarget->AdvanceToNode(next);
    }
    // Read again, since AdvanceToNode may have changed it. Mode 1 is driving off a connector, 2
    // and 3 are its left and right turns.
    node = GetCurrentNode();
    driveMode = node && node->IsConnector() ? GetConnectorTurnSide() : 1;
    WakeIndicatorsIfDue();
}

void TrafficVehicle::ApproachPoint(const Vector3& point) {
    const float step = Time::FixedDeltaTime();
    approaching = true;
    if (!point.Equals(Vector3::Zero())) {
        // Half the squared distance on the ground: below 25, which is nearer than about 7.1 m, the
        // vehicle stops at once.
        const float e = 0.5f * FlatVector::SqrDistanceXZ(point, Position());
        if (e < 25) {
            speed = 0;
        } else {
            // Braking grows as the point comes nearer. With speed 10, a factor of 50 and a step of
            // 0.02, one step gives 9.9 at 20 m and 9.6 at 10 m.
            speed = Mathf::Lerp(speed, speed - speed * brakeDistanceFactor / e, std::clamp(2 * step, 0.0f, 1.0f));
        }
    } else {
        speed = Mathf::Lerp(speed, 0.0f, std::clamp(2 * step, 0.0f, 1.0f));
    }
    // The easing alone would only creep towards zero. The stuck timer and the sensing of those
    // behind test for a speed of 0 or less, so the rest is cut off here.
    if (speed < 0.005f) {
        speed = 0;
        approaching = false;
    }
    speed = std::max(speed, 0.0f);
    if (body) {
        body->SetVelocity(OwnTransform().Forward() * speed);
        body->SetAngularVelocity(Vector3::Zero());
    }
    UpdateSensorRanges(curvature);
    if (lampsInitialised) {
        SetLampBits(kBrakeLamps, true);
        // Renewed on each braking step, so DriveOn puts the brake lamps out only half a second
        // after the last one and they do not flicker in stop and go.
        brakeLightOffTime = Time::Now() + 0.5f;
    }
}

void TrafficVehicle::UpdateSensorRanges(float k) {
    const Ref<TrafficManager> traffic = Traffic();
    lookAheadDistance = (traffic ? traffic->lookAheadBase : 10) + speed;
    // Sight shrinks in bends down to a floor. With a base of 10, an offset of 2 and speed 10 the
    // cast reaches 12 at curvature 1, but only the floor of 6 at curvature 2; a left turn on a
    // connector looks farther, 18 and 10.
    const float a = speed / (k * k);
    if (driveMode == 2) {
        castDistance = std::max((castBaseDistance + sensorOffset.z) * a * 0.15f, sensorOffset.z + 8);
    } else {
        castDistance = std::max((castBaseDistance + sensorOffset.z) * a * 0.1f, sensorOffset.z + 4);
    }
    rayLength = std::max(rayBaseLength * a * 0.1f, 1.0f);
}

std::int32_t TrafficVehicle::GetConnectorTurnSide() const {
    const WaypointNode* node = GetCurrentNode();
    if (!node) {
        return 1;
    }
    const Vector3 d = (node->position - Position()).Normalized();
    // A node exactly in line gives 0 and counts as right.
    return Vector3::Dot(d, OwnTransform().Right()) < 0 ? 2 : 3;
}

bool TrafficVehicle::WaitsInARing() const {
    const TrafficVehicle* ahead = vehicleAhead.Get();
    // If A waits for B and B for A, the second pass comes back to A. The limit also ends the walk
    // when the chain runs into a ring that this vehicle is not part of, which would otherwise
    // never end.
    for (int i = 0; i < kMaxDeadlockRing && ahead != nullptr; ++i) {
        if (ahead == this) {
            return true;
        }
        ahead = ahead->vehicleAhead.Get();
    }
    return false;
}

Routine TrafficVehicle::DeadlockRoutine() {
    // The ring is looked for again after the wait, so one that has come loose by itself costs no
    // vehicle.
    co_await Seconds(5);
    // Still held: this one leaves the road, and the ring is broken for the others.
    if (WaitsInARing()) {
        if (const Ref<TrafficManager> traffic = Traffic()) {
            traffic->RequestDespawn(*this);
        }
    }
}

void TrafficVehicle::DescribeFields(FieldTable<TrafficVehicle>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("steeringRate", &TrafficVehicle::steeringRate);
    fields.Add("minSpeed", &TrafficVehicle::minSpeed);
    fields.Add("acceleration", &TrafficVehicle::acceleration);
    fields.Add("drag", &TrafficVehicle::drag);
    fields.Add("laneChangeProbability", &TrafficVehicle::laneChangeProbability);
    fields.Add("sameLaneLimit", &TrafficVehicle::sameLaneLimit);
    fields.Add("branchProbability", &TrafficVehicle::branchProbability);
    // Body and collider are registered as required, yet the driving code still tests both before
    // use.
    fields.Require("body", &TrafficVehicle::body);
    fields.Require("bodyCollider", &TrafficVehicle::bodyCollider);
    fields.Add("crashCollider", &TrafficVehicle::crashCollider);
    fields.Add("bodyRenderer", &TrafficVehicle::bodyRenderer);
    fields.Add("lampRenderer", &TrafficVehicle::lampRenderer);
    fields.Add("headlightAnchors", &TrafficVehicle::headlightAnchors);
    fields.Add("taillightAnchors", &TrafficVehicle::taillightAnchors);
    fields.Add("wheelsFront", &TrafficVehicle::wheelsFront);
    fields.Add("wheelsRear", &TrafficVehicle::wheelsRear);
    fields.Add("wheelAxis", &TrafficVehicle::wheelAxis);
    fields.Add("wheelSpinFactor", &TrafficVehicle::wheelSpinFactor);
    fields.Add("sound", &TrafficVehicle::sound);
    fields.Add("sensorOffset", &TrafficVehicle::sensorOffset);
    fields.Add("castBaseDistance", &TrafficVehicle::castBaseDistance);
    fields.Add("rayBaseLength", &TrafficVehicle::rayBaseLength);
    fields.Add("brakeDistanceFactor", &TrafficVehicle::brakeDistanceFactor);
    // Counted in frames, unlike the indicator interval and the stuck time, which are in seconds.
    fields.Add("senseInterval", &TrafficVehicle::senseInterval);
    fields.Add("indicatorInterval", &TrafficVehicle::indicatorInterval);
    fields.Add("crashRecoveryTime", &TrafficVehicle::crashRecoveryTime);
    fields.Add("signalHoldTime", &TrafficVehicle::signalHoldTime);
    fields.Add("despawnWhenStuck", &TrafficVehicle::despawnWhenStuck);
    fields.Add("stuckDespawnTime", &TrafficVehicle::stuckDespawnTime);
    fields.Add("hornOnCollision", &TrafficVehicle::hornOnCollision);
    fields.Add("flashOnCollision", &TrafficVehicle::flashOnCollision);
}
SITEWORK_COMPONENT(TrafficVehicle);

} // namespace sitework
