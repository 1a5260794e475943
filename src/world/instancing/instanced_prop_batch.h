/// The instances of one prop kind that go into one draw: up to 1023 matrices and tints, reused in every frame.
#pragma once

#include "engine_api/math/matrix4x4.h"
#include "engine_api/math/vector4.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace sitework {

class CommandBuffer;
class Material;
class Mesh;

enum class PropBatchType : std::int32_t { Single = 0, Group = 1 };

struct InstancedPropBatch {
    /// The most instances of one instanced draw.
    static constexpr int kCapacity = 1023;

    std::int32_t kind = 0;
    PropBatchType batchType = PropBatchType::Single;
    std::shared_ptr<Material> material;
    std::shared_ptr<Mesh> mesh;
    std::int32_t cameraEvent = 0;
    /// Shared by the batches of one camera event; dropped while the renderer is switched off.
    std::shared_ptr<CommandBuffer> commandBuffer;
    std::vector<Matrix4x4> matrices = std::vector<Matrix4x4>(kCapacity);
    std::vector<Vector4> instanceVectors;
    int count = 0;
};

} // namespace sitework
