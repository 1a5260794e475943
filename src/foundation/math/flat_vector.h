/// Distances in the ground plane (y set to 0) and the relative float comparison that goes with them.
#pragma once

#include "engine_api/math/vector3.h"

#include <span>
#include <vector>

namespace sitework::FlatVector {

// The two tests that the per-frame range checks make are defined here, so that they cost no call.
inline float SqrDistanceXZ(const Vector3& a, const Vector3& b) {
    return (Vector3{a.x, 0.0f, a.z} - Vector3{b.x, 0.0f, b.z}).SqrMagnitude();
}
float DistanceXZ(const Vector3& a, const Vector3& b);
/// Strictly within: a squared distance of exactly range² is outside.
inline bool IsWithin(float sqrDistance, float range) {
    return sqrDistance < range * range;
}
/// The indices, ascending, of the points that lie on the x/z bounding rectangle of all of them.
std::vector<int> BoundaryVertexIndices(std::span<const Vector3> points);
/// Relative to the size of the numbers; against zero, relative to the smallest float.
bool NearlyEqual(float a, float b, float epsilon);

} // namespace sitework::FlatVector
