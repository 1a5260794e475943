/// Retunes the suspension springs of chosen axles to the load they carry, so that a loaded truck sits as deep on its
/// springs as an empty one: the wheels' loads are averaged over a while, and each spring moves step by step toward the
/// rate that would hold that load at the wanted compression.
#pragma once

#include "engine_api/objects/behaviour.h"

#include <cstdint>
#include <vector>

namespace sitework {

class GameObject;
class VehicleController;
class VehicleWheelCollider;
struct WheelState;

class SuspensionLoadAdapter final : public Behaviour {
public:
    static void DescribeFields(FieldTable<SuspensionLoadAdapter>& fields);

    /// Where the vehicle is looked up; unset, this object.
    Ref<GameObject> vehicle;
    /// Axles whose two wheels are adapted.
    std::vector<std::int32_t> axles;
    /// Metres of suspension travel, and the share of it the springs should be compressed by.
    float travel = 0.25f;
    float targetCompression = 0.5f;
    /// The share of its rate by which a spring may change in a second.
    float adaptRate = 1;
    bool adaptWithEngineOff = false;
    /// N/m.
    float minSpringRate = 40000;
    float maxSpringRate = 200000;
    /// Seconds between adaptations while the vehicle stands, and while it moves.
    float standingInterval = 1;
    float movingInterval = 60;

    /// Adapts at once, when a second has passed since the last time.
    void AdaptNow();
    /// One physics step of `deltaTime` at the fixed time `now`.
    void Step(float now, float deltaTime);

    struct WheelEntry {
        WheelState* state = nullptr;
        Ref<VehicleWheelCollider> collider;
        /// The wheel's share of the listed wheels' springs at the start.
        float share = 0;
        float targetRate = 0;
        float initialRate = 0;
    };
    const std::vector<WheelEntry>& GetEntries() const { return entries; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    bool ListSprings();
    bool EngineHolds(float now);
    void Adapt(float now);

    Ref<VehicleController> controller;
    float loadSum = 0;
    std::int32_t sampleCount = 0;
    float lastAdaptation = 0;
    std::vector<WheelEntry> entries;
    bool listed = false;
};

} // namespace sitework
