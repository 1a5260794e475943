/// A tween of one number, interpolated without clamping.
#pragma once

#include "foundation/math/value_tween.h"

namespace sitework {

class FloatTween : public ValueTween<float> {
public:
    FloatTween() : ValueTween(&Interpolate) {}
    /// Not clamped.
    static float Interpolate(const float& from, const float& to, float t) { return from + (to - from) * t; }
};

} // namespace sitework
