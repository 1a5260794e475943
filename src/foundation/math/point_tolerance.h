/// Whether two points lie within a tolerance of each other, per axis; all bounds are inclusive.
#pragma once

#include "engine_api/math/vector3.h"

namespace sitework::PointTolerance {

constexpr bool NearlyEqual(const Vector3& p, const Vector3& q, float t) {
    return Mathf::Abs(p.x - q.x) <= t && Mathf::Abs(p.y - q.y) <= t && Mathf::Abs(p.z - q.z) <= t;
}

/// y plays no part.
constexpr bool NearlyEqualHorizontal(const Vector3& p, const Vector3& q, float t) {
    return Mathf::Abs(p.x - q.x) <= t && Mathf::Abs(p.z - q.z) <= t;
}

/// Near in the ground plane and not below q by more than t; p may be any height above.
constexpr bool NearlyAtOrAbove(const Vector3& p, const Vector3& q, float t) {
    return Mathf::Abs(p.x - q.x) <= t && Mathf::Abs(p.z - q.z) <= t && p.y >= q.y - t;
}

} // namespace sitework::PointTolerance
