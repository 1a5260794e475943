/// What the player's camera gestures bring: a motion (drag or pinch) in normalized screen units, or a point in
/// pixels.
#pragma once

#include "engine_api/math/vector2.h"

namespace sitework {

struct GestureMotion {
    /// The change of the normalized screen position; a pinch puts its change of scale in `x`.
    Vector2 delta;
    /// The normalized screen position.
    Vector2 position;
};

struct GesturePoint {
    /// Screen pixels from the bottom left.
    Vector2 position;
};

} // namespace sitework
