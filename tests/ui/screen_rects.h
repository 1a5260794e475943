/// Rectangles on the screen, as the layout tests compare them.
#pragma once

#include "engine_api/math/vector3.h"

#include <array>

namespace sitework::test {

/// A rectangle on the screen as `RectTransform::WorldCorners` gives it: the lower left corner first, the upper right
/// third.
using Corners = std::array<Vector3, 4>;

/// Whether two rectangles on the screen cover each other; touching is not covering.
inline bool Overlap(const Corners& a, const Corners& b) {
    return a[0].x < b[2].x && b[0].x < a[2].x && a[0].y < b[2].y && b[0].y < a[2].y;
}

} // namespace sitework::test
