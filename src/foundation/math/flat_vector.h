/// Distances in the ground plane (y set to 0) and the relative float comparison that goes with them.
#pragma once

#include "engine_api/math/vector3.h"

#include <span>
#include <vector>

namespace sitework::FlatVector {

float SqrDistanceXZ(const Vector3& a, const Vector3& b);
float DistanceXZ(const Vector3& a, const Vector3& b);
/// Strictly within: a squared distance of exactly range² is outside.
bool IsWithin(float sqrDistance, float range);
/// The indices, ascending, of the points that lie on the x/z bounding rectangle of all of them.
std::vector<int> BoundaryVertexIndices(std::span<const Vector3> points);
/// Relative to the size of the numbers; against zero, relative to the smallest float.
bool NearlyEqual(float a, float b, float epsilon);

} // namespace sitework::FlatVector
