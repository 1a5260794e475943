/// The ground clutter of one content cell, by detail type: the world matrices of every grass tuft and stone. Part of
/// the cell's content asset; the arrays are shared with the renderer, not copied.
#pragma once

#include "engine_api/math/matrix4x4.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace sitework {

class BinaryReader;
class BinaryWriter;

struct InstancedCellPair {
    std::int32_t typeId = 0;
    std::shared_ptr<const std::vector<Matrix4x4>> matrices;
};

struct InstancedCellRecord {
    std::int32_t x = 0;
    std::int32_t y = 0;
    /// By type id, in the order written; each type once.
    std::vector<InstancedCellPair> instances;

    /// Replaces the matrices of a type that is listed already.
    void Set(std::int32_t typeId, std::vector<Matrix4x4> matrices);

    void Write(BinaryWriter& writer) const;
    /// A later pair of the same type replaces an earlier one. Throws a `FormatError` for counts that no cell has.
    static InstancedCellRecord Read(BinaryReader& reader);
};

} // namespace sitework
