/// The attribute locations that every shader declares in include/common.glsl.
#pragma once

#include "engine_api/math/vector4.h"

namespace sitework::engine {

struct VertexLayout {
    static constexpr int kPosition = 0;
    static constexpr int kNormal = 1;
    static constexpr int kTangent = 2;
    static constexpr int kColor = 3;
    static constexpr int kUv0 = 4;
    static constexpr int kUvChannels = 4;
    /// The three rows of the object's matrix, then the instance vector: four vectors for each copy drawn.
    static constexpr int kModelRows = 8;
    static constexpr int kInstanceVector = 11;
};

/// What one copy of a mesh gets from the instance stream.
struct InstanceData {
    Vector4 modelX;
    Vector4 modelY;
    Vector4 modelZ;
    Vector4 instance;
};

} // namespace sitework::engine
