// The keyboard and input-axis driver of a vehicle: it turns named axes, buttons and keys into the driver's commands on
// the vehicle's data bus (steering, pedals, clutch, gear and mode requests, the ignition key), latches a parking brake
// and puts the vehicle back on its wheels on request.
#include "vehicle/controllers/vehicle_standard_input.h"

#include "engine_api/input/input.h"
#include "engine_api/math/mathf.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "vehicle/core/vehicle_controller.h"
#include "vehicle/core/vehicle_data_bus.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sitework {

namespace {

/// The drive modes and gears that the direction requests write.
constexpr std::int32_t kReverseGear = -1;
constexpr std::int32_t kNeutralGear = 0;
constexpr std::int32_t kFirstGear = 1;
constexpr std::int32_t kLastNumberedGear = 8;
constexpr std::int32_t kReverseMode = 2;
constexpr std::int32_t kNeutralMode = 3;
constexpr std::int32_t kDriveMode = 4;

// The order matters: `Update` turns index i into gear i + 1.
constexpr std::array<KeyCode, kLastNumberedGear> kGearKeys{KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3,
                                                           KeyCode::Alpha4, KeyCode::Alpha5, KeyCode::Alpha6,
                                                           KeyCode::Alpha7, KeyCode::Alpha8};

// An axis that the input settings don't define reads as 0, so a vehicle can be driven without,
// say, a clutch axis.
float AxisOrZero(const std::string& name, bool raw) {
    return Input::IsAxisDefined(name) ? (raw ? Input::GetAxisRaw(name) : Input::GetAxis(name)) : 0.0f;
}

bool ButtonDown(const std::string& name) {
    return Input::IsAxisDefined(name) && Input::GetButtonDown(name);
}

// Gear and mode are written as a pair, so that a change of direction never leaves one of them at
// its former value.
void Request(VehicleDataBus& bus, std::int32_t gear, std::int32_t mode) {
    bus.Set(InputSlot::Gear, gear);
    bus.Set(InputSlot::TransmissionMode, mode);
}

} // namespace

void VehicleStandardInput::DescribeFields(FieldTable<VehicleStandardInput>& fields) {
    fields.Add("vehicle", &VehicleStandardInput::vehicle);
    fields.Add("throttleBrakeMode", &VehicleStandardInput::throttleBrakeMode);
    fields.Add("autoApplyBrakeOnBackwards", &VehicleStandardInput::autoApplyBrakeOnBackwards);
    fields.Add("handbrakeDisengagesClutch", &VehicleStandardInput::handbrakeDisengagesClutch);
    fields.Add("unlockTranmissionOnHandbrake", &VehicleStandardInput::unlockTranmissionOnHandbrake);
    fields.Add("digitalSteering", &VehicleStandardInput::digitalSteering);
    fields.Add("steerRate", &VehicleStandardInput::steerRate);
    fields.Add("steerReturnRate", &VehicleStandardInput::steerReturnRate);
    fields.Add("ignitionKey", &VehicleStandardInput::ignitionKey);
    fields.Add("steerAxis", &VehicleStandardInput::steerAxis);
    fields.Add("throttleBrakeAxis", &VehicleStandardInput::throttleBrakeAxis);
    fields.Add("handbrakeAxis", &VehicleStandardInput::handbrakeAxis);
    fields.Add("clutchAxis", &VehicleStandardInput::clutchAxis);
    fields.Add("gearShiftAxis", &VehicleStandardInput::gearShiftAxis);
    fields.Add("modeShiftAxis", &VehicleStandardInput::modeShiftAxis);
    fields.Add("numberKeysSelectGear", &VehicleStandardInput::numberKeysSelectGear);
    fields.Add("neutralKey", &VehicleStandardInput::neutralKey);
    fields.Add("reverseKey", &VehicleStandardInput::reverseKey);
    fields.Add("resetKeyEnabled", &VehicleStandardInput::resetKeyEnabled);
    fields.Add("resetKey", &VehicleStandardInput::resetKey);
    fields.Add("throttleOffset", &VehicleStandardInput::throttleOffset);
    fields.Add("invertThrottleOffset", &VehicleStandardInput::invertThrottleOffset);
    fields.Add("brakeOffset", &VehicleStandardInput::brakeOffset);
    fields.Add("minHandbrake", &VehicleStandardInput::minHandbrake);
    fields.Add("steerOffset", &VehicleStandardInput::steerOffset);
    fields.Add("minClutch", &VehicleStandardInput::minClutch);
}

// A key press shows in a single frame, while the physics step may run several times in a frame or
// not at all. The parking brake and reset presses are therefore kept as flags until `PhysicsStep`
// takes them; the other requests go straight to the bus. Later blocks win: neutral and reverse
// pressed in the same frame give reverse.
void VehicleStandardInput::FrameStep(VehicleDataBus& bus, const FrameReading& reading) {
    if (reading.handbrakeDown) {
        parkingBrakeRequest = true;
    }
    // Adds to what the slot holds, so presses pile up until something else rewrites it. The cast
    // cuts toward zero: an axis value of -1 shifts by -1, one of 0.6 by nothing.
    if (reading.gearShiftDown) {
        bus.Set(InputSlot::GearShift,
                bus.Get(InputSlot::GearShift) + static_cast<std::int32_t>(reading.gearShiftValue));
    }
    if (reading.modeShiftDown) {
        bus.Set(InputSlot::TransmissionMode,
                bus.Get(InputSlot::TransmissionMode) + static_cast<std::int32_t>(reading.modeShiftValue));
    }
    // The lower bound also filters out 0, the reading for no number key.
    if (numberKeysSelectGear && reading.numberKey >= kFirstGear && reading.numberKey <= kLastNumberedGear) {
        bus.Set(InputSlot::Gear, reading.numberKey);
        const std::int32_t mode = bus.Get(InputSlot::TransmissionMode);
        // First gear out of reverse or neutral also puts the transmission in drive.
        if (reading.numberKey == kFirstGear && (mode == kReverseMode || mode == kNeutralMode)) {
            bus.Set(InputSlot::TransmissionMode, kDriveMode);
        }
    }
    if (reading.neutralDown) {
        Request(bus, kNeutralGear, kNeutralMode);
    }
    if (reading.reverseDown) {
        Request(bus, kReverseGear, kReverseMode);
    }
    if (reading.retarderUpDown) {
        bus.Set(InputSlot::Retarder, bus.Get(InputSlot::Retarder) + 1);
    }
    if (reading.retarderDownDown) {
        bus.Set(InputSlot::Retarder, bus.Get(InputSlot::Retarder) - 1);
    }
    // Switching the reset key off also drops a request still waiting for the physics step.
    if (!resetKeyEnabled) {
        resetRequest = false;
    } else if (reading.resetDown) {
        resetRequest = true;
    }
}

// Changes the caller's pedals in place. Rolling back at 2 m/s with throttle 0.6 and brake 0, it
// returns throttle 0 and brake 0.6 and leaves gear and mode alone.
void VehicleStandardInput::SelectDirection(VehicleDataBus& bus, float& throttle, float& brake) const {
    const float speed = VehicleDataBus::ToPhysical(bus.Get(StateSlot::Speed));
    if (speed < -kRollingSpeed && throttle > 0.0f && autoApplyBrakeOnBackwards) {
        brake = std::max(throttle, brake);
        throttle = 0.0f;
        return;
    }
    // There is no lower speed limit here: a vehicle already backing up at 3 m/s must keep the
    // brake pedal as its accelerator. The parking brake state is that of the previous step, as
    // `PhysicsStep` toggles it after this call.
    if (bus.Get(StateSlot::EngineRunning) == 0 || speed >= kRollingSpeed || parkingBrakeLatched) {
        return;
    }
    // Tested before the throttle, so with both pedals pressed at a stand the vehicle goes
    // backwards.
    if (brake > 0.0f) {
        // At a stand the brake pedal backs the vehicle up.
        Request(bus, kReverseGear, kReverseMode);
        throttle = std::max(throttle, brake);
        brake = 0.0f;
    } else if (throttle > 0.0f) {
        Request(bus, kFirstGear, kDriveMode);
    }
}

// Works out steering, pedals, clutch, handbrake and key in locals and members and writes them to
// the bus at the end. The order counts: direction selection may swap the pedals, and a latched
// parking brake then overrides the brake that results.
bool VehicleStandardInput::PhysicsStep(VehicleDataBus& bus, const PhysicsReading& reading, float deltaTime) {
    float steering = 0.0f;
    if (digitalSteering) {
        const float h = std::clamp(reading.steerRaw + steerOffset, -1.0f, 1.0f);
        const bool centred = std::abs(h) < kSteerDeadZone;
        // Any input beyond the dead zone aims at full lock, so the time the key is held sets the
        // angle. At the default rate of 0.25 and a step of 0.02 s the value moves by 0.005 per
        // step and takes 4 s from centre to full lock.
        const float target = centred ? 0.0f : Mathf::Sign(h);
        const float rate = centred ? steerReturnRate : steerRate;
        digitalSteerValue = Mathf::MoveTowards(digitalSteerValue, target, rate * deltaTime);
        steering = digitalSteerValue;
    } else {
        steering = std::clamp(reading.steer + steerOffset, -1.0f, 1.0f);
    }

    const float v = reading.throttleBrake;
    float throttle = 0.0f;
    float brake = 0.0f;
    // Any other mode value leaves both pedals at 0.
    if (throttleBrakeMode == kAutoReverse || throttleBrakeMode == kPlain) {
        const float offset = invertThrottleOffset ? -throttleOffset : throttleOffset;
        // One axis feeds both pedals: with no offsets, 0.7 gives throttle 0.7 and brake 0, and
        // -0.4 gives throttle 0 and brake 0.4. A negative offset can take the throttle below 0.
        throttle = std::clamp(Mathf::Clamp01(v) + offset, -1.0f, 1.0f);
        brake = Mathf::Clamp01(brakeOffset - v);
    }
    if (throttleBrakeMode == kAutoReverse) {
        SelectDirection(bus, throttle, brake);
    } else if (throttleBrakeMode == kPlain) {
        const float speed = VehicleDataBus::ToPhysical(bus.Get(StateSlot::Speed));
        // The gear test leaves the throttle alone in a reverse gear, where moving backwards is
        // what the driver wants; without it, reversing under throttle would turn into braking.
        if (speed < -kRollingSpeed && throttle > kAppliedThreshold && autoApplyBrakeOnBackwards &&
            bus.Get(StateSlot::Gear) >= 0) {
            brake = std::max(throttle, brake);
            throttle = 0.0f;
        }
    }

    float clutch = Mathf::Clamp01(std::max(reading.clutch, minClutch));
    // The press toggles the latch only with Control held. The request is cleared either way, so
    // that a plain handbrake press can't latch the brake when Control is pressed later.
    if (reading.control && parkingBrakeRequest) {
        parkingBrakeLatched = !parkingBrakeLatched;
    }
    parkingBrakeRequest = false;

    float handbrake = 0.0f;
    // Overrides the brake worked out above, while the throttle and clutch stay as they are.
    if (parkingBrakeLatched) {
        bus.Set(AuxSlot::CentreLock, 0);
        brake = 1.0f;
        handbrake = 1.0f;
    } else {
        handbrake = Mathf::Clamp01(std::max(reading.handbrake, minHandbrake));
        const bool applied = handbrake > kAppliedThreshold;
        if (handbrakeDisengagesClutch && applied) {
            clutch = handbrake;
        }
        // Written in each step, so the centre unlocks with the handbrake and returns to 0 once it
        // is let go.
        bus.Set(AuxSlot::CentreLock, applied && unlockTranmissionOnHandbrake ? kUnlockedCentre : 0);
    }

    // The ignition key: off to on on a press, on to start only on a second press after letting go, and start springs
    // back to on when the key is let go. Control with the key turns it off.
    const std::int32_t written = bus.Get(InputSlot::Key);
    // On the bus off is -1, on is 0 and start is 1, hence the - 1 in each comparison.
    if (!reading.ignitionHeld) {
        if (written == kKeyStart - 1) {
            keyPosition = kKeyOn;
        }
        keyReleased = true;
    } else if (!reading.control) {
        // Clearing `keyReleased` stops a key that is still held from running on from on to start
        // in the next step.
        if (written == kKeyOff - 1) {
            keyPosition = kKeyOn;
            keyReleased = false;
        } else if (written == kKeyOn - 1 && keyReleased) {
            keyPosition = kKeyStart;
        }
    } else if (written == kKeyOn - 1) {
        keyPosition = kKeyOff;
    }

    bus.Set(InputSlot::Steering, VehicleDataBus::FromAnalogue(steering));
    bus.Set(InputSlot::Throttle, VehicleDataBus::FromAnalogue(throttle));
    bus.Set(InputSlot::Brake, VehicleDataBus::FromAnalogue(brake));
    bus.Set(InputSlot::Handbrake, VehicleDataBus::FromAnalogue(handbrake));
    bus.Set(InputSlot::Clutch, VehicleDataBus::FromAnalogue(clutch));
    bus.Set(InputSlot::Key, keyPosition - 1);

    // Handing the request over clears it, so one press resets the body once even when several
    // physics steps follow.
    const bool reset = resetRequest;
    resetRequest = false;
    return reset;
}

void VehicleStandardInput::Update() {
    if (!vehicle) {
        return;
    }
    FrameReading reading;
    reading.handbrakeDown = ButtonDown(handbrakeAxis);
    reading.gearShiftDown = ButtonDown(gearShiftAxis);
    reading.gearShiftValue = AxisOrZero(gearShiftAxis, true);
    reading.modeShiftDown = ButtonDown(modeShiftAxis);
    reading.modeShiftValue = AxisOrZero(modeShiftAxis, true);
    // If two number keys go down in the same frame, the higher one counts.
    for (std::size_t i = 0; i < kGearKeys.size(); ++i) {
        if (Input::GetKeyDown(kGearKeys[i])) {
            reading.numberKey = static_cast<int>(i) + 1;
        }
    }
    reading.neutralDown = Input::GetKeyDown(neutralKey);
    reading.reverseDown = Input::GetKeyDown(reverseKey);
    reading.retarderUpDown = Input::GetKeyDown(KeyCode::KeypadMultiply);
    reading.retarderDownDown = Input::GetKeyDown(KeyCode::KeypadDivide);
    reading.resetDown = Input::GetKeyDown(resetKey);
    FrameStep(vehicle->dataBus, reading);
}

void VehicleStandardInput::FixedUpdate() {
    if (!vehicle) {
        return;
    }
    PhysicsReading reading;
    reading.steerRaw = AxisOrZero(steerAxis, true);
    reading.steer = AxisOrZero(steerAxis, false);
    reading.throttleBrake = AxisOrZero(throttleBrakeAxis, false);
    reading.handbrake = AxisOrZero(handbrakeAxis, false);
    reading.clutch = AxisOrZero(clutchAxis, false);
    reading.control = Input::IsControlHeld();
    reading.ignitionHeld = Input::GetKey(ignitionKey);
    // The commands are already on the bus when the body is reset.
    if (PhysicsStep(vehicle->dataBus, reading, Time::FixedDeltaTime())) {
        ResetBody();
    }
}

// The caller has checked `vehicle`. Without a body nothing happens, and the request is spent all
// the same.
void VehicleStandardInput::ResetBody() {
    Rigidbody* body = vehicle->GetBody();
    if (!body) {
        return;
    }
    // Upright on the heading the vehicle has, a little above where it stands, and at rest.
    body->MoveRotation(Quaternion::Euler(0.0f, GetTransform().LocalEulerAngles().y, 0.0f));
    body->MovePosition(body->Position() + Vector3::Up() * kResetLift);
    // Without clearing both velocities the body would carry its old motion and spin into the new
    // pose.
    body->SetVelocity(Vector3::Zero());
    body->SetAngularVelocity(Vector3::Zero());
}

SITEWORK_COMPONENT(VehicleStandardInput);

} // namespace sitework
