/// A half-line.
#pragma once

#include "engine_api/math/vector3.h"

namespace sitework {

struct Ray {
    Vector3 origin;
    /// Of unit length, so that distances along the ray are metres.
    Vector3 direction = Vector3::Forward();

    constexpr Ray() = default;
    Ray(Vector3 origin, Vector3 direction) : origin(origin), direction(direction.Normalized()) {}

    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace sitework
