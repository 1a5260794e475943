/// A 2-D value that moves from one value to another over a time, for moving and resizing widgets.
#pragma once

#include "engine_api/math/vector2.h"
#include "foundation/math/transition.h"

namespace sitework {

namespace blend {

/// Straight, or eased in and out per component by 3p^2 - 2p^3.
struct TimedVector2Blend {
    static Vector2 Apply(const Vector2& from, const Vector2& to, float p, bool smooth) {
        if (!smooth) {
            return {from.x + (to.x - from.x) * p, from.y + (to.y - from.y) * p};
        }
        const float s = 3 * p * p - 2 * p * p * p;
        return {from.x * (1 - s) + to.x * s, from.y * (1 - s) + to.y * s};
    }
};

} // namespace blend

/// `Retarget` goes on from where the value is, so a new target in mid-flight makes no jump.
using TimedVector2 = Transition<Vector2, blend::TimedVector2Blend>;

} // namespace sitework
