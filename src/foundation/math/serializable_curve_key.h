/// One key of a `SerializableCurve`: a time with a vector value and its in and out slopes.
#pragma once

#include "engine_api/math/vector3.h"

namespace sitework {

struct SerializableCurveKey {
    float time = 0.0f;
    Vector3 value;
    Vector3 inTangent;
    Vector3 outTangent;
};

} // namespace sitework
