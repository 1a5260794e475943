// Holds a set speed for a vehicle driven from the keyboard: once the vehicle drives in gear above 20 km/h with the
// engine running and neither brake nor clutch pressed, it adds throttle through the standard input in proportion to how
// far the speed is below the target.
#include "vehicle/addons/keyboard_cruise_control.h"

#include "engine_api/math/mathf.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "vehicle/controllers/speed_control_settings.h"
#include "vehicle/controllers/vehicle_standard_input.h"
#include "vehicle/core/vehicle_controller.h"

namespace sitework {

void KeyboardCruiseControl::DescribeFields(FieldTable<KeyboardCruiseControl>& fields) {
    fields.Inherit<VehicleAddOn>();
    fields.Add("targetSpeed", &KeyboardCruiseControl::targetSpeed);
    fields.Add("gain", &KeyboardCruiseControl::gain);
}

float KeyboardCruiseControl::ThrottleFor(const VehicleDataBus& bus) const {
    const float speed = VehicleDataBus::ToPhysical(bus.Get(StateSlot::Speed));
    const bool engaged =
        speed > kEngageSpeed && SpeedControlSettings::MayHoldSpeed(bus) && bus.Get(StateSlot::Shifting) == 0;
    return engaged ? Mathf::Clamp01((targetSpeed - speed) * gain) : 0.0f;
}

void KeyboardCruiseControl::Start() {
    input = GetComponent<VehicleStandardInput>();
    if (!input) {
        Log::Warning(GetGameObject(), "the cruise control needs a standard input beside it: it stays off");
        SetEnabled(false);
    }
}

void KeyboardCruiseControl::FixedUpdate() {
    if (!vehicle || !input) {
        return;
    }
    // Written every step, so that a stale offset never outlives the conditions.
    input->throttleOffset = ThrottleFor(vehicle->dataBus);
}

SITEWORK_COMPONENT(KeyboardCruiseControl);

} // namespace sitework
