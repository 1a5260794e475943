/// The geometry of a thin straight tube between two world points, as a rope or a cable is drawn: pairs of vertices,
/// one at each end, step round the cross-section three times, and each group of three pairs gets two triangles, so
/// that with a side count that is not a multiple of 3 every side of the tube is closed once.
#pragma once

#include "engine_api/math/vector2.h"
#include "engine_api/math/vector3.h"

#include <span>

namespace sitework {

struct RopeTube {
    /// Vertices (and uvs, and triangle indices) one tube takes: six for each side.
    static constexpr int VertexCount(int sides) { return 6 * sides; }

    /// Writes one tube into the spans from `base` on, each `VertexCount(sides)` long from there. The cross-section
    /// lies in the world's horizontal plane, `radius` metres round each end.
    static void Fill(std::span<Vector3> vertices, std::span<Vector2> uvs, std::span<int> triangles, int base, int sides,
                     float radius, const Vector3& start, const Vector3& end);
};

} // namespace sitework
