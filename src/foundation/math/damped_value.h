/// A value that follows its target with the engine's critically damped spring, remembering its velocity between
/// frames. It stands still while the game is paused (time scale 0) and does no work at rest.
///
/// The spring policy gives the at-rest test and one step: floats and angles compare exactly, vectors by the
/// engine's vector equality; the 2-D and 4-D vectors are damped per component, the 3-D vector as a whole, so that
/// its speed limit applies to its length.
#pragma once

#include "engine_api/math/vector4.h"
#include "engine_api/time/time.h"
#include "foundation/math/damping_settings.h"

namespace sitework {

template <class V, class Spring>
class DampedValue {
public:
    constexpr DampedValue() = default;
    constexpr explicit DampedValue(V value) : current(value), target(value) {}

    constexpr V Current() const { return current; }
    /// Also stops the value: its velocity becomes zero.
    constexpr void SetCurrent(V value) {
        current = value;
        velocity = V{};
    }
    constexpr V Target() const { return target; }
    /// The velocity is kept, so a moving value turns smoothly towards the new target.
    constexpr void SetTarget(V value) { target = value; }
    /// Current and target at `value`, at rest.
    constexpr void Reset(V value) {
        SetCurrent(value);
        target = value;
    }
    constexpr V Velocity() const { return velocity; }

    /// One frame's step; gives the new current value.
    V Update(const DampingSettings& settings) {
        if (Spring::AtRest(current, target) || Mathf::Approximately(Time::TimeScale(), 0.0f)) {
            return current;
        }
        switch (settings.mode) {
        case DampingMode::SmoothTimeOnly:
            current = Spring::Step(current, target, velocity, settings.smoothTime, Mathf::kInfinity, Time::DeltaTime());
            break;
        case DampingMode::WithMaxSpeed:
            current =
                Spring::Step(current, target, velocity, settings.smoothTime, settings.maxSpeed, Time::DeltaTime());
            break;
        case DampingMode::WithMaxSpeedScaled:
            current = Spring::Step(current, target, velocity, settings.smoothTime, settings.maxSpeed,
                                   Time::DeltaTime() * settings.timeFactor);
            break;
        }
        return current;
    }

private:
    V velocity{};
    V current{};
    V target{};
};

namespace damping {

struct FloatSpring {
    static constexpr bool AtRest(float current, float target) { return current == target; }
    static float Step(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
        return Mathf::SmoothDamp(current, target, velocity, smoothTime, maxSpeed, dt);
    }
};

/// Degrees, the short way round; the value is not wrapped and may leave 0..360.
struct AngleSpring {
    static constexpr bool AtRest(float current, float target) { return current == target; }
    static float Step(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
        return Mathf::SmoothDampAngle(current, target, velocity, smoothTime, maxSpeed, dt);
    }
};

/// Each component with its own velocity.
template <class V, int Components>
struct PerComponentSpring {
    static constexpr bool AtRest(const V& current, const V& target) { return current == target; }
    static V Step(V current, const V& target, V& velocity, float smoothTime, float maxSpeed, float dt) {
        for (int i = 0; i < Components; ++i) {
            current[i] = Mathf::SmoothDamp(current[i], target[i], velocity[i], smoothTime, maxSpeed, dt);
        }
        return current;
    }
};

struct WholeVector3Spring {
    static constexpr bool AtRest(const Vector3& current, const Vector3& target) { return current == target; }
    static Vector3 Step(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                        float maxSpeed, float dt) {
        return Vector3::SmoothDamp(current, target, velocity, smoothTime, maxSpeed, dt);
    }
};

} // namespace damping

using DampedFloat = DampedValue<float, damping::FloatSpring>;
using DampedVector2 = DampedValue<Vector2, damping::PerComponentSpring<Vector2, 2>>;
using DampedVector3 = DampedValue<Vector3, damping::WholeVector3Spring>;
using SmoothDampVector4 = DampedValue<Vector4, damping::PerComponentSpring<Vector4, 4>>;
/// An angle in degrees.
using SmoothedAngle = DampedValue<float, damping::AngleSpring>;

} // namespace sitework
