/// Turns one steering input (-1 to 1) into the steer angle of every steered wheel of a many-axled vehicle: plain
/// wheels follow it, fixed-share wheels (counter-steering rear axles) follow a part of it, and in geometric mode the
/// angles share one turning centre. Angles are written into each wheel's state.
#pragma once

#include "vehicle/controllers/steering_settings.h"

#include <memory>
#include <vector>

namespace sitework {

struct WheelState;

enum class SteerMode : int {
    None = 0,
    Plain = 1,     ///< factor 1
    Fixed = 2,     ///< the registered factor
    Automatic = 3, ///< factor from the distance to the factor reference
};

struct SteeredWheel {
    WheelState* wheel = nullptr;
    /// Vehicle-frame position of the wheel.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    SteerMode steerMode = SteerMode::Plain;
    float factor = 1.0f;
};

class SteeringGeometry {
public:
    /// The applied input; clamped to -1..1 by `Update`.
    float steerInput = 0.0f;
    std::shared_ptr<SteeringSettings> settings = std::make_shared<SteeringSettings>();
    std::vector<SteeredWheel> entries;

    /// Mode None registers nothing. The state must outlive the geometry.
    void AddWheel(WheelState& wheel, SteerMode mode, float x, float y, float z, float factor);
    void AddPlainWheel(WheelState& wheel, float x, float y, float z) {
        AddWheel(wheel, SteerMode::Plain, x, y, z, 1.0f);
    }
    void RecomputeFactors();
    void Update();

    /// The wheel's steer angle with the toe angle: added on the left (x < 0), taken on the right.
    static void ApplyAngle(const SteeringSettings& settings, SteeredWheel& entry, float angle);
};

} // namespace sitework
