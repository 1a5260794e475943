// The physics core of every wheeled machine.
#include "vehicle/core/vehicle_controller.h"

#include "data/config/game_flags.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/objects/update_waits.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/physic_material.h"
#include "engine_api/physics/physics.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/time/fixed_steps.h"
#include "engine_api/time/time.h"
#include "foundation/math/math_ex.h"
#include "foundation/physics/gravity_util.h"
#include "foundation/physics/physics_layer_config.h"
#include "machines/core/machine.h"
#include "vehicle/core/ground_material.h"
#include "vehicle/core/ground_material_manager_base.h"
#include "vehicle/core/vehicle_rest_clock.h"
#include "vehicle/core/vehicle_wheel_collider.h"
#include "vehicle/drivetrain/wheel_sim_node.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <initializer_list>

namespace sitework {

namespace {
/// Standard gravity, by which a spring force becomes the mass it carries.
constexpr float kStandardGravity = 9.807f;
constexpr float kInverseStandardGravity = 0.10196798f;
/// Without a usable ground normal the slope force is this large, so that anything reading it sees the fault.
constexpr float kUnusableSlopeForce = 100000.0f;
constexpr float kMinimumLoad = 10.0f;
/// The input channel's drive mode of a parked vehicle: no gear, the parking lock in.
constexpr int kParkedMode = 1;

/// The contact is slow enough for the slope to be held: 1 up to 0.5 m/s, fading out by 1 m/s.
float LowSpeedWeight(float squaredSpeed) {
    return Mathf::InverseLerp(1.0f, 0.25f, squaredSpeed);
}

/// Every component exactly zero, of either sign.
bool IsZero(const Vector3& v) {
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

float CombinedSlip(float a, float b, float p, float q) {
    const float ab = std::sqrt(a * a + b * b);
    if (ab <= 0.01f) {
        return std::sqrt(p * p + q * q);
    }
    const float lateral = p * a / ab;
    return std::sqrt(q * q + lateral * lateral);
}
} // namespace

VehicleController::VehicleController() = default;
VehicleController::~VehicleController() = default;

void VehicleController::DescribeFields(FieldTable<VehicleController>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("smoothLateralForce", &VehicleController::smoothLateralForce);
    fields.Add("lateralForceSmoothingRate", &VehicleController::lateralForceSmoothingRate);
    fields.Add("holdFactor", &VehicleController::holdFactor);
    fields.Add("holdSpeed", &VehicleController::holdSpeed);
    fields.Add("solverSubsteps", &VehicleController::solverSubsteps);
    fields.Add("useRungeKutta", &VehicleController::useRungeKutta);
    fields.Add("centerOfMassMarker", &VehicleController::centerOfMassMarker);
    fields.Add("refineContactPoint", &VehicleController::refineContactPoint);
    fields.Add("moveForcePointToContact", &VehicleController::moveForcePointToContact);
    fields.Add("strictHoldMajority", &VehicleController::strictHoldMajority);
    fields.Add("clampForces", &VehicleController::clampForces);
    fields.Add("forceClampMin", &VehicleController::forceClampMin);
    fields.Add("forceClampMax", &VehicleController::forceClampMax);
    fields.Add("counterForceMinSpeed", &VehicleController::counterForceMinSpeed);
    fields.Add("counterForceFactor", &VehicleController::counterForceFactor);
    fields.Add("drawDebugLines", &VehicleController::drawDebugLines);
    fields.Add("disableContactReports", &VehicleController::disableContactReports);
    fields.Add("impactNormalSpeed", &VehicleController::impactNormalSpeed);
    fields.Add("reportInterval", &VehicleController::reportInterval);
    fields.Add("reportJitter", &VehicleController::reportJitter);
    fields.Add("impactRelativeSpeed", &VehicleController::impactRelativeSpeed);
    fields.Add("groundMaterialManager", &VehicleController::groundMaterialManager);
    fields.Add("maxSpeed", &VehicleController::maxSpeed);
}

void VehicleController::Awake() {
    MachineComponent::Awake();
    if (HearsCollisions()) {
        SetKindHandlerActive(true);
    }
}

void VehicleController::Start() {
    MachineComponent::Start();
    InitialiseVehicle();
}

void VehicleController::OnDisable() {
    StopWaiting();
    MachineComponent::OnDisable();
}

void VehicleController::OnDestroy() {
    // The relay goes with the vehicle at once, so that it hands nothing more to a vehicle that is gone.
    if (const Ref<CollisionKindHandler> relay = kindHandler) {
        SetKindHandler(nullptr);
        relay->owner = nullptr;
        DestroyImmediate(relay);
    }
    MachineComponent::OnDestroy();
}

void VehicleController::HandleEnter(const Collision& collision) {
    StopWaiting();
    impacts.ProcessContacts(collision, true);
}

void VehicleController::HandleStay(const Collision& collision) {
    StopWaiting();
    impacts.ProcessContacts(collision, false);
}

void VehicleController::SetStopRequest(bool on) {
    if (on != stopRequest) {
        StopWaiting();
        stopRequest = on;
    }
}

void VehicleController::SetSpeedLimitRequest(bool on) {
    if (on != speedLimitRequest) {
        StopWaiting();
        speedLimitRequest = on;
    }
}

void VehicleController::SetCounterForceActive(bool active) {
    if (active != counterForceActive) {
        StopWaiting();
        counterForceActive = active;
    }
}

void VehicleController::OnActivationChanged(int /*previousState*/, int /*newState*/) {
    if (IsEnabledInMachineState()) {
        impacts.Clear();
    }
}

void VehicleController::HoldBrakeWhileWorking(int newState) {
    if (newState != Machine::kDriving && (newState & stateMask) != 0) {
        dataBus.Set(InputSlot::Brake, static_cast<std::int32_t>(VehicleDataBus::AnalogueScale));
    }
}

void VehicleController::NoteCommandChange() {
    StopWaiting();
    // The rest picture holds the bus and the requests alone, so the count toward rest starts again here.
    restSteps = 0;
}

void VehicleController::ParkDataBus() {
    // Nobody drives a parked vehicle: no throttle is left standing in its inputs.
    dataBus.Set(InputSlot::Throttle, 0);
    dataBus.Set(InputSlot::Gear, 0);
    dataBus.Set(InputSlot::TransmissionMode, static_cast<int>(kParkedMode));
}

void VehicleController::UpdateWheelRays() {
    const Ref<Machine> machine = GetMachineRef();
    const int mode = machine && machine->IsParked() ? VehicleWheelCollider::kParkedActivation : 0;
    for (WheelState& wheel : wheelStates) {
        if (wheel.wheelCollider) {
            wheel.wheelCollider->UpdateColliderActivation(mode);
        }
    }
}

WheelSoundState VehicleController::GetWheelSoundState(int index) const {
    WheelSoundState sound;
    if (index < 0 || index >= static_cast<int>(wheelStates.size())) {
        return sound;
    }
    const WheelState& wheel = wheelStates[static_cast<std::size_t>(index)];
    sound.load = wheel.load / forceScale;
    sound.position = wheel.wheelCollider ? wheel.wheelCollider->GetWorldCenter() : Vector3{};
    sound.onRoughMaterial = wheel.groundMaterial && wheel.groundMaterial->surfaceKind != 0;
    sound.grounded = wheel.grounded;
    sound.combinedSlip = wheel.combinedSlip;
    sound.normalizedLoad = wheel.normalizedLoad;
    sound.contactVelocity = wheel.contactVelocity.Magnitude();
    sound.longitudinalSlipVelocity = wheel.longitudinalSlipVelocity;
    return sound;
}

Vector3 VehicleController::GetBodyPosition() const {
    return GetBodyTransform().Position();
}

Vector3 VehicleController::GetForward() const {
    return GetBodyTransform().Forward();
}

float VehicleController::GetBodySpeed() const {
    return body ? body->Velocity().Magnitude() : 0.0f;
}

void VehicleController::SetImpactListener(std::function<void()> listener) {
    impactListener = std::move(listener);
}

void VehicleController::SetWheelCount(int count) {
    wheelNodes.clear();
    wheelStates.assign(static_cast<std::size_t>(std::max(count, 0)), WheelState{});
    for (int i = 0; i < count; ++i) {
        wheelNodes.push_back(std::make_unique<WheelSimNode>());
    }
}

bool VehicleController::SetTrackWheels(std::span<const Ref<VehicleWheelCollider>> left,
                                       std::span<const Ref<VehicleWheelCollider>> right,
                                       const std::shared_ptr<TireFriction>& friction) {
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (!left[i] || i >= right.size() || !right[i]) {
            Log::Error(*this, "{}: road wheel {} of a side is missing", GetGameObject().Name(), i);
            return false;
        }
    }
    SetWheelCount(static_cast<int>(left.size() + right.size()));
    for (std::size_t i = 0; i < wheelStates.size(); ++i) {
        VehicleWheelCollider& wheel = *(i < left.size() ? left[i] : right[i - left.size()]);
        WheelState& state = wheelStates[i];
        state.wheelCollider = wheel;
        wheel.wheelState = &state;
        WheelSimNode& node = *wheelNodes[i];
        node.friction = friction;
        node.radius = wheel.radius;
        node.mass = wheel.mass;
    }
    return true;
}

Transform& VehicleController::GetBodyTransform() const {
    return bodyTransform ? *bodyTransform : GetTransform();
}

Vector3 VehicleController::GetWheelLocalPosition(const WheelState& wheel) const {
    const VehicleWheelCollider& collider = *wheel.wheelCollider;
    return GetBodyTransform().InverseTransformPoint(collider.GetWheelTransform().TransformPoint(collider.center));
}

void VehicleController::InitialiseVehicle() {
    if (initialised) {
        return;
    }
    forceScale = kForceScale;
    machine = GetComponentInParent<Machine>(true);
    bodyTransform = GetTransform();
    body = GetComponent<Rigidbody>();
    if (!body) {
        Log::Error(*this, "{} has no rigid body to drive", GetGameObject().Name());
        SetEnabled(false);
        return;
    }
    originalCenterOfMass = body->CenterOfMass();
    if (GetMachineRef()) {
        ClaimPose();
    }
    VehicleWheelCollider::SpringScale = forceScale;

    ConfigureVehicle();

    if (!groundMaterialManager) {
        groundMaterialManager = GroundMaterialManagerBase::Scene();
    }

    for (std::size_t i = 0; i < wheelStates.size(); ++i) {
        WheelSimNode& node = *wheelNodes[i];
        const char* fault = nullptr;
        if (!wheelStates[i].wheelCollider) {
            fault = "has no wheel collider";
        } else if (!node.friction) {
            fault = "has no tyre friction";
        } else if (node.radius < 0.01f || node.mass < 0.01f) {
            fault = "has a radius or mass below 0.01";
        }
        if (fault) {
            Log::Error(*this, "{}: wheel {} {}", GetGameObject().Name(), i, fault);
            SetEnabled(false);
            return;
        }
        node.ComputeInertia();
        node.UpdateAngularVelocity();
        wheelStates[i].wheelCollider->Reinitialise();
    }

    body->SetCenterOfMass(centerOfMassMarker ? GetTransform().InverseTransformPoint(centerOfMassMarker->Position())
                                             : originalCenterOfMass);

    std::vector<SimNode*> ends;
    ends.reserve(wheelNodes.size());
    for (const auto& node : wheelNodes) {
        ends.push_back(node.get());
    }
    if (!solver.BuildElements(ends, true)) {
        Log::Warning(*this, "{}: the drivetrain did not build whole: {}", GetGameObject().Name(), solver.GetMessage());
    }
    initialised = true;
}

void VehicleController::FixedStep() {
    StopWaiting(); // woken by its body, at its place in the step
    if (!initialised || !IsEnabled()) {
        return;
    }
    if (paused) {
        if (!stepRequested) {
            return;
        }
        stepRequested = false;
    }
    if (!body) {
        Log::Error(*this, "{} lost its rigid body", GetGameObject().Name());
        return;
    }
    // The drivetrains' clock is shared by every vehicle, the waiting ones among them.
    fixedPlace = FixedUpdatePlace();
    VehicleRestClock::BeforeStep(fixedPlace);
    if (StaysAtRest()) {
        OnRestStep();
        // It moves on as the left-out step would have moved it.
        SimSolver::SetTime(Time::Now() + Time::FixedDeltaTime());
        SimSolver::SetDeltaTime(Time::FixedDeltaTime());
        WaitAtRest();
        return;
    }
    const float step = Time::FixedDeltaTime();
    VehicleWheelCollider::SpringScale = forceScale;

    MeasureMotion(step);

    for (WheelState& wheel : wheelStates) {
        UpdateSuspension(wheel);
    }
    OnSuspensionUpdated();

    const float weightShare =
        body->Mass() * kStandardGravity / static_cast<float>(std::max<std::size_t>(wheelStates.size(), 1));
    wheelsOnBodies = 0;
    for (WheelState& wheel : wheelStates) {
        UpdateLoadAndContact(wheel, weightShare, step);
    }

    HandWheelsToDrivetrain();

    OnBeforeDrivetrain();
    repeatedStep = RepeatsLastStep();
    if (repeatedStep) {
        // It leaves the drivetrains' clock as the left-out solve would have left it.
        SimSolver::SetTime(Time::Now() + step);
        SimSolver::SetDeltaTime(step);
    } else {
        StepDrivetrain(step);
        NoteStillStep();
    }
    if (!disableContactReports) {
        impacts.Report();
    }
    CountRestStep();
}

void VehicleController::MeasureMotion(float step) {
    const Transform& own = GetBodyTransform();
    velocity = body->Velocity();
    localVelocity = own.InverseTransformDirection(velocity);
    const Vector3 forward = own.Forward();
    forwardSpeed = Vector3::Dot(velocity, forward);
    driftAngle = Vector3::Angle(velocity, forward) * (Vector3::Dot(velocity, own.Right()) < 0.0f ? -1.0f : 1.0f);
    acceleration = (velocity - previousVelocity) / step;
    localAcceleration = own.InverseTransformDirection(acceleration);
    previousVelocity = velocity;
}

void VehicleController::HandWheelsToDrivetrain() {
    const float inverseScale = 1.0f / forceScale;
    for (std::size_t i = 0; i < wheelStates.size(); ++i) {
        WheelState& wheel = wheelStates[i];
        WheelSimNode& node = *wheelNodes[i];
        node.normalLoad = wheel.load * inverseScale;
        node.grip = wheel.groundMaterial ? wheel.groundMaterial->grip : 1.0f;
        node.contactVelocity = wheel.localVelocity;
        node.holdForce = wheel.holdForce * inverseScale;
        const float limit = std::max(wheel.brakeTorque, wheel.load * inverseScale * node.radius);
        node.loadTorqueEstimate = std::clamp(wheel.reactionTorque, -limit, limit);
    }
}

void VehicleController::StepDrivetrain(float step) {
    solver.Solve(solverSubsteps, useRungeKutta, Time::Now(), step);

    int heldCount = 0;
    for (const auto& node : wheelNodes) {
        heldCount += node->held ? 1 : 0;
    }
    const int count = GetWheelCount();
    const bool vehicleBlocked = strictHoldMajority != 0 ? heldCount > count / 2 : heldCount >= count / 2;
    finiteForces = true;

    const bool sleeping = body->IsSleeping();
    for (std::size_t i = 0; i < wheelStates.size(); ++i) {
        WheelState& wheel = wheelStates[i];
        const WheelSimNode& node = *wheelNodes[i];
        wheel.angularVelocity = node.GetAngularVelocity();
        wheel.tireForce = node.tireForce * forceScale;
        wheel.reactionTorque = node.reactionTorque;
        wheel.lateralSlipVelocity = wheel.localVelocity.x;
        wheel.longitudinalSlipVelocity = wheel.localVelocity.y - wheel.angularVelocity * node.radius;
        wheel.combinedSlip = CombinedSlip(wheel.localVelocity.x, wheel.localVelocity.y, wheel.localVelocity.x,
                                          wheel.longitudinalSlipVelocity);
        wheel.driveTorque = node.GetDriveTorque();
        wheel.brakeTorque = node.GetBrakeTorque();

        ApplyWheelForces(wheel, step, sleeping);

        const float speed = wheel.localVelocity.Magnitude();
        const bool hold = vehicleBlocked ? speed <= holdSpeed : (speed <= holdSpeed && node.held);
        wheel.wheelCollider->SetHold(hold);
    }

    OnAfterForces();
}

bool VehicleController::RepeatsLastStep() {
    // A kinematic body takes no push from its wheels, nor does static ground.
    bool pictured = false;
    bool same = false;
    if (RepeatsStillSteps && body->IsKinematic() && wheelsOnBodies == 0) {
        stillPicture.Retake();
        pictured = TakeStill(stillPicture, Time::Now());
        same = pictured && stillPicture.Finish();
    }
    if (same && stillRepeats && finiteForces) {
        return true;
    }
    stillRepeats = pictured;
    return false;
}

void VehicleController::NoteStillStep() {
    if (stillRepeats) {
        stillPicture.Retake();
        stillRepeats = TakeStill(stillPicture, Time::Now()) && stillPicture.Finish();
    }
}

bool VehicleController::TakeStill(StillPicture& picture, float time) const {
    // Each kind of value in one piece, as the picture holds them: the same bytes as one by one.
    const float figures[] = {Time::FixedDeltaTime(),
                             Time::DeltaTime(),
                             forceScale,
                             holdSpeed,
                             lateralForceSmoothingRate,
                             counterForceMinSpeed,
                             counterForceFactor,
                             customCounterForceFactor,
                             forceClampMin,
                             forceClampMax,
                             forwardSpeed};
    picture.Add(figures);
    const int counts[] = {solverSubsteps, strictHoldMajority};
    picture.Add(counts);
    const bool switches[] = {useRungeKutta, smoothLateralForce, counterForceActive, useCustomCounterForceFactor,
                             clampForces};
    picture.Add(switches);
    picture.Add(localVelocity);
    // The wheels' holds are set by the step alone, from what it reads.
    picture.AddAll(std::span<const WheelState>(wheelStates));
    for (int channel = 0; channel < 3; ++channel) {
        picture.AddAll(dataBus.DriveValues(channel));
    }
    return solver.TakeStill(picture, time);
}

void VehicleController::RestPicture::TakeCommands(const VehicleController& vehicle) {
    busChanges = vehicle.dataBus.Changes();
    commands.clear();
    for (int channel = 0; channel < 3; ++channel) {
        const std::span<const std::int32_t> values = vehicle.dataBus.DriveValues(channel);
        commands.insert(commands.end(), values.begin(), values.end());
    }
    commands.push_back(vehicle.RequestFlags());
}

void VehicleController::RestPicture::Take(const VehicleController& vehicle) {
    TakeCommands(vehicle);
    figures.clear();
    for (const WheelState& wheel : vehicle.wheelStates) {
        figures.insert(figures.end(), {wheel.angularVelocity, wheel.tireForce.x, wheel.tireForce.y,
                                       wheel.reactionTorque, wheel.driveTorque, wheel.brakeTorque});
    }
    for (const SimState& state : vehicle.solver.GetStates()) {
        figures.insert(figures.end(), {state.momentum, state.forceImpulse.x, state.forceImpulse.y, state.loadImpulse});
    }
}

bool VehicleController::RestPicture::operator==(const RestPicture& other) const {
    // The commands and the bus exactly. The drivetrain's figures may be caught in a cycle of their last bits around
    // their rest, which is as good as still.
    constexpr float kStill = 1e-5f;
    return commands == other.commands && figures.size() == other.figures.size() &&
           std::ranges::equal(figures, other.figures,
                              [](float a, float b) { return std::fabs(a - b) <= kStill * (1.0f + std::fabs(b)); });
}

bool VehicleController::StaysAtRest() {
    if (!body->IsSleeping() || impacts.HasPending()) {
        restSteps = 0;
        return false;
    }
    if (restSteps >= kRestSteps) {
        // Only a step moves the drivetrain's figures, so while the steps are left out only the commands may change;
        // the bus is compared only when it has been written since.
        const int requests = RequestFlags();
        if (restPicture.busChanges == dataBus.Changes() && !restPicture.commands.empty() &&
            restPicture.commands.back() == requests) {
            return true;
        }
        lastPicture.TakeCommands(*this);
        if (lastPicture.commands == restPicture.commands) {
            restPicture.busChanges = lastPicture.busChanges;
            return true;
        }
    }
    lastPicture.Take(*this);
    const bool unchanged = lastPicture == restPicture;
    // The step runs, and counts toward rest when it leaves everything as this picture shows it.
    if (!unchanged) {
        restSteps = 0;
        std::swap(restPicture, lastPicture);
    }
    return false;
}

void VehicleController::CountRestStep() {
    if (!body->IsSleeping()) {
        // Awake, no step counts: the count starts again from the first picture taken asleep, which meets none.
        restSteps = 0;
        restPicture.commands.clear();
        restPicture.figures.clear();
        return;
    }
    lastPicture.Take(*this);
    restSteps = lastPicture == restPicture ? restSteps + 1 : 0;
    std::swap(restPicture, lastPicture);
}

void VehicleController::WaitAtRest() {
    if (!WaitsAtRest || paused || !CanWaitAtRest() || impacts.HasPending() ||
        impacts.GetScrapeVelocity() != Vector3{}) {
        return;
    }
    waiting = true;
    VehicleRestClock::Wait(this, fixedPlace);
    dataBus.WatchChanges([this] { StopWaiting(); });
    SuspendUpdatesWhileAsleep(*this, *body);
    // Its wheels wait too, for a change of hold or steering: aside, so that a parked fleet's wheels cost no tick.
    for (const WheelState& wheel : wheelStates) {
        if (VehicleWheelCollider* collider = wheel.wheelCollider.Get()) {
            collider->WaitAside();
        }
    }
}

void VehicleController::WaitAlongside(Component& component) {
    if (waiting) {
        WithdrawUpdates(component);
        waitingAlongside.emplace_back(component);
    }
}

void VehicleController::StopWaiting() {
    if (!waiting) {
        return;
    }
    waiting = false;
    ResumeWithdrawnUpdates(*this);
    for (const Ref<Component>& alongside : std::exchange(waitingAlongside, {})) {
        if (Component* component = alongside.Get()) {
            ResumeWithdrawnUpdates(*component);
        }
    }
    dataBus.WatchChanges(nullptr);
    // Woken before its place in a step, it steps in this one; else this one was still a rest step.
    const std::int64_t now = FixedSteps::Count();
    const std::int64_t last = Time::InFixedStep() && FixedUpdatePlace() <= fixedPlace ? now - 1 : now;
    if (VehicleRestClock::Wake(this, last)) {
        // Of the rest steps left out, the last one stands: it stamped the clock as it read it then.
        const float time = SimSolver::GetTime();
        SimSolver::SetTime(VehicleRestClock::ReadAt(fixedPlace, last));
        OnRestStep();
        SimSolver::SetTime(time);
    }
}

void VehicleController::UpdateSuspension(WheelState& wheel) {
    VehicleWheelCollider& collider = *wheel.wheelCollider;
    wheel.grounded = collider.GetGroundHit(wheel.groundHit);
    if (refineContactPoint && wheel.grounded && wheel.contactVelocity.SqrMagnitude() > 0.01f) {
        collider.RefineContact(wheel.groundHit);
    }
    const float travel = collider.suspensionDistance;
    if (wheel.grounded) {
        // Measured from full extension, which lies the wheel's rest share of the travel below its pivot (the
        // spring's own target position is the static sag, not where the travel starts).
        const float c = collider.GetCompression(wheel.groundHit.point);
        if (c <= 0.0f) {
            wheel.compression = 0.0f;
            wheel.compressionRatio = 0.0f;
        } else if (c >= travel) {
            // Beyond the stop: keep the last compression that the travel could show.
            wheel.compressionRatio = 1.0f;
        } else {
            wheel.compression = c;
            wheel.compressionRatio = c / travel;
        }
    } else {
        wheel.compression = 0.0f;
        wheel.compressionRatio = 0.0f;
    }
    if (moveForcePointToContact) {
        collider.SetForcePoint(wheel.compression);
    }
}

void VehicleController::UpdateLoadAndContact(WheelState& wheel, float weightShare, float step) {
    if (!wheel.grounded) {
        wheel.groundBody = {};
        wheel.load = 0.0f;
        wheel.normalizedLoad = 0.0f;
        wheel.contactVelocity = {};
        wheel.localVelocity = {};
        wheel.slopeForce = {};
        wheel.slopeHold = {};
        wheel.holdForce = {};
        return;
    }
    const WheelHit& hit = wheel.groundHit;
    wheel.extraLoadApplied = std::clamp(wheel.extraLoad, 0.0f, hit.force * wheel.extraLoadMaxFraction);
    wheel.load = std::max(hit.force + wheel.extraLoadApplied, kMinimumLoad);
    wheel.normalizedLoad = weightShare > 0.0f ? wheel.load / weightShare : 0.0f;

    Vector3 pointVelocity = body->GetPointVelocity(hit.point);
    lastPointVelocity = pointVelocity;
    wheel.groundBody = hit.collider ? hit.collider->AttachedRigidbody() : Ref<Rigidbody>();
    if (const Ref<Rigidbody>& other = wheel.groundBody) {
        pointVelocity -= other->GetPointVelocity(hit.point);
        ++wheelsOnBodies;
    }
    wheel.contactVelocity = Vector3::ProjectOnPlane(pointVelocity, hit.normal);
    wheel.localVelocity = {Vector3::Dot(hit.sidewaysDir, wheel.contactVelocity),
                           Vector3::Dot(hit.forwardDir, wheel.contactVelocity)};

    UpdateSlopeHold(wheel);

    const float supportedMass =
        std::max(0.0f, wheel.compression * wheel.wheelCollider->GetSpring().spring * kInverseStandardGravity);
    wheel.holdForce = wheel.localVelocity * (-(holdFactor * supportedMass) / step) + wheel.slopeHold;

    if (groundMaterialManager) {
        const PhysicMaterial* material = hit.collider ? hit.collider->SharedMaterial().get() : nullptr;
        GroundMaterialManagerBase::GetCachedGroundMaterial(*groundMaterialManager, material, this,
                                                           wheel.lastPhysicMaterial, wheel.groundMaterial);
    }
}

void VehicleController::UpdateSlopeHold(WheelState& wheel) {
    const WheelHit& hit = wheel.groundHit;
    const float w = LowSpeedWeight(wheel.contactVelocity.SqrMagnitude());
    if (w > 0.0f) {
        // Up, against gravity: the ground holds the wheel with its normal force, whose share along the slope points
        // uphill and is what the hold must supply once the tyre stops.
        const Vector3 up = GravityUtil::GetDirection();
        const float e = Vector3::Dot(up, hit.normal);
        Vector2 external;
        if (e > 1e-6f) {
            const Vector3 f = up * ((Vector3::Dot(wheel.externalForce, hit.normal) + hit.force) / e);
            wheel.slopeForce = Vector3::ProjectOnPlane(f, hit.normal);
            external = {Vector3::Dot(hit.sidewaysDir, wheel.externalForce),
                        Vector3::Dot(hit.forwardDir, wheel.externalForce)};
        } else {
            wheel.slopeForce = up * kUnusableSlopeForce;
        }
        wheel.slopeHold =
            (Vector2{Vector3::Dot(hit.sidewaysDir, wheel.slopeForce), Vector3::Dot(hit.forwardDir, wheel.slopeForce)} -
             external) *
            w;
    } else {
        wheel.slopeForce = {};
        wheel.slopeHold = {};
    }
}

void VehicleController::ApplyWheelForces(WheelState& wheel, float step, bool sleeping) {
    if (!wheel.grounded) {
        wheel.appliedForce = {};
        return;
    }
    const WheelHit& hit = wheel.groundHit;
    const float k = wheel.groundMaterial ? wheel.groundMaterial->drag : 0.0f;
    const Vector2 drag = wheel.localVelocity * (-0.001f * k * wheel.load * wheel.localVelocity.Magnitude());

    float lateral = wheel.tireForce.x;
    if (smoothLateralForce) {
        lateral = Mathf::Lerp(wheel.appliedForce.x, wheel.tireForce.x, lateralForceSmoothingRate * step);
        wheel.tireForce.x = lateral;
    }
    wheel.appliedForce = {lateral, wheel.tireForce.y};

    float longitudinal = wheel.tireForce.y + drag.y;
    if (counterForceActive && longitudinal > 0.0f && localVelocity.z > counterForceMinSpeed) {
        longitudinal = -longitudinal * GetCounterForceFactor();
    }
    Vector3 force = hit.forwardDir * longitudinal + hit.sidewaysDir * (lateral + drag.x);
    if (clampForces) {
        force.x = std::clamp(force.x, forceClampMin, forceClampMax);
        force.z = std::clamp(force.z, forceClampMin, forceClampMax);
    }
    finiteForces = finiteForces && force.IsFinite() && wheel.externalForce.IsFinite();
    if (sleeping) {
        return; // standing: the ground holds it until something wakes it
    }
    const Vector3 wheelPosition = wheel.wheelCollider->GetWheelTransform().Position();
    // Most wheels carry no external force. A push of nothing at a point leaves the body's sums of force and torque as
    // they are, to the bit (a sum that starts at zero is never a negative zero), and wakes nothing: it is left out. At
    // a point that is not finite it would not (nothing times infinity is no number), so there it is still made.
    const bool external = !IsZero(wheel.externalForce) || !wheelPosition.IsFinite();
    body->AddForceAtPosition(force, hit.point);
    if (external) {
        body->AddForceAtPosition(wheel.externalForce, wheelPosition);
    }

    if (const Ref<Rigidbody>& other = wheel.groundBody; other && !other->IsKinematic() && other.Get() != body.Get()) {
        const float r = Mathf::Clamp01(other->Mass() / body->Mass());
        other->AddForceAtPosition(-force * r, hit.point);
        if (external) {
            other->AddForceAtPosition(-wheel.externalForce * r, wheelPosition);
        }
    }
}

void VehicleController::FrameUpdate() {
    StopWaiting(); // woken by its body
    if (!initialised || !IsEnabled()) {
        return;
    }
    if (paused) {
        if (stepRequested || !frameRequested) {
            return;
        }
        frameRequested = false;
    }
    if (IsAtRest() && body->IsSleeping() && impacts.GetScrapeVelocity() == Vector3{}) {
        return; // the wheels stand as they were drawn, and there is no scraping to fade
    }
    // Nothing that the wheels set moves the body: they share its axes.
    VehicleWheelCollider::BodyAxes axes;
    for (WheelState& wheel : wheelStates) {
        VehicleWheelCollider& collider = *wheel.wheelCollider;
        collider.SetSteering(wheel.steerAngle, &axes);
        collider.SetAngularVelocity(wheel.angularVelocity);
        collider.UpdateVisual();
    }
    if (!disableContactReports) {
        impacts.UpdateScrape({}, {}, 0, Time::DeltaTime());
    }
}

void VehicleController::SetPaused(bool value) {
    if (value == paused) {
        return;
    }
    StopWaiting();
    stepRequested = false;
    frameRequested = false;
    paused = value;
}

void VehicleController::RequestSingleStep() {
    if (paused && !stepRequested && !frameRequested) {
        StopWaiting();
        stepRequested = true;
        frameRequested = true;
    }
}

void VehicleController::ResetVehicle() {
    StopWaiting();
    impacts.Clear();
    restSteps = 0; // what the reset sets comes to its own rest
    SetCounterForceActive(false);
    if (GameFlags::IsInGame()) {
        solver.Reset();
    }
    for (WheelState& wheel : wheelStates) {
        wheel.steerAngle = 0.0f;
        if (wheel.wheelCollider) {
            wheel.wheelCollider->SetSteering(0.0f);
        }
        wheel.angularVelocity = 0.0f;
        wheel.tireForce = {};
        wheel.reactionTorque = 0.0f;
        wheel.lateralSlipVelocity = 0.0f;
        wheel.longitudinalSlipVelocity = 0.0f;
        wheel.driveTorque = 0.0f;
        wheel.brakeTorque = 0.0f;
        wheel.externalForce = {};
        wheel.appliedForce = {};
    }
}

SITEWORK_MACHINE_PART(VehicleController);

} // namespace sitework
