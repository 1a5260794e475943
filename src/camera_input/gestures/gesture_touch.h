/// One touch as the gestures see it: a finger or the mouse that the input source let through.
#pragma once

#include "engine_api/math/vector2.h"

namespace sitework {

struct GestureTouch {
    int id = 0;
    /// Screen pixels from the bottom left corner.
    Vector2 position;
    Vector2 previousPosition;
};

} // namespace sitework
