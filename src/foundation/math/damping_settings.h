/// How a damped value follows its target: the spring's time and, optionally, a speed limit and a time factor.
/// Shared by every smoother of one kind; the smoothers only read it.
#pragma once

#include <cstdint>

namespace sitework {

enum class DampingMode : std::int32_t {
    SmoothTimeOnly = 0,
    WithMaxSpeed = 1,
    /// With the speed limit, and the frame time multiplied by `timeFactor`.
    WithMaxSpeedScaled = 2,
};

struct DampingSettings {
    DampingMode mode = DampingMode::SmoothTimeOnly;
    /// Seconds, roughly, to reach the target.
    float smoothTime = 0.1f;
    /// Units (or degrees) per second.
    float maxSpeed = 1.0f;
    float timeFactor = 1.0f;
};

} // namespace sitework
