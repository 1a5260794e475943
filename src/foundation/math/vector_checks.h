/// Quick tests on points: whether two lie close, whether a coordinate is not a number.
#pragma once

#include "engine_api/math/vector3.h"

#include <cmath>

namespace sitework::VectorChecks {

/// Strictly below the squared limit, over all three axes.
constexpr bool IsWithinSqrDistance(const Vector3& a, const Vector3& b, float sqrLimit) {
    return (a - b).SqrMagnitude() < sqrLimit;
}

inline bool HasNaN(float x, float y, float z) {
    return std::isnan(x) || std::isnan(y) || std::isnan(z);
}

} // namespace sitework::VectorChecks
