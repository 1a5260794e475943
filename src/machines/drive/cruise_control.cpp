// The driver of a wheeled machine: turns the player's steering and pedal axes into the vehicle's inputs on its data bus
// (steering, throttle, brake and the drive direction).
#include "machines/drive/cruise_control.h"

#include "audio/core/audio_manager.h"
#include "data/config/game_options.h"
#include "data/localization/localization.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "machines/core/i_machine_hud.h"
#include "machines/core/machine.h"
#include "machines/core/machine_input.h"
#include "machines/core/machine_kind.h"
#include "machines/core/machine_services.h"
#include "texts/drive.h"
#include "vehicle/core/vehicle_controller.h"
#include "vehicle/core/vehicle_data_bus.h"

#include <algorithm>
#include <cmath>

namespace sitework {

namespace {
/// Control mode 1 steers with the stick or keys, with the sensitivity option; any other squares the steering.
constexpr int kStickControlMode = 1;
/// m/s: below this the vehicle counts as standing and may change direction.
constexpr float kStandingSpeed = 0.5f;
/// m/s of rolling back at which an idle pedal no longer selects neutral.
constexpr float kRollingBack = 1.0f;
/// Throttle taken off per tick while the set speed is exceeded, and the least throttle for doing so.
constexpr float kCruiseEase = 0.3f;
constexpr float kCruiseEaseThrottle = 0.1f;

// Without an input mapper the axes read 0, as if nothing were touched.
float ReadAxis(std::string_view name) {
    IMachineInput* mapper = MachineInput::Get().axes;
    return mapper ? mapper->GetAxis(name) : 0.0f;
}
} // namespace

void CruiseControl::DescribeFields(FieldTable<CruiseControl>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("steerAxis", &CruiseControl::steerAxis);
    fields.Add("pedalAxis", &CruiseControl::pedalAxis);
    fields.Add("steerOffset", &CruiseControl::steerOffset);
    fields.Add("throttleOffset", &CruiseControl::throttleOffset);
    fields.Add("brakeOffset", &CruiseControl::brakeOffset);
    fields.Add("speedSteering", &CruiseControl::speedSteering);
    fields.Add("minSteerFactor", &CruiseControl::minSteerFactor);
    fields.Add("fullReductionSpeed", &CruiseControl::fullReductionSpeed);
    fields.Add("reductionStartSpeed", &CruiseControl::reductionStartSpeed);
    fields.Add("vehicle", &CruiseControl::vehicle);
    fields.Add("targetSpeed", &CruiseControl::targetSpeed);
}

void CruiseControl::OnInitialize() {
    if (GetMachine().machineKind == MachineKind::Tracked) {
        Log::Error(*this, "{}: a tracked machine is not driven by pedals", GetGameObject().Name());
        return;
    }
    if (!vehicle) {
        Log::Warning(*this, "{}: the driver names no vehicle; it takes the one on its own object",
                     GetGameObject().Name());
        // This may find no vehicle either; the physics step then returns before it reads any
        // input.
        vehicle = GetComponent<VehicleController>();
    }
}

void CruiseControl::Engage(float speed) {
    targetSpeed = speed;
    engaged = true;
}

// The power is multiplied by `steer` itself, which keeps the sign: half steering gives 0.125 at
// sensitivity 0, 0.25 at 5 and 0.5 at 10.
float CruiseControl::ShapeSteering(float steer, int controlMode, int sensitivity) {
    if (steer == 0.0f) {
        return steer;
    }
    if (controlMode == kStickControlMode) {
        const float e = Mathf::Lerp(2.0f, 0.0f, 0.1f * static_cast<float>(sensitivity));
        return steer * std::pow(std::fabs(steer), e);
    }
    return steer * std::fabs(steer);
}

// At 36 km/h with the default settings the inverse lerp gives (36 - 80) / (25 - 80) = 0.8 and the
// factor is 0.94. Speeds below the start of the reduction, backward ones included, give 1.
float CruiseControl::SpeedSteeringFactor(float speedKmh) const {
    return Mathf::Lerp(minSteerFactor, 1.0f, Mathf::InverseLerp(fullReductionSpeed, reductionStartSpeed, speedKmh));
}

// `previousMode` has to be read from the bus before the call, which overwrites it. The bus is
// written even when nothing changes, the HUD label only when the mode does, since this can run in
// each physics step.
void CruiseControl::SetDriveMode(int direction, int mode, int previousMode) {
    VehicleDataBus& bus = vehicle->dataBus;
    bus.Set(InputSlot::Gear, direction);
    bus.Set(InputSlot::TransmissionMode, mode);
    if (mode == previousMode) {
        return;
    }
    if (const Ref<IMachineHud> hud = MachineServices::Get().hud) {
        const TextId label = mode == kForward   ? text::kDriveForward
                             : mode == kReverse ? text::kDriveReverse
                                                : text::kDriveNeutral;
        hud->ShowDriveMode(Localization::GetText(label));
    }
}

void CruiseControl::OnMachineFixedUpdate() {
    Machine& machine = GetMachine();
    if (!machine.CanDrive() || !vehicle) {
        return;
    }
    VehicleDataBus& bus = vehicle->dataBus;

    float s = std::clamp(ReadAxis(steerAxis) + steerOffset, -1.0f, 1.0f);
    s = ShapeSteering(s, GameOptions::GetControlMode(), GameOptions::GetInputSensitivity());

    const float p = ReadAxis(pedalAxis);
    float t = std::clamp(Mathf::Clamp01(p) + throttleOffset, -1.0f, 1.0f);
    // With no offsets a pedal of 0.4 gives throttle 0.4 and no brake, and one of -0.6 gives brake
    // 0.6 and no throttle.
    float b = Mathf::Clamp01(brakeOffset - p);
    if (p != 0.0f) {
        AudioManager::MarkActivity();
    }
    // This comes before the test for a blocked drive, so braking releases the set speed even while
    // the machine is off or blocked.
    if (b > 0.0f && engaged) {
        engaged = false;
    }

    float v = 0.0f;
    const float k = machine.GetSpeedKmh();
    // `v` stays 0 in this case, so with the engine running the selection below ends in neutral.
    if (!machine.IsStarted() || machine.IsDriveBlocked() || (machine.hasSupportParts && machine.IsSupportDeployed())) {
        s = 0.0f;
        t = 0.0f;
        b = 0.0f;
    } else {
        v = VehicleDataBus::ToPhysical(bus.Get(StateSlot::Speed));
        if (engaged) {
            // `t` comes fresh from the pedal in each step. Below the set speed it goes to full
            // throttle. Above it a pedal of 0.5 is eased to 0.2, one of 0.2 to 0 by the clamp, and
            // a full one to 0.7, so the player can still exceed the set speed.
            if (k < targetSpeed) {
                t += 1.0f;
            } else if (k > targetSpeed && t >= kCruiseEaseThrottle) {
                t -= kCruiseEase;
            }
            t = Mathf::Clamp01(t);
        }
    }
    if (speedSteering) {
        s *= SpeedSteeringFactor(k);
    }

    const int mode = bus.Get(InputSlot::TransmissionMode);
    if (t > 0.0f && v < -kStandingSpeed) {
        // Rolling back while accelerating forwards: the pedal brakes first.
        b = std::max(t, b);
        t = 0.0f;
    } else if (v >= kStandingSpeed || bus.Get(StateSlot::EngineRunning) == 0) {
        // Moving, or the vehicle may not change direction now.
    } else if (b > 0.0f) {
        // With the drive-switch option on, braking in forward only holds the machine. Releasing
        // the pedal at a stand selects neutral, and the next press of the brake then selects
        // reverse.
        if (mode == kNeutral || (mode == kForward && !GameOptions::GetDriveSwitchOption()) || mode == kReverse) {
            SetDriveMode(kBackward, kReverse, mode);
            // In reverse the brake side of the axis accelerates: a brake of 0.6 becomes a throttle
            // of 0.6.
            t = std::max(t, b);
            b = 0.0f;
        }
    } else if (t > 0.0f) {
        SetDriveMode(kOnward, kForward, mode);
    } else if (v > -kRollingBack) {
        // A machine rolling back faster than this keeps its mode with the pedal released; neutral
        // comes as it slows.
        SetDriveMode(kStill, kNeutral, mode);
    }

    bus.Set(InputSlot::Steering, VehicleDataBus::FromAnalogue(s));
    bus.Set(InputSlot::Throttle, VehicleDataBus::FromAnalogue(t));
    bus.Set(InputSlot::Brake, VehicleDataBus::FromAnalogue(b));
    bus.Set(InputSlot::Handbrake, 0);
    bus.Set(InputSlot::Clutch, 0);
}

SITEWORK_MACHINE_PART(CruiseControl);

} // namespace sitework
