/// Drives a simple tracked vehicle from the engine's throttle and steering axes: each axis counts as -1, 0 or +1
/// past its dead zone, and the pair picks the two side commands (a turn stops the inner side, or counter-runs it at a
/// stand).
#pragma once

#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/ref.h"

#include <utility>

namespace sitework {

class GameObject;
class SimpleTrackVehicle;

class TrackInputComponent final : public Behaviour {
public:
    static constexpr std::string_view kThrottleAxis = "Vertical";
    static constexpr std::string_view kSteeringAxis = "Horizontal";

    Ref<GameObject> target;
    float deadZone = 0.4f;

    /// -1, 0 or +1.
    static int Quantise(float value, float deadZone);
    /// The left and right commands for quantised throttle and steering.
    static std::pair<int, int> SideCommands(int throttle, int steering);

    static void DescribeFields(FieldTable<TrackInputComponent>& fields);

protected:
    void Start() override;
    void Update() override;

private:
    Ref<SimpleTrackVehicle> vehicle;
};

} // namespace sitework
