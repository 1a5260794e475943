// The vehicle controller of machines with a full drivetrain: trucks, loaders and the like.
#include "vehicle/controllers/drivetrain_vehicle.h"

#include "data/config/game_options.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "foundation/math/math_ex.h"
#include "foundation/math/speed_units.h"
#include "machines/core/machine.h"
#include "vehicle/controllers/articulated_second_part.h"
#include "vehicle/core/vehicle_wheel_collider.h"
#include "vehicle/drivetrain/engine_sim_node.h"
#include "vehicle/drivetrain/retarder_node.h"
#include "vehicle/drivetrain/sim_solver.h"
#include "vehicle/drivetrain/transmission_node.h"
#include "vehicle/drivetrain/wheel_sim_node.h"
#include "vehicle/tires/tire_friction.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sitework {

namespace {
/// Control mode 1 steers with the on-screen stick or keys; 0 by tilting the device.
constexpr int kStickControlMode = 1;
/// The player input's tilt steering: a faster steering rate, and a dead zone around the middle.
constexpr float kTiltSteerRate = 2.0f;
constexpr float kTiltSteerDeadZone = 0.15f;
constexpr float kRightAngle = 90.0f;

/// A settings record owned by the vehicle, lent to a node without a second owner.
template <class T>
std::shared_ptr<T> Lend(T& settings) {
    // The aliasing constructor with an empty owner yields a pointer that never deletes. The node
    // therefore sees later edits of the vehicle's record directly, but the record must neither
    // move nor die while the node can still use it.
    return std::shared_ptr<T>(std::shared_ptr<void>(), &settings);
}

float Scaled(std::int32_t value) {
    return VehicleDataBus::ToAnalogue(value);
}
} // namespace

void AxleSetup::DescribeFields(FieldTable<AxleSetup>& fields) {
    fields.Add("leftWheel", &AxleSetup::leftWheel);
    fields.Add("rightWheel", &AxleSetup::rightWheel);
    fields.Add("brakeGroup", &AxleSetup::brakeGroup);
    fields.Add("steerMode", &AxleSetup::steerMode);
    fields.Add("steerFactor", &AxleSetup::steerFactor);
}

// Cruise control may add throttle only while clutch and brake are released up to the slack, the
// retarder gives no torque, the engine runs and a forward gear is in. The state slots are those
// that OnAfterForces last wrote, so they describe the previous step.
bool SpeedControlSettings::MayHoldSpeed(const VehicleDataBus& bus) {
    return bus.Get(InputSlot::Clutch) <= kPedalSlack && bus.Get(InputSlot::Brake) <= kPedalSlack &&
           bus.Get(StateSlot::RetarderTorque) <= 0 && bus.Get(StateSlot::EngineRunning) != 0 &&
           bus.Get(StateSlot::Gear) >= 1;
}

void SpeedControlSettings::Validate() {
    // The minimum is settled first because the cruise speed is then raised to it. With a minimum
    // of 10 that is already above kLeastSpeed, a cruise speed of 8 becomes 10.
    cruiseMinSpeed = std::max(cruiseMinSpeed, kLeastSpeed);
    cruiseSpeed = std::max(cruiseSpeed, cruiseMinSpeed);
    limitSpeed = std::max(limitSpeed, kLeastSpeed);
}

void SpeedControlSettings::DescribeFields(FieldTable<SpeedControlSettings>& fields) {
    fields.Add("cruiseEnabled", &SpeedControlSettings::cruiseEnabled);
    fields.Add("cruiseSpeed", &SpeedControlSettings::cruiseSpeed);
    fields.Add("cruiseMinSpeed", &SpeedControlSettings::cruiseMinSpeed);
    fields.Add("limiterEnabled", &SpeedControlSettings::limiterEnabled);
    fields.Add("limitSpeed", &SpeedControlSettings::limitSpeed);
    fields.Add("speedGain", &SpeedControlSettings::speedGain);
}

void TractionControlSettings::DescribeFields(FieldTable<TractionControlSettings>& fields) {
    fields.Add("tractionMode", &TractionControlSettings::tractionMode);
    fields.Add("tractionBlend", &TractionControlSettings::tractionBlend);
    fields.Add("tractionSlip", &TractionControlSettings::tractionSlip);
}

void SteeringAidSettings::DescribeFields(FieldTable<SteeringAidSettings>& fields) {
    fields.Add("limitFirst", &SteeringAidSettings::limitFirst);
    fields.Add("helpEnabled", &SteeringAidSettings::helpEnabled);
    fields.Add("helpStrength", &SteeringAidSettings::helpStrength);
    fields.Add("limitMode", &SteeringAidSettings::limitMode);
    fields.Add("limitFactor", &SteeringAidSettings::limitFactor);
    fields.Add("limitBlend", &SteeringAidSettings::limitBlend);
    fields.Add("limitSlip", &SteeringAidSettings::limitSlip);
}

void SteeringSettings::DescribeFields(FieldTable<SteeringSettings>& fields) {
    fields.Add("maxSteerAngle", &SteeringSettings::maxSteerAngle);
    fields.Add("toeAngle", &SteeringSettings::toeAngle);
    fields.Add("steerRate", &SteeringSettings::steerRate);
}

DrivetrainVehicle::DrivetrainVehicle() : wheelFriction(std::make_shared<TireFriction>()) {
    // A vehicle without saved axles has two: the first keeps the AxleSetup defaults, steered and
    // on the front brakes, and the second is unsteered and on the rear brakes.
    axles.resize(2);
    axles[1].brakeGroup = AxleSetup::kRearBrakes;
    axles[1].steerMode = 0;
    centerDiffSettings.diffType = DiffType::Locked;
    centerDiffSettings.ratio = 1.0f;
    groupDiffSettings.diffType = DiffType::Locked;
    groupDiffSettings.ratio = 1.0f;
    couplingSettings.lockFactor = 0.5f;
    retarderSettings.levels = 0;
}

DrivetrainVehicle::~DrivetrainVehicle() = default;

void DrivetrainVehicle::DescribeFields(FieldTable<DrivetrainVehicle>& fields) {
    fields.Inherit<VehicleController>();
    fields.Add("axles", &DrivetrainVehicle::axles);
    fields.Add("layout", &DrivetrainVehicle::layout);
    fields.Add("axleDiff", &DrivetrainVehicle::axleDiffSettings);
    fields.Add("centerDiff", &DrivetrainVehicle::centerDiffSettings);
    fields.Add("groupDiff", &DrivetrainVehicle::groupDiffSettings);
    fields.Add("steering", &DrivetrainVehicle::steeringSettings);
    fields.Add("brakes", &DrivetrainVehicle::brakeSettings);
    fields.Add("engine", &DrivetrainVehicle::engineSettings);
    fields.Add("clutch", &DrivetrainVehicle::clutchSettings);
    fields.Add("transmission", &DrivetrainVehicle::transmissionSettings);
    fields.Add("retarder", &DrivetrainVehicle::retarderSettings);
    fields.Add("traction", &DrivetrainVehicle::tractionSettings);
    fields.Add("steeringAids", &DrivetrainVehicle::steeringAidSettings);
    fields.Add("speedControl", &DrivetrainVehicle::speedControlSettings);
    fields.Add("wheelExtraLoad", &DrivetrainVehicle::wheelExtraLoad);
    fields.Add("wheelExtraLoadFraction", &DrivetrainVehicle::wheelExtraLoadFraction);
    fields.Add("engineLoadTorqueFactor", &DrivetrainVehicle::engineLoadTorqueFactor);
    fields.Add("antiRoll", &DrivetrainVehicle::antiRoll);
    fields.Add("antiRollStiffness", &DrivetrainVehicle::antiRollStiffness);
    fields.Add("antiRollShape", &DrivetrainVehicle::antiRollShape);
    fields.Add("idleBrake", &DrivetrainVehicle::idleBrake);
    fields.Add("holdSpeed", &DrivetrainVehicle::holdSpeed);
    fields.Add("throttleCutSpeed", &DrivetrainVehicle::throttleCutSpeed);
    fields.Add("allowTopGearUnlock", &DrivetrainVehicle::allowTopGearUnlock);
    fields.Add("topGearDelay", &DrivetrainVehicle::topGearDelay);
}

MachineKind DrivetrainVehicle::GetMachineKind() const {
    // Outside a machine (a test rig) the vehicle steers its wheels as a road vehicle does.
    const Ref<Machine> owner = GetMachineRef();
    return owner ? owner->machineKind : MachineKind::Road;
}

float DrivetrainVehicle::AbsSpeedKmh() const {
    const Ref<Machine> owner = GetMachineRef();
    return owner ? owner->GetAbsSpeedKmh() : std::fabs(GetForwardSpeed()) * kKmhPerMetrePerSecond;
}

// Without a machine there is no limit to exceed, so the answer is false.
bool DrivetrainVehicle::IsOverSpeedLimits() const {
    const Ref<Machine> owner = GetMachineRef();
    return owner && (owner->IsOverSpeedThreshold() || owner->IsOverSpeedLimit());
}

// Links the wheels first, then steering and brakes, then the drive chain, as each stage uses what
// the one before has filled in. A tracked machine or an axle lacking a wheel ends the set-up
// before the engine, gearbox and retarder are made, which is one reason the other methods test
// these for null.
void DrivetrainVehicle::ConfigureVehicle() {
    if (GetMachineKind() == MachineKind::Tracked) {
        Log::Warning(GetGameObject(), "{}: a tracked machine takes no drivetrain vehicle", GetGameObject().Name());
        return;
    }
    // The states and nodes must exist before the loops below index them, and the wheel colliders
    // keep pointers to their states, so the count has to be final here.
    SetWheelCount(static_cast<int>(axles.size()) * 2);
    for (std::size_t j = 0; j < axles.size(); ++j) {
        const AxleSetup& axle = axles[j];
        if (!axle.leftWheel || !axle.rightWheel) {
            Log::Error(*this, "{}: axle {} lacks a wheel", GetGameObject().Name(), j);
            return;
        }
        const std::array<VehicleWheelCollider*, 2> sides = {axle.leftWheel.Get(), axle.rightWheel.Get()};
        for (std::size_t side = 0; side < 2; ++side) {
            // Axle j owns wheels 2j on the left and 2j + 1 on the right, so the right wheel of
            // axle 1 is number 3. The brakes, the ratios, the traction control and the steering
            // limit all rely on this numbering.
            const std::size_t index = 2 * j + side;
            WheelState& state = wheelStates[index];
            VehicleWheelCollider& wheel = *sides[side];
            state.wheelCollider = wheel;
            state.wheelTag = axle.steerMode != 0 ? 1 : 0;
            wheel.wheelState = &state;
            WheelSimNode& node = *wheelNodes[index];
            // All wheels share one friction object until SetWheelTireFriction gives a wheel its
            // own, so a change made to the shared object reaches each wheel that still uses it.
            node.friction = wheelFriction;
            node.radius = wheel.radius;
            node.mass = wheel.mass;
        }
    }

    // A fresh geometry drops the wheels added by an earlier set-up, which would otherwise be
    // steered twice.
    steering = SteeringGeometry{};
    steering.settings = Lend(steeringSettings);
    brakes.settings = Lend(brakeSettings);
    // Stays at -1 when no axle steers; ApplySteeringLimit tests for that before it reads the slip
    // of the steered wheels.
    firstSteeredAxle = -1;
    for (std::size_t j = 0; j < axles.size(); ++j) {
        const AxleSetup& axle = axles[j];
        if (axle.steerMode == 0) {
            continue;
        }
        for (std::size_t side = 0; side < 2; ++side) {
            WheelState& state = wheelStates[2 * j + side];
            const Vector3 p = GetWheelLocalPosition(state);
            steering.AddWheel(state, static_cast<SteerMode>(axle.steerMode), p.x, p.y, p.z, axle.steerFactor);
        }
        if (firstSteeredAxle < 0) {
            firstSteeredAxle = static_cast<int>(j);
        }
    }
    for (std::size_t j = 0; j < axles.size(); ++j) {
        // An unbraked axle is left out altogether, so neither the pedal nor the handbrake input
        // reaches its wheels through the brake balance. Group numbers outside the enum are still
        // added and passed on as they are.
        if (axles[j].brakeGroup == AxleSetup::kUnbraked) {
            continue;
        }
        brakes.AddWheel(*wheelNodes[2 * j], axles[j].brakeGroup);
        brakes.AddWheel(*wheelNodes[2 * j + 1], axles[j].brakeGroup);
    }

    builder.layout = Lend(layout);
    builder.axleDiffSettings = Lend(axleDiffSettings);
    builder.centerDiffSettings = Lend(centerDiffSettings);
    builder.groupDiffSettings = Lend(groupDiffSettings);
    builder.couplingSettings = Lend(couplingSettings);
    // With no driven axle the engine, gearbox and retarder stay null and the vehicle merely rolls,
    // steers and brakes. Otherwise the chain runs from the engine through the gearbox and the
    // retarder to the differentials, and the builder joins the wheels to the retarder's end.
    if (layout.drivenAxleCount != 0) {
        engine = std::make_unique<EngineSimNode>();
        engine->settings = Lend(engineSettings);
        engine->clutchSettings = Lend(clutchSettings);
        transmission = std::make_unique<TransmissionNode>();
        transmission->settings = Lend(transmissionSettings);
        SimNode::Connect(*transmission, 0, *engine, 0);
        retarder = std::make_unique<RetarderNode>();
        retarder->settings = Lend(retarderSettings);
        SimNode::Connect(*retarder, 0, *transmission, 0);
        std::vector<WheelSimNode*> wheels;
        wheels.reserve(wheelNodes.size());
        for (const auto& node : wheelNodes) {
            wheels.push_back(node.get());
        }
        builder.Build(wheels, *retarder);
    }
    // HoldTopGear reads this copy, so within this code a change to allowTopGearUnlock takes effect
    // only at the next set-up.
    transmissionSettings.holdTopGear = allowTopGearUnlock;
    if (GetMachineKind() == MachineKind::Articulated) {
        // Without the part the error is logged and the pointer stays null; UpdateSteering then
        // leaves the machine unbent.
        articulation = GetMachine().GetComponentInChildren<ArticulatedSecondPart>(true);
        if (!articulation) {
            Log::Error(*this, "{}: an articulated machine needs the joint between its bodies", GetGameObject().Name());
        }
    }
}

void DrivetrainVehicle::UpdateSteering(float /*input*/) {
    // The argument is not used: the wanted steering comes from the bus, where the player's or
    // another driver's input has been put.
    float target = Scaled(dataBus.Get(InputSlot::Steering));
    const float step = Time::DeltaTime();
    // This is the fraction of the remaining gap closed in the step, not a fixed speed. At a
    // steerRate of 5 and a step of 0.02 s it is 0.1, so the steering moves fast at first and eases
    // in toward the target.
    float rate = steeringSettings.steerRate * step;
    if (GameOptions::GetControlMode() != kStickControlMode) {
        rate *= kTiltSteerRate;
        // Small tilts count as centred, while larger ones are taken whole and not rescaled: 0.15
        // gives 0, and 0.16 gives 0.16.
        if (std::fabs(target) <= kTiltSteerDeadZone) {
            target = 0.0f;
        }
    }
    steerInput = Mathf::Lerp(steerInput, target, rate);
    const MachineKind kind = GetMachineKind();
    if (kind == MachineKind::Road) {
        steering.steerInput = steerInput;
        steering.Update();
    } else if (kind == MachineKind::Articulated && articulation) {
        // No wheel steers: the machine bends at the joint between its two bodies.
        articulation->SetTargetAngle(-(steerInput * steeringSettings.maxSteerAngle));
    }
}

void DrivetrainVehicle::OnSuspensionUpdated() {
    ApplyWheelLoads(wheelStates);
}

// Takes the wheels in left and right pairs. Without anti-roll each wheel gets the same extra load;
// with it, the difference in compression across the axle becomes a pair of opposed forces along
// the wheels' up axes.
void DrivetrainVehicle::ApplyWheelLoads(std::span<WheelState> wheels) {
    const std::size_t axleCount = wheels.size() / 2;
    for (std::size_t i = 0; i < axleCount; ++i) {
        WheelState& left = wheels[2 * i];
        WheelState& right = wheels[2 * i + 1];
        if (!antiRoll) {
            left.extraLoad = wheelExtraLoad;
            right.extraLoad = wheelExtraLoad;
        } else {
            const float cl = left.compressionRatio;
            const float cr = right.compressionRatio;
            // Positive when the left wheel is the more compressed. The shaping changes how
            // strongly small and large differences count, and the size of the result is used for
            // the force, its sign for the side.
            const float c = SignedBias(cl - cr, antiRollShape);
            const float f = std::fabs(c) * antiRollStiffness;
            const Vector3 leftUp = left.wheelCollider->GetWheelTransform().Up();
            const Vector3 rightUp = right.wheelCollider->GetWheelTransform().Up();
            if (c > 0.0f) {
                // The more compressed side is pushed up by its own compression squared and the
                // other side pulled down by the shaped difference. With a shaped difference of
                // 0.2, a stiffness of 10000 and a left compression of 0.6, f is 2000, the left
                // force 720 and the right one -400.
                left.externalForce = leftUp * (f * cl * cl);
                right.externalForce = rightUp * (-f * std::fabs(c));
            } else if (c < 0.0f) {
                left.externalForce = leftUp * (-f * std::fabs(c));
                right.externalForce = rightUp * (f * cr * cr);
            }
        }
        left.extraLoadMaxFraction = wheelExtraLoadFraction;
        right.extraLoadMaxFraction = wheelExtraLoadFraction;
    }
}

// Cruise control sets a floor under the driver's throttle and the limiter sets a ceiling over it.
// The ceiling is applied last, so the limiter wins where the two disagree.
float DrivetrainVehicle::ApplySpeedControl(float throttle) const {
    const SpeedControlSettings& s = speedControlSettings;
    if (!s.cruiseEnabled && !s.limiterEnabled) {
        return throttle;
    }
    const float v = VehicleDataBus::ToPhysical(dataBus.Get(StateSlot::Speed));
    float floor = 0.0f;
    // During a shift in a manual box the cruise floor is withheld, as it would press the throttle
    // while DriveTransmission is cutting it.
    const bool manualShift = transmission && transmission->IsShifting() && !transmissionSettings.automatic;
    if (s.cruiseEnabled && SpeedControlSettings::MayHoldSpeed(dataBus) && v >= s.cruiseMinSpeed && !manualShift) {
        // The floor grows with the shortfall in m/s. At a cruiseSpeed of 20, a speed of 19.5 and a
        // gain of 0.5 it is 0.25, and a driver pressing 0.6 keeps 0.6. At or above the cruise
        // speed it is 0.
        floor = Mathf::Clamp01((s.cruiseSpeed - v) * s.speedGain);
    }
    // The ceiling falls to 0 as the speed reaches limitSpeed and stays there above it, so the
    // limiter cuts throttle but never brakes.
    const float ceiling = s.limiterEnabled ? Mathf::Clamp01((s.limitSpeed - v) * s.speedGain) : 1.0f;
    return std::min(std::max(throttle, floor), ceiling);
}

// Works out the engine speed at which the wheels of the first driven axle would turn with the
// wanted slip, and gives it to the engine's governor. The engine must exist; DriveEngine calls
// this only after testing it.
void DrivetrainVehicle::ApplyTractionControl() {
    const int a = 2 * layout.firstAxle;
    const float x = GetWheelRatio(a, 0);
    // A ratio that is not a number, or an axle without wheels, gives no engine speed to aim at, so
    // the governor is released for this step.
    if (std::isnan(x) || !IsWheel(a + 1)) {
        engine->governorBlend = 0.0f;
        return;
    }
    // The wanted slip is a fixed setting or is asked of the tyre for its present contact, so in
    // the latter modes the target follows the ground under each wheel.
    const auto targetSlip = [&](int wheel) {
        switch (static_cast<TractionMode>(tractionSettings.tractionMode)) {
        case TractionMode::FixedSlip: return tractionSettings.tractionSlip;
        case TractionMode::PeakSlip: return GetWheelPeakSlip(wheel).y;
        case TractionMode::AdhesionSlip: return GetWheelAdhesionSlip(wheel).y;
        case TractionMode::Off: break;
        }
        return 0.0f;
    };
    // The slip has to point the way the gear drives. In reverse, a ratio of -10, a contact
    // velocity of -5, a slip of 1 and a radius of 0.5 give -12 rad/s at the wheel, and the two
    // minus signs yield a positive target of about 1146 rpm.
    const float sign = x < 0.0f ? -1.0f : 1.0f;
    const float w0 = GetRollingAngularVelocity(a, std::fabs(targetSlip(a)) * sign);
    const float w1 = GetRollingAngularVelocity(a + 1, std::fabs(targetSlip(a + 1)) * sign);
    engine->governorTargetRpm = x * (w0 + w1) * 0.5f * SimNode::RadPerSecToRpm;
    engine->governorBlend = tractionSettings.tractionBlend;
}

void DrivetrainVehicle::UpdateStandingHold(bool resting, float step) {
    // Left standing with neither pedal, a truck with one wheel on a clod or a kerb carries more on that wheel than its
    // share of the resting brake can hold, and creeps off it: once it has stood a moment and then crept a few
    // millimetres on, the wheels' brakes hold it in full until a pedal is pressed. A vehicle that only rolls through a
    // stand, or stands still on the resting brake, is left to it as before; the gearbox always sees the resting brake,
    // which leaves its park gate as it was. The speed is the vehicle's own of this step: the machine measures its
    // speed once a frame, and asked here, between the physics steps, it would keep that step's speed for the frame.
    const bool standing = resting && std::fabs(GetForwardSpeed()) * kKmhPerMetrePerSecond < holdSpeed;
    // One step at speed or with a pedal pressed sets the time back to 0, so the stand has to be
    // unbroken to count.
    standingTime = standing ? standingTime + step : 0.0f;
    if (standingTime < kStandingHoldDelay) {
        standingCreep.reset();
        holdingStill = false;
        return;
    }
    // The first step past the delay only starts the measurement at 0, so movement from before that
    // moment is not taken for creep.
    if (!standingCreep) {
        standingCreep = 0.0f;
        return;
    }
    *standingCreep += GetForwardSpeed() * step;
    // The creep is summed with its sign, so rocking 2 mm forward and 2 mm back adds up to nothing.
    // Once set, the hold stays on even if the sum shrinks again, until the stand ends.
    holdingStill = holdingStill || std::fabs(*standingCreep) > kCreepDistance;
}

// The commands are passed on by reference, and each stage sees the cuts of the one before: the
// pedals are shaped first, the gearbox may then cut the throttle, and the engine receives what is
// left. Changing the order would let a cut come too late for this step.
void DrivetrainVehicle::OnBeforeDrivetrain() {
    const float step = Time::DeltaTime();
    DropMetRequests();
    DriveCommands commands = ReadDriveCommands();
    ShapePedals(commands, step);
    DriveTransmission(commands);
    HoldTopGear(commands.throttle, step);
    DriveEngine(commands);

    UpdateSteering(0.0f);

    // The full hold goes to the brakes alone; commands.brake itself is not changed.
    brakes.brakeInput = holdingStill ? 1.0f : commands.brake;
    brakes.handbrakeInput = commands.handbrake;
    brakes.Evaluate(SimSolver::GetTime());

    const auto lockMode = [](std::int32_t value) {
        // The bus carries plain integers, so they are brought into the enum's range before the
        // cast: a value above it becomes LockMode::Open and a negative one becomes the mode
        // numbered 0.
        return static_cast<LockMode>(std::clamp<std::int32_t>(value, 0, static_cast<std::int32_t>(LockMode::Open)));
    };
    builder.SetAxleLockMode(lockMode(dataBus.Get(AuxSlot::AxleDiffLock)));
    builder.SetCenterLockMode(lockMode(dataBus.Get(AuxSlot::CentreLock)));
}

// Requests end by themselves once met: a stop when the vehicle is slower than kStoppedSpeed, a
// slowing down when the machine is no longer over its limit. Running this before the pedals are
// shaped gives control back in the same step.
void DrivetrainVehicle::DropMetRequests() {
    if (stopRequest && AbsSpeedKmh() < kStoppedSpeed) {
        stopRequest = false;
    }
    if (speedLimitRequest) {
        const Ref<Machine> owner = GetMachineRef();
        if (!owner || !owner->IsOverSpeedLimit()) {
            speedLimitRequest = false;
        }
    }
}

// Takes a copy of the inputs for one step. The later stages change the copy, so a throttle cut by
// them leaves the driver's input on the bus as it was.
DrivetrainVehicle::DriveCommands DrivetrainVehicle::ReadDriveCommands() const {
    DriveCommands commands;
    commands.throttle = Scaled(dataBus.Get(InputSlot::Throttle));
    commands.brake = Scaled(dataBus.Get(InputSlot::Brake));
    commands.handbrake = Scaled(dataBus.Get(InputSlot::Handbrake));
    commands.clutch = Scaled(dataBus.Get(InputSlot::Clutch));
    commands.gear = dataBus.Get(InputSlot::Gear);
    commands.mode = dataBus.Get(InputSlot::TransmissionMode);
    commands.shiftSteps = dataBus.Get(InputSlot::GearShift);
    commands.retarderLevel = dataBus.Get(InputSlot::Retarder);
    commands.key = dataBus.Get(InputSlot::Key);
    return commands;
}

void DrivetrainVehicle::ShapePedals(DriveCommands& commands, float step) {
    if (engine) {
        // Comes before the resting test so that throttle added by cruise control counts as a
        // pressed pedal; otherwise the resting brake would work against it.
        commands.throttle = ApplySpeedControl(commands.throttle);
    }
    // Rests only when both values are exactly 0, so the slightest pedal travel lifts the resting
    // brake.
    const bool resting = commands.brake == 0.0f && commands.throttle == 0.0f;
    if (resting) {
        commands.brake = idleBrake + kRestingBrake;
    }
    // Judged before the requests below overwrite the pedals, so that a brake pressed by a stop
    // request is not mistaken for the driver's.
    UpdateStandingHold(resting, step);
    // A stop outranks a speed limit request when both are set. The stop uses both brakes in full,
    // while slowing down uses half the brake and releases the handbrake.
    if (stopRequest) {
        commands.throttle = 0.0f;
        commands.brake = 1.0f;
        commands.handbrake = 1.0f;
    } else if (speedLimitRequest) {
        commands.throttle = 0.0f;
        commands.handbrake = 0.0f;
        commands.brake = 0.5f;
    }
}

void DrivetrainVehicle::DriveTransmission(DriveCommands& commands) {
    if (!transmission) {
        return;
    }
    // With a manual box the throttle is closed for the length of the shift, both for the gearbox's
    // own step and for the engine after it.
    if (transmission->IsShifting() && !transmissionSettings.automatic) {
        commands.throttle = 0.0f;
    }
    transmission->requestedGear = commands.gear;
    transmission->requestedMode = commands.mode;
    transmission->shiftDelta = commands.shiftSteps;
    transmission->speed = GetForwardSpeed();
    // The gearbox sees the stronger of the two brakes, so holding the vehicle on the handbrake
    // counts as much as pressing the pedal.
    transmission->brake = std::max(commands.brake, commands.handbrake);
    transmission->throttle = commands.throttle;
    transmission->Update();
    // Until the box has turned to the direction asked, the engine would drive the vehicle the other way.
    if (transmission->GearOpposesMode()) {
        commands.throttle = 0.0f;
    }
}

// Unlocks the top gear only after the throttle has been held long enough in the gear just below
// it. With six forward gears the timer runs in gear 5; another gear or less throttle restarts it
// and locks the top gear again.
void DrivetrainVehicle::HoldTopGear(float throttle, float step) {
    if (!transmissionSettings.holdTopGear || !transmission) {
        return;
    }
    if (throttle >= kTopGearThrottle && dataBus.Get(StateSlot::Gear) == transmission->GetForwardGearCount() - 1) {
        topGearTimer += step;
    } else {
        topGearTimer = 0.0f;
        transmissionSettings.topGearAllowed = false;
    }
    if (topGearTimer > topGearDelay) {
        transmissionSettings.topGearAllowed = true;
    }
}

void DrivetrainVehicle::DriveEngine(DriveCommands& commands) {
    if (engine) {
        if (tractionSettings.tractionMode != static_cast<int>(TractionMode::Off)) {
            ApplyTractionControl();
        } else {
            // Written on each step, so that switching traction control off while driving also
            // releases the governor.
            engine->governorBlend = 0.0f;
        }
        // Has the last word on the throttle, after cruise control and the gearbox. A
        // throttleCutSpeed of 0 or less means no cut of the vehicle's own; the value is in km/h,
        // unlike the speeds of the cruise control.
        if (IsOverSpeedLimits() || (throttleCutSpeed > 0.0f && AbsSpeedKmh() > throttleCutSpeed)) {
            commands.throttle = 0.0f;
        }
        engine->throttle = commands.throttle;
        engine->clutchPedal = commands.clutch;
        engine->ignition = commands.key;
        engine->loadTorqueFactor = engineLoadTorqueFactor;
    }
    if (retarder) {
        retarder->level = commands.retarderLevel;
    }
}

void DrivetrainVehicle::OnRestStep() {
    // A box held in park counts its shift delay from the last step, so it goes on stepping with the same commands.
    if (transmission) {
        transmission->Update();
    }
}

bool DrivetrainVehicle::CanWaitAtRest() const {
    return !transmission || transmission->Idles();
}

bool DrivetrainVehicle::TakeStill(StillPicture& picture, float time) const {
    // What it writes back from the engine, the box and the retarder is in the picture only while they are stepped.
    const bool antiLock = brakes.IsRecent(time + Time::FixedDeltaTime());
    // The vehicle counts as still only if its bus would stay unchanged: the drive nodes must be
    // stepped by the solver, and the anti-lock flag must already show what it will be one step
    // from now.
    if (!solver.Steps(engine.get()) || !solver.Steps(transmission.get()) || !solver.Steps(retarder.get()) ||
        dataBus.Get(StateSlot::AntiLock) != (antiLock ? 1 : 0)) {
        return false;
    }
    // The smoothed steering is this class's own moving value, so a wheel still easing toward its
    // target has to show up in the picture.
    picture.Add(steerInput);
    return VehicleController::TakeStill(picture, time);
}

// Publishes the results of the step on the bus. The next OnBeforeDrivetrain reads the speed, gear
// and engine state from there, so those decisions lag one physics step behind.
void DrivetrainVehicle::OnAfterForces() {
    dataBus.Set(StateSlot::Speed, VehicleDataBus::FromPhysical(GetForwardSpeed()));
    if (engine) {
        dataBus.Set(StateSlot::EngineRpm, VehicleDataBus::FromPhysical(engine->GetRpm()));
        dataBus.Set(StateSlot::EngineStalled, engine->IsStalled() ? 1 : 0);
        dataBus.Set(StateSlot::EngineRunning, engine->IsRunning() ? 1 : 0);
        dataBus.Set(StateSlot::RevLimiter, engine->IsRevLimited() ? 1 : 0);
        const float load = engine->GetLoad();
        // A negative load is written as a plain -1, a mark rather than a scaled figure, so readers
        // must test the sign before converting it.
        dataBus.Set(StateSlot::EngineLoad, load < 0.0f ? -1 : VehicleDataBus::FromPhysical(load));
        dataBus.Set(StateSlot::EngineTorque, VehicleDataBus::FromPhysical(engine->GetTorque()));
        dataBus.Set(StateSlot::EnginePower, VehicleDataBus::FromPhysical(engine->GetPowerKw()));
        dataBus.Set(StateSlot::FuelRate, VehicleDataBus::FromPhysical(engine->GetFuelRate()));
        dataBus.Set(StateSlot::ClutchTorque, VehicleDataBus::FromPhysical(engine->GetClutchTorque()));
        dataBus.Set(StateSlot::ClutchLock, VehicleDataBus::FromPhysical(engine->GetClutchLock()));
        dataBus.Set(StateSlot::Governor, engine->IsGoverned() ? 1 : 0);
    }
    if (transmission) {
        dataBus.Set(StateSlot::TransmissionMode, static_cast<int>(transmission->GetMode()));
        dataBus.Set(StateSlot::Gear, transmission->GetDisplayedGear());
        dataBus.Set(StateSlot::Shifting, transmission->IsShifting() ? 1 : 0);
    }
    if (retarder) {
        dataBus.Set(StateSlot::RetarderTorque, VehicleDataBus::FromPhysical(retarder->GetTorque()));
    }
    dataBus.Set(StateSlot::AntiLock, brakes.IsRecent(SimSolver::GetTime()) ? 1 : 0);
    dataBus.Set(StateSlot::SteeringPosition, VehicleDataBus::FromAnalogue(steerInput));
    if (transmission) {
        // The gearbox may alter its requests while it updates, so what it left goes back into the
        // input slots. ReadDriveCommands would otherwise hand it the old request again on the next
        // step.
        dataBus.Set(InputSlot::Gear, transmission->requestedGear);
        dataBus.Set(InputSlot::TransmissionMode, transmission->requestedMode);
        dataBus.Set(InputSlot::GearShift, transmission->shiftDelta);
    }
    if (retarder) {
        dataBus.Set(InputSlot::Retarder, retarder->level);
    }
}

// Turns of the engine side for one turn of the wheel. Gear 0 stands for the gear now engaged, not
// for neutral. An axle ratio of 4 and a gear ratio of 2.5 give 10; without a gearbox it is the
// axle ratio alone, and an unknown wheel gives 0.
float DrivetrainVehicle::GetWheelRatio(int wheel, int gear) const {
    if (!IsWheel(wheel)) {
        return 0.0f;
    }
    const float axleRatio = builder.GetAxleRatio(wheel / 2);
    if (!transmission) {
        return axleRatio;
    }
    const float gearRatio = gear == 0 ? transmission->GetCurrentRatio() : transmission->GetRatioForGear(gear);
    return axleRatio * gearRatio;
}

// Asks the wheel's friction for its present contact, so the answer changes with load and ground.
// An unknown wheel or one without friction gives a zero slip.
Vector2 DrivetrainVehicle::GetWheelAdhesionSlip(int wheel) const {
    if (!IsWheel(wheel)) {
        return {};
    }
    const WheelSimNode& node = *wheelNodes[static_cast<std::size_t>(wheel)];
    return node.friction ? node.friction->GetAdhesionSlip(node.GetContact()) : Vector2{};
}

Vector2 DrivetrainVehicle::GetWheelPeakSlip(int wheel) const {
    if (!IsWheel(wheel)) {
        return {};
    }
    const WheelSimNode& node = *wheelNodes[static_cast<std::size_t>(wheel)];
    return node.friction ? node.friction->GetPeakSlip(node.GetContact()) : Vector2{};
}

// ---- Steering aids and wheel access --------------------------------------------------------------------------------

void DrivetrainVehicle::ApplySteeringAids(float& steer) {
    // The order decides which aid has the last word: with the limit first, the help may steer past
    // it; with the limit second, it also bounds what the help added.
    if (steeringAidSettings.limitFirst) {
        ApplySteeringLimit(steer);
        ApplySteeringHelp(steer);
    } else {
        ApplySteeringHelp(steer);
        ApplySteeringLimit(steer);
    }
}

// Adds steering toward the drift angle, fading in between 0.1 and 3 m/s and between 2 and 3
// degrees of drift. At 3 m/s, 3 degrees, a strength of 1 and a maxSteerAngle of 30 it adds 0.1.
void DrivetrainVehicle::ApplySteeringHelp(float& steer) const {
    const SteeringAidSettings& s = steeringAidSettings;
    if (!s.helpEnabled || s.helpStrength <= 0.0f) {
        return;
    }
    const float drift = GetDriftAngle();
    const float speedShare = Mathf::InverseLerp(0.1f, 3.0f, GetForwardSpeed());
    const float driftShare = Mathf::InverseLerp(2.0f, 3.0f, std::fabs(drift));
    steer += std::clamp(speedShare * drift * s.helpStrength * driftShare / steeringSettings.maxSteerAngle, -1.0f, 1.0f);
}

// Narrows the steering to the angle at which the front tyres reach a chosen sideways slip at the
// present speed. The angle becomes a lower and an upper bound, both as fractions of maxSteerAngle.
void DrivetrainVehicle::ApplySteeringLimit(float& steer) const {
    const SteeringAidSettings& s = steeringAidSettings;
    if (s.limitMode == static_cast<int>(SteeringLimitMode::Off) || s.limitFactor <= 0.0f) {
        return;
    }
    float c = 0.0f;
    switch (static_cast<SteeringLimitMode>(s.limitMode)) {
    case SteeringLimitMode::FixedSlip: c = s.limitSlip; break;
    case SteeringLimitMode::PeakSlip:
    case SteeringLimitMode::AdhesionSlip:
        if (firstSteeredAxle >= 0) {
            const bool peak = s.limitMode == static_cast<int>(SteeringLimitMode::PeakSlip);
            const int k = 2 * firstSteeredAxle;
            const Vector2 a = peak ? GetWheelPeakSlip(k) : GetWheelAdhesionSlip(k);
            const Vector2 b = peak ? GetWheelPeakSlip(k + 1) : GetWheelAdhesionSlip(k + 1);
            // The mean of both wheels of the first steered axle, so a single wheel on different
            // ground moves the limit only half as far.
            c = (a.x + b.x) * 0.5f;
        }
        break;
    case SteeringLimitMode::Off: break;
    }
    const float speed = GetForwardSpeed();
    // A slip of 2 m/s at a speed of 10 and a factor of 1 gives asin(0.2), about 11.5 degrees, and
    // the angle shrinks as speed grows. Standing or rolling back gives 90 degrees, which also
    // avoids dividing by zero and leaves maxSteerAngle as the only bound.
    const float angle =
        speed <= 0.0f ? kRightAngle : std::asin(Mathf::Clamp01(c / (speed * s.limitFactor))) * Mathf::kRad2Deg;
    const float drift = GetDriftAngle();
    float hi = angle;
    float lo = -angle;
    // Drift widens the bound on its own side only, so the driver can still steer into the slide as
    // far as the drift angle.
    if (drift > 0.0f) {
        hi = std::max(angle, drift);
    } else if (drift < 0.0f) {
        lo = std::min(-angle, drift);
    }
    const float maxAngle = steeringSettings.maxSteerAngle;
    const float m = std::max(lo, -maxAngle) / maxAngle;
    const float o = std::min(hi, maxAngle) / maxAngle;
    const float clamped = std::clamp(steer, m, o);
    // Clamping cuts off what lies past the bound, whereas scaling spreads the whole input over the
    // range left. With an upper bound of 0.3, an input of 0.2 stays 0.2 clamped but becomes 0.06
    // scaled. The lower bound is negative or zero, so the minus sign keeps a left input negative.
    const float scaled = steer >= 0.0f ? steer * o : -(m * steer);
    steer = Mathf::Lerp(clamped, scaled, s.limitBlend);
}

// The turning speed at which the wheel would roll over its contact with the given extra speed: 5
// m/s plus 1 over a radius of 0.5 is 12 rad/s. A wheel off the ground has no contact to roll on
// and gives 0.
float DrivetrainVehicle::GetRollingAngularVelocity(int wheel, float offset) const {
    if (!IsWheel(wheel) || !wheelStates[static_cast<std::size_t>(wheel)].grounded) {
        return 0.0f;
    }
    const WheelSimNode& node = *wheelNodes[static_cast<std::size_t>(wheel)];
    return (node.contactVelocity.y + offset) / node.radius;
}

void DrivetrainVehicle::SetWheelRadius(int wheel, float radius) {
    if (!IsWheel(wheel)) {
        return;
    }
    // The radius is a divisor in GetRollingAngularVelocity, so it is kept at 1 cm or more. Node
    // and collider each hold a copy and have to change together, or the drive and the suspension
    // would work with different wheels.
    const float r = std::max(radius, 0.01f);
    wheelNodes[static_cast<std::size_t>(wheel)]->radius = r;
    if (const Ref<VehicleWheelCollider>& collider = wheelStates[static_cast<std::size_t>(wheel)].wheelCollider) {
        collider->radius = r;
    }
}

float DrivetrainVehicle::GetWheelRadius(int wheel) const {
    return IsWheel(wheel) ? wheelNodes[static_cast<std::size_t>(wheel)]->radius : 0.0f;
}

// Gives -1 for an axle that does not exist; a side other than 1 counts as left.
int DrivetrainVehicle::GetWheelIndex(int axle, int side) const {
    if (axle < 0 || axle >= static_cast<int>(axles.size())) {
        return -1;
    }
    return side == 1 ? 2 * axle + 1 : 2 * axle;
}

// Replaces the friction of this wheel alone, while the rest keep the shared one. A null pointer is
// accepted here, and the slip getters then answer with zero.
void DrivetrainVehicle::SetWheelTireFriction(int wheel, std::shared_ptr<TireFriction> friction) {
    if (IsWheel(wheel)) {
        wheelNodes[static_cast<std::size_t>(wheel)]->friction = std::move(friction);
    }
}

void DrivetrainVehicle::SetWheelSteerAngle(int wheel, float angle) {
    if (IsWheel(wheel)) {
        wheelStates[static_cast<std::size_t>(wheel)].steerAngle = angle;
    }
}

// The scale can only reduce the torque, as values above 1 are cut to 1. Without an engine the call
// is lost, not remembered for later.
void DrivetrainVehicle::SetEngineTorqueScale(float scale) {
    if (engine) {
        engine->torqueScale = Mathf::Clamp01(scale);
    }
}

void DrivetrainVehicle::HoldGearOnce() {
    if (transmission) {
        transmission->holdGearOnce = true;
    }
}

float DrivetrainVehicle::SignedBias(float x, float a) {
    return MathEx::Gain(biasCache, x, a);
}

void DrivetrainVehicle::OnActivationChanged(int previousState, int newState) {
    VehicleController::OnActivationChanged(previousState, newState);
    HoldBrakeWhileWorking(newState);
}

// Reads the engine's settings record and not its running state, so the figures are the same
// whether it runs or not. A vehicle without an engine gives an empty record.
EngineSoundFigures DrivetrainVehicle::GetEngineSoundFigures() const {
    if (!engine || !engine->settings) {
        return {};
    }
    const EngineSettings& figures = *engine->settings;
    return {figures.idleRpm, figures.maxRpm, figures.peakTorque};
}

void DrivetrainVehicle::ResetVehicle() {
    VehicleController::ResetVehicle();
    if (GetMachineKind() == MachineKind::Fixed) {
        return;
    }
    // Both copies are cleared: the geometry's own input and the smoothed value that UpdateSteering
    // starts from. If the latter stayed, the wheels would swing back from their old angle after
    // the reset.
    steering.steerInput = 0.0f;
    steerInput = 0.0f;
    dataBus.Set(AuxSlot::CentreLock, 0);
    // Puts the picture of a standing, idling engine on the bus so that readers see it before the
    // next step publishes real values. Only the bus is written here, not the engine node.
    if (engine) {
        dataBus.Set(StateSlot::Speed, 0);
        dataBus.Set(StateSlot::EngineRpm, VehicleDataBus::FromPhysical(engineSettings.idleRpm));
        dataBus.Set(StateSlot::EngineStalled, 0);
        dataBus.Set(StateSlot::RevLimiter, 0);
        dataBus.Set(StateSlot::EngineRunning, 1);
        dataBus.Set(StateSlot::EngineLoad, 0);
        dataBus.Set(StateSlot::EngineTorque, VehicleDataBus::FromPhysical(engineSettings.idleTorque));
        dataBus.Set(StateSlot::ClutchTorque, 0);
        dataBus.Set(StateSlot::ClutchLock, 0);
        dataBus.Set(StateSlot::Gear, 0);
        dataBus.Set(StateSlot::TransmissionMode, 1);
    }
    if (transmission) {
        // The gearbox is reset first, and its fresh requests then replace the input slots. In the
        // other order the next step would read the old gear and mode back into it.
        transmission->Reset();
        dataBus.Set(InputSlot::Gear, transmission->requestedGear);
        dataBus.Set(InputSlot::TransmissionMode, transmission->requestedMode);
        dataBus.Set(InputSlot::GearShift, transmission->shiftDelta);
    }
}

SITEWORK_MACHINE_PART(DrivetrainVehicle);

} // namespace sitework
