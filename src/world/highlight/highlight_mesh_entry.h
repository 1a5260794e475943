/// One mesh of the stage preview: drawn at a transform's pose as it is now, or else at a fixed matrix.
#pragma once

#include "engine_api/math/matrix4x4.h"
#include "engine_api/objects/ref.h"

#include <cstdint>
#include <memory>

namespace sitework {

class Mesh;
class Transform;

struct HighlightMeshEntry {
    std::int32_t key = 0;
    std::shared_ptr<const Mesh> mesh;
    /// Read only without a transform; all zero otherwise.
    Matrix4x4 matrix = Matrix4x4::Zero();
    Ref<Transform> transform;
    bool hasTransform = false;
};

} // namespace sitework
