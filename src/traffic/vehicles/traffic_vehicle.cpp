// A car or van of the town's traffic: it drives itself along the road network, steering at a point that runs ahead of
// it along the lanes, stops behind what is in its way and at red lights, slows where it must give way, shows its lamps
// by night and when it brakes, and leaves the road when it is stuck or its way ends.
#include "traffic/vehicles/traffic_vehicle.h"

#include "audio/core/audio_manager.h"
#include "audio/world/traffic_vehicle_sound.h"
#include "camera_input/camera/camera_frustum.h"
#include "camera_input/camera/game_camera_controller.h"
#include "career/finance/ledger_category.h"
#include "career/profile/game_state.h"
#include "career/profile/player_level_config.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_options.h"
#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/math/mathf.h"
#include "engine_api/math/random.h"
#include "engine_api/physics/physics.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "services/analytics/analytics_events.h"
#include "texts/traffic.h"
#include "traffic/junctions/junction_arm.h"
#include "traffic/manager/traffic_manager.h"
#include "traffic/signals/traffic_light.h"
#include "ui/popups/popup_manager.h"
#include "world/environment/environment_controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace sitework {
namespace {

/// The steering point stops running ahead while the vehicle is farther behind it than this (squared metres).
constexpr float kTargetWaitSqr = 1337;
/// Vehicles beyond this are not drawn.
constexpr float kViewDistance = 300;
/// A vehicle ahead whose heading differs by more than this (degrees) is in the way, not in the lane ahead.
constexpr float kFollowAngle = 5;
/// The most vehicles that a deadlock check follows, one waiting for the next, to find a ring back to the first.
constexpr int kMaxDeadlockRing = 8;
/// Coming to a crossing where it gives way, a vehicle slows to this share of its cruise.
constexpr float kGiveWaySpeedShare = 0.65f;
/// The interface sound of a fine.
constexpr std::int32_t kFineSound = 33;
/// The toast of a fine.
constexpr std::int32_t kFineToastKind = -45;

Ref<TrafficManager> Traffic() {
    return TrafficManager::Instance();
}

float SqrDistanceXZ(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

} // namespace

const Color32 TrafficVehicle::kPaintPalette[22] = {
    {201, 201, 201, 255}, {140, 140, 140, 255}, {90, 90, 90, 255}, {50, 50, 50, 255},   {5, 5, 5, 255},
    {25, 50, 130, 255},   {0, 3, 74, 255},      {15, 18, 33, 255}, {74, 109, 141, 255}, {153, 155, 154, 255},
    {48, 56, 58, 255},    {181, 186, 180, 255}, {0, 40, 29, 255},  {143, 6, 0, 255},    {176, 7, 0, 255},
    {16, 16, 32, 255},    {49, 43, 55, 255},    {33, 42, 41, 255}, {30, 48, 98, 255},   {128, 0, 7, 255},
    {34, 33, 31, 255},    {231, 230, 225, 255},
};

// The steering point.

TrafficSteeringTarget::TrafficSteeringTarget(TrafficVehicle& vehicle)
    : rotation(vehicle.GetTransform().Rotation()), vehicle(vehicle) {
    Reset();
}

void TrafficSteeringTarget::Reset() {
    const Transform& transform = vehicle.GetTransform();
    position = transform.Position() + transform.Forward() * (vehicle.lookAheadDistance / 2);
}

void TrafficSteeringTarget::SetNode(WaypointNode* value) {
    node = value;
}

void TrafficSteeringTarget::AdvanceToNode(WaypointNode* next) {
    const Ref<TrafficManager> traffic = Traffic();
    if (!next) {
        if (traffic) {
            traffic->RequestDespawn(vehicle);
        }
        return;
    }
    vehicle.sameLaneCount = node && next->laneId == node->laneId ? vehicle.sameLaneCount + 1 : 0;
    vehicle.laneChangeAllowed = vehicle.sameLaneCount > vehicle.sameLaneLimit;
    if (next->blocked && traffic) {
        traffic->RequestDespawn(vehicle);
    }
    node = next;
    vehicle.cruiseSpeed = vehicle.targetSpeed = next->speed + vehicle.speedOffset;
}

void TrafficSteeringTarget::Update() {
    if (!node) {
        return;
    }
    if (node->blocked) {
        if (const Ref<TrafficManager> traffic = Traffic()) {
            traffic->RequestDespawn(vehicle);
        }
        return;
    }
    const Vector3 at = vehicle.Position();
    if ((at - position).SqrMagnitude() > kTargetWaitSqr) {
        return;
    }
    Vector3 direction = node->position - position;
    direction.x += vehicle.lateralJitter;
    direction.z += vehicle.lateralJitter;
    if (direction.SqrMagnitude() > 1e-8f) {
        rotation = Quaternion::LookRotation(direction.Normalized(), Vector3::Up());
    }
    const float g = SqrDistanceXZ(position, at);
    const Vector3 ahead = rotation * Vector3::Forward();
    if (g < (reach + 3 * vehicle.speed) / vehicle.curvature) {
        position += ahead * (vehicle.speed * Time::FixedDeltaTime());
    }
    if (g < 5) {
        position += ahead * 5.0f;
    }
}

// Life on the road.

void TrafficVehicle::Init() {
    ManagedBehaviour::Init();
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
    if (!lampsInitialised) {
        std::vector<Ref<Renderer>> targets;
        if (lampRenderer) {
            targets.push_back(lampRenderer);
        }
        lampFlags.emplace(std::move(targets));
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
    if (crashCollider) {
        crashCollider->SetEnabled(false);
        if (bodyCollider) {
            bodyCollider->SetEnabled(true);
        }
    }
    crashedInto = {};
    clearingCrash = false;
    heldAgainstCrash = 0;
    timeSinceSignal = signalHoldTime + 1;
    const Ref<TrafficManager> traffic = Traffic();
    if (traffic) {
        speedOffset = Random::AmbientGenerator().Range(0.0f, traffic->speedVariation);
        lateralJitter = Random::AmbientGenerator().Range(-traffic->lateralJitter, traffic->lateralJitter);
    }
    const WaypointNode* node = GetCurrentNode();
    targetSpeed = speed = std::max(0.0f, (node ? node->speed : 0) - (traffic ? traffic->speedVariation : 0));
    if (body) {
        body->SetVelocity(GetTransform().Forward() * speed);
    }
    cruiseSpeed = targetSpeed + speedOffset;
    castDistance = castBaseDistance + sensorOffset.z;
    castRadius = halfWidth = bodyCollider ? bodyCollider->Size().x / 2 : 0.9f;
    lookAheadDistance = traffic ? traffic->lookAheadBase : 10;
    StartCoroutine(IndicatorRoutine());
}

void TrafficVehicle::SetSimulationActive(bool active) {
    const Ref<TrafficManager> traffic = Traffic();
    if (active && traffic) {
        SubscribeFixedUpdate(traffic);
        SubscribeUpdate(traffic);
    } else {
        UnsubscribeUpdate();
        UnsubscribeFixedUpdate();
    }
}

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
    const std::int32_t before = lampFlags->Flags();
    lampFlags->SetFlags(mask, on);
    if (lampFlags->Flags() != before && (mask & (kHeadLamps | kBrakeLamps)) != 0) {
        halos.Show(LampFlags(), GetGameObject().IsActiveInHierarchy(), headlightAnchors, taillightAnchors);
    }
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

void TrafficVehicle::UpdateEngineSound(float step) {
    if (sound) {
        sound->UpdateSound(speed, step);
    }
}

void TrafficVehicle::BeginCrash() {
    crashed = true;
    crashTimer = 0;
    StartCoroutine(CrashRoutine());
}

void TrafficVehicle::StartHazardFlash() {
    if (!hazardFlashing) {
        hazardFlashing = true;
        StartCoroutine(HazardRoutine());
    }
}

void TrafficVehicle::ResetForPool() {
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
    if (lampFlags) {
        lampFlags->SetAll(lightsRemembered ? kHeadLamps : 0);
    }
}

void TrafficVehicle::OnDestroy() {
    halos.Hide();
    if (sound) {
        sound->SetActive(false);
    }
    ManagedBehaviour::OnDestroy();
}

// Lamps and crashes.

Routine TrafficVehicle::IndicatorRoutine() {
    while (true) {
        const WaypointNode* node = GetCurrentNode();
        if (steerLeft || turnLeft || (driveMode == 2 && !hazardFlashing)) {
            SetLampBits(kLeftIndicator, (LampFlags() & kLeftIndicator) == 0);
            co_await Seconds(indicatorInterval);
        } else if (steerRight || turnRight || (driveMode == 3 && !hazardFlashing)) {
            SetLampBits(kRightIndicator, (LampFlags() & kRightIndicator) == 0);
            co_await Seconds(indicatorInterval);
        } else {
            if ((!node || !node->IsConnector()) && !hazardFlashing) {
                SetLampBits(kLeftIndicator | kRightIndicator, false);
            }
            // Every pass waits, whatever it did, so that the routine never holds the frame.
            co_await NextFrame();
        }
    }
}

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

Routine TrafficVehicle::CrashRoutine() {
    co_await Seconds(0.25f);
    if (body) {
        body->useGravity = true;
    }
    if (crashCollider) {
        crashCollider->SetEnabled(true);
        if (bodyCollider) {
            bodyCollider->SetEnabled(false);
        }
    }
}

void TrafficVehicle::RecoverFromCrash() {
    if (crashTimer < crashRecoveryTime) {
        return;
    }
    crashTimer = 0;
    crashed = false;
    if (body) {
        body->useGravity = false;
    }
    // The crash collider is a little smaller than the body: the two may stand as near as they were when they met, and
    // the body back inside the other would begin the crash again, every few seconds, for as long as they stand. It
    // comes back once the vehicle has moved clear, or the other has gone.
    clearingCrash = crashCollider && crashCollider->IsEnabled() && TouchesWhatItRanInto();
    if (!clearingCrash) {
        RestoreBodyCollider();
    }
}

void TrafficVehicle::RestoreBodyCollider() {
    clearingCrash = false;
    heldAgainstCrash = 0;
    crashedInto = {};
    if (crashCollider) {
        crashCollider->SetEnabled(false);
    }
    if (bodyCollider) {
        bodyCollider->SetEnabled(true);
    }
}

bool TrafficVehicle::LiesAhead(const GameObject& other) const {
    return Vector3::Dot(GetTransform().Forward(), other.GetTransform().Position() - Position()) > 0;
}

bool TrafficVehicle::TouchesWhatItRanInto() const {
    if (!crashedInto || !crashedInto->IsActiveInHierarchy() || !bodyCollider) {
        return false;
    }
    const BoxCollider& shape = *bodyCollider;
    const Transform& transform = shape.GetTransform();
    const Vector3 scale = transform.LossyScale();
    // The other may stand on its own crash collider too, a few centimetres short of its body: clear is a quarter
    // of a metre apart.
    constexpr float kClearance = 0.25f;
    const Vector3 half(shape.Size().x * scale.x / 2 + kClearance, shape.Size().y * scale.y / 2,
                       shape.Size().z * scale.z / 2 + kClearance);
    const OrientedBox box{transform.TransformPoint(shape.Center()), half, transform.Rotation()};
    for (const Ref<Collider>& hit : Physics::OverlapBox(box, QueryFilter::Solid(LayerMask::All()))) {
        if (!hit) {
            continue;
        }
        const Ref<Rigidbody> attached = hit->AttachedRigidbody();
        if (&hit->GetGameObject() == crashedInto.Get() ||
            (attached && &attached->GetGameObject() == crashedInto.Get())) {
            return true;
        }
    }
    return false;
}

namespace {

/// Whether the vehicle has come to stand on the ground, as a crashed one does once its weight is back: the
/// scenery below it pushes it up.
bool StandsOn(const Collision& collision) {
    if (collision.GetRigidbody() || collision.contacts.empty()) {
        return false;
    }
    Vector3 normal;
    for (const ContactPoint& contact : collision.contacts) {
        normal += contact.normal;
    }
    return normal.Normalized().y > 0.7f;
}

} // namespace

void TrafficVehicle::OnCollisionEnter(const Collision& collision) {
    const Ref<TrafficManager> traffic = Traffic();
    GameObject& other = collision.GetGameObject();
    // Neither the ground that a crashed car comes down on, nor the car that it is crashed with meeting a collider
    // of its own that has changed, begins the crash again: it would last as long as they touch, and hold up the
    // crossing that they stand in.
    if (StandsOn(collision) || ((crashed || clearingCrash) && crashedInto.Get() == &other)) {
        return;
    }
    if (!traffic || !traffic->quiet) {
        Log::Info("A traffic vehicle ran into {}", other.Name());
    }
    crashedInto = &other;
    BeginCrash();
    const Ref<Machine> machine =
        other.GetComponent<Machine>() ? other.GetComponent<Machine>() : other.GetComponentInParent<Machine>();
    const Ref<Rigidbody> otherBody = collision.GetRigidbody();
    if (GameOptions::GetSpeedLimitWarnings() && collisionCooldown <= 0.01f && machine && otherBody &&
        !otherBody->IsKinematic() && machine->IsMoving()) {
        const std::int32_t amount = PlayerLevelConfig::Settings().GetTrafficCollisionFine();
        if (const Ref<MachineRecord> record = machine->GetRecord()) {
            if (record->GetRequiredLevel() > 0 && record->state == 2) {
                record->ChangeCondition(-0.02f);
            }
        }
        collisionCooldown = 10;
        StartCoroutine(FineRoutine(amount));
    }
    if (sound) {
        sound->PlayBrake();
    }
    if (hornOnCollision && sound) {
        sound->PlayRandomHorn();
    }
    if (flashOnCollision) {
        StartHazardFlash();
    }
}

Routine TrafficVehicle::FineRoutine(std::int32_t amount) {
    co_await Seconds(1);
    const std::string money = ValueTextFormatter::FormatNumber(amount, MoneyColor::Red, true, true);
    PopupManager::ShowToast(fmt::format(fmt::runtime(Localization::GetText(text::kTrafficCollisionFine)), money),
                            kFineToastKind, true, 2);
    if (const Ref<AudioManager> audio = AudioManager::Instance()) {
        audio->PlayUISound(kFineSound);
    }
    if (GameState* state = SaveSlotManager::TryGetCurrentGameState()) {
        state->AddMoney(-amount, LedgerKind::Expense, LedgerCategory::Fine);
    }
    AnalyticsEvents::TrafficEvent();
}

// Driving.

void TrafficVehicle::OnManagedUpdate() {
    if (Time::TimeScale() == 0 || !steeringTarget) {
        return;
    }
    const Transform& transform = GetTransform();
    if (const WaypointNode* node = GetCurrentNode()) {
        const Vector3 d = (node->position - transform.Position()).Normalized();
        const float cosine = std::clamp(Vector3::Dot(transform.Forward(), d), -1.0f, 1.0f);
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
    }
    if (senseInterval <= 1 || Time::FrameCount() % senseInterval == 0) {
        Sense();
    }
}

void TrafficVehicle::Sense() {
    blocked = mustWait;
    stopAtSignal = false;
    const Transform& transform = GetTransform();
    const Vector3 origin = transform.Position() + transform.Up() * sensorOffset.y;
    sensors.CastAhead(origin, transform.Forward(), castRadius, steerLeft ? 1.3f : 1.0f);
    if (vehicleAhead && vehicleAhead->IsObstacleVehicle()) {
        blocked = true;
    } else if (vehicleAhead) {
        const float angle = Vector3::Angle(transform.Forward(), vehicleAhead->GetTransform().Forward());
        if (vehicleAhead->speed <= 0 || angle > kFollowAngle) {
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
    if (signalAhead && (signalAhead->CurrentState() == TrafficLightState::Red ||
                        signalAhead->CurrentState() == TrafficLightState::Yellow)) {
        stopAtSignal = true;
    }
    junctionAhead = sensors.FindJunctionAhead();
    if (junctionAhead && junctionAhead->MustGiveWay()) {
        targetSpeed = cruiseSpeed * kGiveWaySpeedShare;
    }
    if (blocked || stopAtSignal || (!steerLeft && !steerRight) || !GetCurrentNode()) {
        return;
    }
    sensors.CastAhead(steeringTarget->position, GetCurrentNode()->position - transform.Position(), castRadius * 0.5f,
                      1);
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
            stuckTimer = 0;
        }
    } else {
        stuckTimer = 0;
    }
    // One box query a step: whether a vehicle that is clearing a crash still touches what it ran into.
    const bool stillAgainst = !crashed && clearingCrash && TouchesWhatItRanInto();
    if (crashed) {
        if (body) {
            body->SetVelocity(Vector3::Zero());
        }
        speed = 0;
        crashTimer += step;
        RecoverFromCrash();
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
        if (clearingCrash && !stillAgainst) {
            RestoreBodyCollider();
        }
        if (steeringTarget) {
            DriveStep();
        }
    }
}

void TrafficVehicle::DriveStep() {
    const float step = Time::FixedDeltaTime();
    Transform& transform = GetTransform();
    steeringTarget->Update();
    Vector3 aim = steeringTarget->position - transform.Position();
    aim.x += lateralJitter;
    aim.z += lateralJitter;
    const Vector3 n = aim.Normalized();
    const Vector3 forward = transform.Forward();
    curvature = std::min((1 - Vector3::Dot(n, forward)) * 5 + 1, 2.0f);
    if (stopAtSignal && signalAhead) {
        const Ref<Collider> collider = signalAhead->GetComponent<Collider>();
        ApproachPoint(collider ? collider->GetBounds().center : signalAhead->GetTransform().Position());
    } else if (blocked) {
        ApproachPoint(vehicleAhead    ? vehicleAhead->Position()
                      : obstacleAhead ? obstacleAhead->Position()
                                      : Vector3::Zero());
    } else {
        speed += step * acceleration / (speed * 0.05f + 1);
        if (speed >= targetSpeed) {
            speed = targetSpeed;
        } else {
            speed -= acceleration * drag * step;
        }
        speed = vehicleAhead ? vehicleAhead->speed : std::clamp(speed, minSpeed, std::max(minSpeed, targetSpeed));
        if (lampsInitialised && (LampFlags() & kBrakeLamps) != 0 && Time::Now() > brakeLightOffTime) {
            SetLampBits(kBrakeLamps, false);
        }
        if (body) {
            body->SetVelocity(forward * (speed / (curvature * curvature)));
            UpdateSensorRanges(curvature);
        } else {
            Log::Warning(*this, "A traffic vehicle has no body to drive");
        }
    }
    const Vector3 desired = aim.SqrMagnitude() < 1e-10f ? forward : n;
    const Quaternion q = Quaternion::LookRotation(desired, Vector3::Up());
    castRadius = halfWidth * curvature * (driveMode == 2 ? 2.0f : 1.0f);
    const float s = speed > 0 ? speed * 0.8f : 0.00008f;
    const float t =
        curvature < 1.6f ? step * steeringRate / (s * curvature * 0.8f) : step * steeringRate * curvature / (s * 0.8f);
    const Quaternion turned = Quaternion::Lerp(transform.Rotation(), q, std::clamp(t, 0.0f, 1.0f));
    if (body) {
        body->MoveRotation(turned);
    } else {
        transform.SetRotation(turned);
    }
    if (wheelAxis >= 0 && wheelAxis <= 2) {
        const Vector3 axis = wheelAxis == 0 ? Vector3::Right() : wheelAxis == 1 ? Vector3::Up() : Vector3::Forward();
        for (const auto* wheels : {&wheelsFront, &wheelsRear}) {
            for (const Ref<Transform>& wheel : *wheels) {
                if (wheel) {
                    wheel->Rotate(axis, wheelSpinFactor * speed, Space::Self);
                }
            }
        }
    }
    WaypointNode* node = GetCurrentNode();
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
        WaypointNode* next = node->ChooseNext(choice);
        turnLeft = choice.turnLeft;
        turnRight = choice.turnRight;
        steeringTarget->AdvanceToNode(next);
    }
    node = GetCurrentNode();
    driveMode = node && node->IsConnector() ? GetConnectorTurnSide() : 1;
}

void TrafficVehicle::ApproachPoint(const Vector3& point) {
    const float step = Time::FixedDeltaTime();
    approaching = true;
    if (!point.Equals(Vector3::Zero())) {
        const float e = 0.5f * SqrDistanceXZ(point, Position());
        if (e < 25) {
            speed = 0;
        } else {
            speed = Mathf::Lerp(speed, speed - speed * brakeDistanceFactor / e, std::clamp(2 * step, 0.0f, 1.0f));
        }
    } else {
        speed = Mathf::Lerp(speed, 0.0f, std::clamp(2 * step, 0.0f, 1.0f));
    }
    if (speed < 0.005f) {
        speed = 0;
        approaching = false;
    }
    speed = std::max(speed, 0.0f);
    if (body) {
        body->SetVelocity(GetTransform().Forward() * speed);
        body->SetAngularVelocity(Vector3::Zero());
    }
    UpdateSensorRanges(curvature);
    if (lampsInitialised) {
        SetLampBits(kBrakeLamps, true);
        brakeLightOffTime = Time::Now() + 0.5f;
    }
}

void TrafficVehicle::UpdateSensorRanges(float k) {
    const Ref<TrafficManager> traffic = Traffic();
    lookAheadDistance = (traffic ? traffic->lookAheadBase : 10) + speed;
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
    return Vector3::Dot(d, GetTransform().Right()) < 0 ? 2 : 3;
}

bool TrafficVehicle::WaitsInARing() const {
    const TrafficVehicle* ahead = vehicleAhead.Get();
    for (int i = 0; i < kMaxDeadlockRing && ahead != nullptr; ++i) {
        if (ahead == this) {
            return true;
        }
        ahead = ahead->vehicleAhead.Get();
    }
    return false;
}

Routine TrafficVehicle::DeadlockRoutine() {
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

void TrafficObstacleVehicle::DescribeFields(FieldTable<TrafficObstacleVehicle>& fields) {
    fields.Inherit<TrafficVehicle>();
}
SITEWORK_COMPONENT(TrafficObstacleVehicle);

} // namespace sitework
