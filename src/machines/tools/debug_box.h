/// A wire box of debug lines, which the ground tools draw to show where they work in a frame.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/vector3.h"

namespace sitework {

/// Twelve lines round the box of `extents` (half sizes) about `center`: the top face, the bottom face, the verticals.
void DrawDebugBox(const Vector3& center, const Vector3& extents, const Color& color);

} // namespace sitework
