// Couples the suspension springs of one axle of a drivetrain vehicle: the more one side is compressed than the other,
// the softer its spring and the harder the other's, which keeps the body level in a corner.
#include "vehicle/addons/anti_roll_bar.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "machines/core/i_machine_vehicle.h"
#include "machines/core/machine.h"
#include "vehicle/controllers/drivetrain_vehicle.h"
#include "vehicle/core/vehicle_wheel_collider.h"

#include <algorithm>

namespace sitework {

void AntiRollBar::DescribeFields(FieldTable<AntiRollBar>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("axle", &AntiRollBar::axle);
    fields.Add("stiffness", &AntiRollBar::stiffness);
}

void AntiRollBar::OnInitialize() {
    working = false;
    if (const Ref<IMachineVehicle> machineVehicle = GetMachine().GetVehicle()) {
        vehicle = dynamic_cast<DrivetrainVehicle*>(&machineVehicle->VehiclePart());
    }
    if (!vehicle || axle < 0 || axle >= static_cast<int>(vehicle->axles.size())) {
        Log::Error(*this, "{}: the anti-roll bar names axle {}, which the vehicle does not have",
                   GetGameObject().Name(), axle);
        return;
    }
    left = {vehicle->GetWheelIndex(axle, 0), 0.0f};
    right = {vehicle->GetWheelIndex(axle, 1), 0.0f};
    working = true;
}

bool AntiRollBar::TakeBaseSprings() {
    // The vehicle fills its wheel states when it starts, after the machine's parts were set up.
    if (!vehicle->IsInitialised() || right.wheel >= vehicle->GetWheelCount()) {
        return false;
    }
    left.baseSpringRate = Collider(left).springRate;
    right.baseSpringRate = Collider(right).springRate;
    hasBase = true;
    return true;
}

WheelState& AntiRollBar::State(const Side& side) const {
    return vehicle->GetWheelStates()[static_cast<std::size_t>(side.wheel)];
}

VehicleWheelCollider& AntiRollBar::Collider(const Side& side) const {
    return *State(side).wheelCollider;
}

void AntiRollBar::OnMachineFixedUpdate() {
    if (!working || !vehicle || (!hasBase && !TakeBaseSprings())) {
        return;
    }
    const float c = stiffness * (State(right).compressionRatio - State(left).compressionRatio);
    Collider(left).SetSpringRate(std::max(left.baseSpringRate - c, 1.0f));
    Collider(right).SetSpringRate(std::max(right.baseSpringRate + c, 1.0f));
}

void AntiRollBar::RestoreSprings() {
    if (!working || !vehicle || !hasBase) {
        return;
    }
    Collider(left).SetSpringRate(left.baseSpringRate);
    Collider(right).SetSpringRate(right.baseSpringRate);
}

void AntiRollBar::OnDisable() {
    RestoreSprings();
    MachineComponent::OnDisable();
}

void AntiRollBar::OnDestroy() {
    RestoreSprings();
    MachineComponent::OnDestroy();
}

SITEWORK_MACHINE_PART(AntiRollBar);

} // namespace sitework
