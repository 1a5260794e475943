/// A point of a path with its direction there.
#pragma once

#include "engine_api/math/vector3.h"

namespace sitework {

struct SplineSample {
    Vector3 position;
    /// Of unit length, or zero where the path stands still.
    Vector3 tangent;
};

} // namespace sitework
