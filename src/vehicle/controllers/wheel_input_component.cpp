// Drives a simple wheeled vehicle from the engine's throttle and steering axes; with a Control key held the throttle
// axis drives backwards instead of braking.
#include "vehicle/controllers/wheel_input_component.h"

#include "engine_api/input/input.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "vehicle/controllers/simple_wheel_vehicle.h"
#include "vehicle/controllers/track_input_component.h"

#include <algorithm>

namespace sitework {

void WheelInputComponent::DescribeFields(FieldTable<WheelInputComponent>& fields) {
    fields.Add("target", &WheelInputComponent::target);
}

// Looks the vehicle up once, so a `target` set afterwards has no effect. Without a vehicle it
// warns here and `Update` then does nothing.
void WheelInputComponent::Start() {
    vehicle = target ? target->GetComponent<SimpleWheelVehicle>() : Ref<SimpleWheelVehicle>();
    if (!vehicle) {
        Log::Warning(*this, "{}: the wheel input has no wheeled vehicle to drive", GetGameObject().Name());
    }
}

void WheelInputComponent::Update() {
    if (!vehicle) {
        return;
    }
    vehicle->steering = std::clamp(Input::GetAxis(TrackInputComponent::kSteeringAxis), -1.0f, 1.0f);
    const float a = Input::GetAxis(TrackInputComponent::kThrottleAxis);
    if (Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl)) {
        // Pulling the axis to -0.6 gives throttle -0.6; pushing it forwards gives 0, so Control
        // never drives ahead.
        vehicle->throttle = -std::clamp(-a, 0.0f, 1.0f);
        // Releases a brake left over from a frame without Control, which would otherwise hold
        // against the reversing.
        vehicle->brake = 0.0f;
    } else {
        // The axis splits by sign: -0.6 gives throttle 0 and brake 0.6, so the two never act
        // together.
        vehicle->throttle = std::clamp(a, 0.0f, 1.0f);
        vehicle->brake = std::clamp(-a, 0.0f, 1.0f);
    }
}

SITEWORK_COMPONENT(WheelInputComponent);

} // namespace sitework
