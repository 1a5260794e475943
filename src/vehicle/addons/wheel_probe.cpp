// Reads a vehicle's wheel states each frame, first to last, and changes nothing.
#include "vehicle/addons/wheel_probe.h"

#include "engine_api/resources/field_table.h"
#include "vehicle/core/vehicle_controller.h"

namespace sitework {

void WheelProbe::DescribeFields(FieldTable<WheelProbe>& fields) {
    fields.Inherit<VehicleAddOn>();
}

void WheelProbe::Update() {
    if (!vehicle) {
        return;
    }
    for (const WheelState& wheel : vehicle->GetWheelStates()) {
        static_cast<void>(wheel);
    }
}

SITEWORK_COMPONENT(WheelProbe);

} // namespace sitework
