/// Leaves tyre marks and raises smoke or dust under the wheels of a vehicle: each frame it looks at every wheel's
/// ground, load and slip, and feeds the marks renderer and the particle emitter of the wheel's ground material.
#pragma once

#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/subscription.h"

#include <cstdint>
#include <vector>

namespace sitework {

class GroundMarksRenderer;
class GroundParticleEmitter;
class VehicleController;
struct WheelState;

class TireEffects final : public Behaviour {
public:
    static void DescribeFields(FieldTable<TireEffects>& fields);

    /// Every strip starts afresh: the vehicle's teleport calls it, so that no mark joins the old place to the new.
    void RestartStrips();

    /// Unset, the vehicle on the same object.
    Ref<VehicleController> vehicle;
    float tireWidth = 0.2f;
    float minSlip = 1.0f;
    float maxSlip = 5.0f;
    float pressureFactor = 1.0f;
    float markInterval = 0.02f;
    float smokeLevelLow = 0.5f;
    float smokeLevelHigh = 6.0f;
    float maxSmokeLevel = 10.0f;

protected:
    void Start() override;
    void Update() override;

private:
    struct Wheel {
        Ref<GroundMarksRenderer> marks;
        std::int32_t strip = -1;
        float stripTimer = 0;
        Ref<GroundParticleEmitter> emitter;
        float lastEmission = -1;
        float smokeLevel = 0;
    };

    void Marks(const WheelState& state, Wheel& wheel, float dt);
    void Smoke(const WheelState& state, Wheel& wheel, float dt);

    std::vector<Wheel> wheels;
    Subscription teleportSubscription;
};

} // namespace sitework
