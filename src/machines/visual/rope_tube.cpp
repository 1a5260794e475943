// The geometry of a thin straight tube between two world points, as a rope or a cable is drawn: pairs of vertices, one
// at each end, step round the cross-section three times, and each group of three pairs gets two triangles, so that with
// a side count that is not a multiple of 3 every side of the tube is closed once.
#include "machines/visual/rope_tube.h"

#include "engine_api/math/mathf.h"

#include <cmath>

namespace sitework {

void RopeTube::Fill(std::span<Vector3> vertices, std::span<Vector2> uvs, std::span<int> triangles, int base, int sides,
                    float radius, const Vector3& start, const Vector3& end) {
    if (sides < 1) {
        return;
    }
    const int count = VertexCount(sides);
    const auto k = static_cast<float>(sides);
    for (int i = 0; i < count; i += 2) {
        const int b = base + i;
        // Consecutive pairs lie a side apart; the offset of a whole tube is three full turns, so `b` and `i` give
        // the same angle.
        const float angle = static_cast<float>(b) * 0.5f / k * Mathf::kPi * 2.0f;
        const Vector3 offset{std::cos(angle) * radius, 0.0f, std::sin(angle) * radius};
        vertices[b] = start + offset;
        vertices[b + 1] = end + offset;
        const float u = static_cast<float>(b) / k;
        uvs[b] = {u, 1.0f};
        uvs[b + 1] = {u, 0.0f};
    }
    for (int m = 0; m < count; m += 6) {
        const int t = base + m;
        triangles[t] = t + 2;
        triangles[t + 1] = t + 1;
        triangles[t + 2] = t;
        triangles[t + 3] = t + 4;
        triangles[t + 4] = t + 5;
        triangles[t + 5] = t + 3;
    }
}

} // namespace sitework
