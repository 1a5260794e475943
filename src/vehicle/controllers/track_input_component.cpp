// Drives a simple tracked vehicle from the engine's throttle and steering axes: each axis counts as -1, 0 or +1 past
// its dead zone, and the pair picks the two side commands (a turn stops the inner side, or counter-runs it at a stand).
#include "vehicle/controllers/track_input_component.h"

#include "engine_api/input/input.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "vehicle/controllers/simple_track_vehicle.h"

#include <cmath>

namespace sitework {

int TrackInputComponent::Quantise(float value, float deadZone) {
    if (std::fabs(value) < deadZone) {
        return 0;
    }
    return value > 0.0f ? 1 : -1;
}

std::pair<int, int> TrackInputComponent::SideCommands(int throttle, int steering) {
    if (throttle == 0) {
        return {steering, -steering};
    }
    // Turning while driving stops the inner side.
    return {steering < 0 ? 0 : throttle, steering > 0 ? 0 : throttle};
}

void TrackInputComponent::DescribeFields(FieldTable<TrackInputComponent>& fields) {
    fields.Add("target", &TrackInputComponent::target);
    fields.Add("deadZone", &TrackInputComponent::deadZone);
}

void TrackInputComponent::Start() {
    vehicle = target ? target->GetComponent<SimpleTrackVehicle>() : Ref<SimpleTrackVehicle>();
    if (!vehicle) {
        Log::Warning(*this, "{}: the track input has no tracked vehicle to drive", GetGameObject().Name());
    }
}

void TrackInputComponent::Update() {
    if (!vehicle) {
        return;
    }
    const auto [left, right] = SideCommands(Quantise(Input::GetAxis(kThrottleAxis), deadZone),
                                            Quantise(Input::GetAxis(kSteeringAxis), deadZone));
    vehicle->leftCommand = left;
    vehicle->rightCommand = right;
}

SITEWORK_COMPONENT(TrackInputComponent);

} // namespace sitework
