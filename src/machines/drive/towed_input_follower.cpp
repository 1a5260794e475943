// Steers and brakes a towed wheeled machine from its towing vehicle: steering from the angle between the two, or a
// scaled copy of the towing vehicle's steering, and scaled copies of its throttle, brake and handbrake, all written
// into the towed machine's own vehicle inputs.
#include "machines/drive/towed_input_follower.h"

#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "machines/core/i_machine_vehicle.h"
#include "machines/core/machine.h"
#include "machines/core/machine_kind.h"
#include "vehicle/core/vehicle_controller.h"

#include <cmath>

namespace sitework {

namespace {
/// km/h the towing machine must make before the angle steers.
constexpr float kSteeringSpeed = 1.0f;

std::int32_t Scaled(float factor, std::int32_t value) {
    return static_cast<std::int32_t>(factor * static_cast<float>(value));
}
} // namespace

void TowedInputFollower::DescribeFields(FieldTable<TowedInputFollower>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("steerByAngle", &TowedInputFollower::steerByAngle);
    fields.Add("angleDeadZone", &TowedInputFollower::angleDeadZone);
    fields.Add("copySteering", &TowedInputFollower::copySteering);
    fields.Add("steeringFactor", &TowedInputFollower::steeringFactor);
    fields.Add("copyInput1", &TowedInputFollower::copyInput1);
    fields.Add("copyInput2", &TowedInputFollower::copyInput2);
    fields.Add("copyInput3", &TowedInputFollower::copyInput3);
    fields.Add("input1Factor", &TowedInputFollower::input1Factor);
    fields.Add("input2Factor", &TowedInputFollower::input2Factor);
    fields.Add("input3Factor", &TowedInputFollower::input3Factor);
    fields.Add("vehicle", &TowedInputFollower::vehicle);
}

void TowedInputFollower::CheckSetup() {
    if (GetMachine().machineKind == MachineKind::Tracked) {
        Log::Error(GetGameObject(), "{}: a tracked machine is not towed on wheels", GetGameObject().Name());
        return;
    }
    if (!vehicle) {
        Log::Warning(GetGameObject(), "{}: the towed input names no vehicle; it takes the one on its own object",
                     GetGameObject().Name());
        vehicle = GetComponent<VehicleController>();
    }
}

void TowedInputFollower::OnMachineStateChanged(int /*oldState*/, int /*newState*/) {
    // The machine is switched on when it is hitched to its host; that is when the towing vehicle is found.
    if (GetMachine().IsAttachedToHost()) {
        LinkTowingVehicle(kLinkMode);
    }
}

void TowedInputFollower::LinkTowingVehicle(int mode) {
    if (mode != kLinkMode) {
        return;
    }
    Machine& machine = GetMachine();
    if (!machine.IsAttachedToHost()) {
        Log::Warning(GetGameObject(), "{}: frame {}: not hanging on a host, so nothing tows it", GetGameObject().Name(),
                     Time::FrameCount());
        return;
    }
    const Ref<Machine> host = machine.GetHost();
    if (!host || host->GetControlKind() != Machine::kDrivenVehicle || host->machineKind == MachineKind::Tracked) {
        return;
    }
    if (const Ref<IMachineVehicle> hostVehicle = host->GetVehicle()) {
        towingVehicle = dynamic_cast<VehicleController*>(&hostVehicle->VehiclePart());
    }
}

void TowedInputFollower::FeedInputs() {
    // Without a towing vehicle there is nothing to follow.
    if (!vehicle || !towingVehicle) {
        return;
    }
    VehicleDataBus& own = vehicle->dataBus;
    const VehicleDataBus& towing = towingVehicle->dataBus;
    if (steerByAngle) {
        const Ref<Machine> host = GetMachine().GetHost();
        if (host && host->GetSpeedKmh() > kSteeringSpeed) {
            const Transform& towingBody = towingVehicle->GetBodyTransform();
            angle = Vector3::SignedAngle(vehicle->GetBodyTransform().Forward(), towingBody.Forward(), towingBody.Up());
            if (std::fabs(angle) < angleDeadZone) {
                angle = 0.0f;
            }
            const float t = GetMachine().GetMaxSpeed();
            steering = Mathf::Lerp(-1.0f, 1.0f, Mathf::InverseLerp(t, -t, angle));
        }
        own.Set(InputSlot::Steering, VehicleDataBus::FromAnalogue(steering));
    } else if (copySteering) {
        own.Set(InputSlot::Steering, Scaled(steeringFactor, towing.Get(InputSlot::Steering)));
    }
    if (copyInput1) {
        own.Set(InputSlot::Throttle, Scaled(input1Factor, towing.Get(InputSlot::Throttle)));
    }
    if (copyInput2) {
        own.Set(InputSlot::Brake, Scaled(input2Factor, towing.Get(InputSlot::Brake)));
    }
    if (copyInput3) {
        own.Set(InputSlot::Handbrake, Scaled(input3Factor, towing.Get(InputSlot::Handbrake)));
    }
}

SITEWORK_MACHINE_PART(TowedInputFollower);

} // namespace sitework
