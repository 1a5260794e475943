/// The ground clutter of one detail type: its mesh and material, and the instance matrices of every streamed cell.
#pragma once

#include "engine_api/math/matrix4x4.h"
#include "engine_api/math/vector3.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace sitework {

class CommandBuffer;
class Material;
class Mesh;

/// The instances of one cell, and the box about their positions, so that a cell wholly in view or out of it is
/// judged at once.
struct InstancedCell {
    std::shared_ptr<const std::vector<Matrix4x4>> matrices;
    Vector3 low;
    Vector3 high;
};

struct InstancedBatch {
    std::int32_t typeId = 0;
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    std::int32_t level = 0;
    /// By cell key; the arrays of cells that left stay, their keys only leave the visible list.
    std::unordered_map<std::uint16_t, InstancedCell> instancesByCell;
    /// Shared by the batches of one camera event.
    std::shared_ptr<CommandBuffer> commandBuffer;
};

} // namespace sitework
