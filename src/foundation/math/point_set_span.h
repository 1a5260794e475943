/// What `VectorMath::AnalyzePointSet` finds in a list of points: its bounds, its dimension and the points that span it.
#pragma once

#include "engine_api/math/vector3.h"

#include <array>

namespace sitework {

struct PointSetSpan {
    /// 0 all within the tolerance of one point, 1 on a line, 2 in a plane, 3 spanning space.
    int dimension = 0;
    float minX = 0.0f;
    float minY = 0.0f;
    float minZ = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    float maxZ = 0.0f;
    /// The largest side of the bounds.
    float extent = 0.0f;
    /// The first spanning point.
    Vector3 origin;
    std::array<Vector3, 3> axes{};
    /// List indices of the spanning points: a tetrahedron, triangle, segment or point of the set.
    std::array<int, 4> indices{};
    /// For dimension 3: whether the fourth point lies on the positive side of the plane of the first three.
    bool positiveSide = false;
};

} // namespace sitework
