// The even-odd test of a point against a polygon in the plane, shared by the ground, cargo and traffic code.
#include "foundation/math/polygon_contains_point.h"

namespace sitework {

bool PolygonContainsPoint(std::span<const Vector2> polygon, float x, float y) {
    bool inside = false;
    std::size_t j = polygon.size() - 1;
    for (std::size_t i = 0; i < polygon.size(); j = i++) {
        const Vector2 a = polygon[i];
        const Vector2 b = polygon[j];
        if ((a.y <= y && y < b.y) || (b.y <= y && y < a.y)) {
            const float crossing = (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x;
            if (x < crossing) {
                inside = !inside;
            }
        }
    }
    return inside;
}

} // namespace sitework
