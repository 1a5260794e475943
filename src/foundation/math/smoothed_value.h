/// A value that closes a fraction of the way to its target each frame, the frame time times a rate: an approach
/// that never overshoots, and lands on the target once the fraction reaches 1. It does no work at rest.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/vector4.h"
#include "engine_api/time/time.h"

namespace sitework {

template <class V>
class SmoothedValue {
public:
    constexpr SmoothedValue() = default;
    constexpr explicit SmoothedValue(V value) : current(value), target(value) {}

    constexpr V Current() const { return current; }
    constexpr void SetCurrent(V value) { current = value; }
    constexpr V Target() const { return target; }
    constexpr void SetTarget(V value) { target = value; }

    /// One frame's step at `rate` per second; gives the new current value.
    V Update(float rate) {
        // Floats compare exactly, vectors and colours by the engine's equality.
        if (current == target) {
            return current;
        }
        const float t = Time::DeltaTime() * rate;
        if constexpr (std::is_same_v<V, float>) {
            current = Mathf::Lerp(current, target, t);
        } else {
            current = V::Lerp(current, target, t);
        }
        return current;
    }

private:
    V current{};
    V target{};
};

using SmoothedFloat = SmoothedValue<float>;
using SmoothedVector2 = SmoothedValue<Vector2>;
using SmoothedVector3 = SmoothedValue<Vector3>;
using SmoothedVector4 = SmoothedValue<Vector4>;
using SmoothedColor = SmoothedValue<Color>;

} // namespace sitework
