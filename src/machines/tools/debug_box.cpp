// A wire box of debug lines, which the ground tools draw to show where they work in a frame.
#include "machines/tools/debug_box.h"

#include "engine_api/rendering/debug_draw.h"

#include <array>

namespace sitework {

void DrawDebugBox(const Vector3& center, const Vector3& extents, const Color& color) {
    const float d = extents.x;
    const float e = extents.y;
    const float f = extents.z;
    // One face's corners in drawing order; the bottom face repeats them at -e.
    const std::array<Vector3, 4> top = {Vector3{-d, e, -f}, Vector3{-d, e, f}, Vector3{d, e, f}, Vector3{d, e, -f}};
    for (std::size_t i = 0; i < top.size(); ++i) {
        const Vector3 a = top[i];
        const Vector3 b = top[(i + 1) % top.size()];
        Debug::DrawLine(center + a, center + b, color);
        Debug::DrawLine(center + Vector3{a.x, -e, a.z}, center + Vector3{b.x, -e, b.z}, color);
        Debug::DrawLine(center + a, center + Vector3{a.x, -e, a.z}, color);
    }
}

} // namespace sitework
