/// The even-odd test of a point against a polygon in the plane, shared by the ground, cargo and traffic code.
#pragma once

#include "engine_api/math/vector2.h"

#include <span>

namespace sitework {

/// Whether (x, y) lies inside the implicitly closed polygon. A ray runs from the point towards +x: the lower end of
/// each edge counts and the upper one does not, so a point on a left or bottom edge is inside and one on a right or
/// top edge outside. Fewer than two vertices contain nothing.
bool PolygonContainsPoint(std::span<const Vector2> polygon, float x, float y);

} // namespace sitework
