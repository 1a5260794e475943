/// A tween of a rotation, which turns at an even rate the shorter way.
#pragma once

#include "engine_api/math/quaternion.h"
#include "foundation/math/value_tween.h"

namespace sitework {

class QuaternionTween : public ValueTween<Quaternion> {
public:
    QuaternionTween()
        : ValueTween(
              [](const Quaternion& from, const Quaternion& to, float t) { return Quaternion::Slerp(from, to, t); }) {}
};

} // namespace sitework
