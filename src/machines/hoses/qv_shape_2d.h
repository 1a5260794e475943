/// A 2-D outline in the x-y plane that a tube sweeps along its path: points, their normals, a texture u for each,
/// and the edges as pairs of point indices. The sweep makes two triangles for each edge and ring step.
#pragma once

#include "engine_api/math/vector3.h"

#include <vector>

namespace sitework {

template <class T>
class FieldTable;

struct QvShape2d {
    std::vector<Vector3> vertices;
    /// One for each vertex, as long as the radius: not normalised.
    std::vector<Vector3> normals;
    std::vector<float> uCoordinates;
    /// Taken in pairs: the two vertices of one edge.
    std::vector<int> lines;

    /// A closed ring of `count` points (at least 2) of radius `radius`, neighbouring edges sharing their points.
    static QvShape2d CreateSmoothRing(int count, float radius);
    /// A closed ring whose every edge has two points of its own, both with the normal of its first, for flat shading.
    static QvShape2d CreateHardRing(int count, float radius);

    static void DescribeFields(FieldTable<QvShape2d>& fields);
};

} // namespace sitework
