/// A tween of a point or size of the plane.
#pragma once

#include "engine_api/math/vector2.h"
#include "foundation/math/value_tween.h"

namespace sitework {

class Vector2Tween : public ValueTween<Vector2> {
public:
    Vector2Tween()
        : ValueTween([](const Vector2& from, const Vector2& to, float t) { return Vector2::Lerp(from, to, t); }) {}
};

} // namespace sitework
