/// One small prop drawn on its own near the camera: a tree, a bin.
#pragma once

#include "engine_api/math/bounds.h"
#include "engine_api/math/matrix4x4.h"
#include "engine_api/math/vector4.h"

#include <cstdint>

namespace sitework {

struct InstancedPropSingle {
    std::int32_t kind = 0; ///< A single-prop kind of the settings.
    Bounds bounds;         ///< In the world.
    Matrix4x4 matrix = Matrix4x4::Identity();
    Vector4 instanceVector{1, 1, 1, 1}; ///< The shader's per-instance vector: the prop's tint.
};

} // namespace sitework
