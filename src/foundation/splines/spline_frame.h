/// A point of a path with its Frenet frame: the direction, the way it bends and the third axis of the two.
#pragma once

#include "engine_api/math/vector3.h"

namespace sitework {

struct SplineFrame {
    Vector3 position;
    Vector3 tangent;
    /// Towards the inside of the bend; zero on a straight stretch, and the binormal with it.
    Vector3 normal;
    Vector3 binormal;
};

} // namespace sitework
