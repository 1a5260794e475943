/// One point of a tyre trail: where it lies, its two edge points and how opaque it is.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/vector3.h"
#include "engine_api/math/vector4.h"

namespace sitework {

struct TrailSegment {
    /// Lifted off the surface along its normal.
    Vector3 position;
    Vector3 normal;
    /// The unit direction across the trail; w is 1.
    Vector4 side;
    Vector3 leftPoint;
    Vector3 rightPoint;
    float alpha = 0;
    /// The number of the segment that this one continues; -1 starts a strip.
    int previous = 0;
    Color32 color{255, 255, 255, 255};
};

} // namespace sitework
