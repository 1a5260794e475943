/// A tween of a point in space.
#pragma once

#include "engine_api/math/vector3.h"
#include "foundation/math/value_tween.h"

namespace sitework {

class Vector3Tween : public ValueTween<Vector3> {
public:
    Vector3Tween()
        : ValueTween([](const Vector3& from, const Vector3& to, float t) { return Vector3::Lerp(from, to, t); }) {}
};

} // namespace sitework
