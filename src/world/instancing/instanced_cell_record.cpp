// The ground clutter of one content cell, by detail type: the world matrices of every grass tuft and stone.
#include "world/instancing/instanced_cell_record.h"

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "foundation/io/bytes.h"

#include <fmt/format.h>

#include <algorithm>

namespace sitework {
namespace {

/// A count above this is a damaged file, not a cell.
constexpr std::uint32_t kMaxItems = 200'000;

// Checks a count before anything is allocated for it, so a damaged number cannot ask for a huge
// array: 200,000 passes, 200,001 throws.
std::uint32_t ReadCount(BinaryReader& reader) {
    const std::uint32_t count = reader.ReadUInt32();
    if (count > kMaxItems) {
        throw FormatError(fmt::format("A cell's ground detail lists {} items", count));
    }
    return count;
}

} // namespace

// A replaced type keeps its place in the list. The old array is not changed, so whoever still
// shares it goes on reading the old matrices.
void InstancedCellRecord::Set(std::int32_t typeId, std::vector<Matrix4x4> matrices) {
    auto shared = std::make_shared<const std::vector<Matrix4x4>>(std::move(matrices));
    const auto found = std::find_if(instances.begin(), instances.end(),
                                    [typeId](const InstancedCellPair& pair) { return pair.typeId == typeId; });
    if (found != instances.end()) {
        found->matrices = std::move(shared);
    } else {
        instances.push_back({typeId, std::move(shared)});
    }
}

// The layout is x, y and the number of pairs, then for each pair its type id, its matrix count and
// 16 floats per matrix. Read takes the values in the same order, so the two must change together.
void InstancedCellRecord::Write(BinaryWriter& writer) const {
    writer.WriteInt32(x);
    writer.WriteInt32(y);
    writer.WriteUInt32(static_cast<std::uint32_t>(instances.size()));
    for (const InstancedCellPair& pair : instances) {
        writer.WriteInt32(pair.typeId);
        // A pair without an array is written with a count of 0, and so comes back with an empty
        // array instead of none.
        const std::vector<Matrix4x4> none;
        const std::vector<Matrix4x4>& matrices = pair.matrices ? *pair.matrices : none;
        writer.WriteUInt32(static_cast<std::uint32_t>(matrices.size()));
        for (const Matrix4x4& matrix : matrices) {
            for (int i = 0; i < 16; ++i) {
                writer.WriteSingle(matrix[i]);
            }
        }
    }
}

InstancedCellRecord InstancedCellRecord::Read(BinaryReader& reader) {
    InstancedCellRecord record;
    record.x = reader.ReadInt32();
    record.y = reader.ReadInt32();
    const std::uint32_t pairs = ReadCount(reader);
    for (std::uint32_t p = 0; p < pairs; ++p) {
        const std::int32_t typeId = reader.ReadInt32();
        std::vector<Matrix4x4> matrices(ReadCount(reader));
        for (Matrix4x4& matrix : matrices) {
            for (int i = 0; i < 16; ++i) {
                matrix[i] = reader.ReadSingle();
            }
        }
        // Going through Set keeps each type listed once, even if the data repeats one.
        record.Set(typeId, std::move(matrices));
    }
    return record;
}

} // namespace sitework
