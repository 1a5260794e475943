/// The maths that place and fade a light halo on the screen, from the light's viewport point (x and y 0 to 1 across
/// the screen, z its depth). Free of any scene, so each rule is checked on its own.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/vector3.h"

#include <array>

namespace sitework::HaloGeometry {

/// The least cosine between the light's facing and the view at which a halo of `maxAngle` degrees still shows:
/// 1 at 0 degrees, 0.5 at 90, 0 at 180, -1 at 360.
float AngleThreshold(float maxAngle);

/// Inside the screen widened by `margin` viewport units on every side, and in front of the camera.
bool IsOnScreen(const Vector3& viewport, float margin);

/// 1 on the screen, falling to 0 over the margin outside it.
float BorderFade(const Vector3& viewport, float margin);

/// 1 at the screen centre, falling to 0 at `range` from it (the larger axis counts); 0 outside.
float CentreFactor(const Vector3& viewport, float range);

/// Where the point lies in the band along the screen edge, `range` wide and moved inward by `bias`: 0 outside the
/// band and inside its inner box, up to 1 at the band's outer edge. The halo maps it through its edge curve.
float EdgeBandPosition(const Vector3& viewport, float range, float bias);

/// The four corners of a quad of half-size (`halfWidth`, `halfHeight`) turned by `degrees` about `centre`, in the
/// order (1, 1), (1, -1), (-1, 1), (-1, -1).
std::array<Vector3, 4> QuadCorners(const Vector3& centre, float halfWidth, float halfHeight, float degrees);

/// Each channel clamped to 0..1, times 255, truncated.
Color32 ToBytes(const Color& color);

} // namespace sitework::HaloGeometry
