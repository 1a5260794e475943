// The small props of one content cell: a combined low-detail mesh for afar, the singles drawn near the camera and the
// groups that thin out with distance.
#include "world/instancing/instanced_prop_cell_data.h"

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "foundation/io/bytes.h"

#include <fmt/format.h>

namespace sitework {
namespace {

/// A count above this is a damaged file, not a cell.
constexpr std::uint32_t kMaxItems = 100'000;

// The sixteen elements go out in index order with nothing in front of them. `ReadMatrix` fills the
// same indices in the same order, so the two loops must change together.
void WriteMatrix(BinaryWriter& writer, const Matrix4x4& matrix) {
    for (int i = 0; i < 16; ++i) {
        writer.WriteSingle(matrix[i]);
    }
}

Matrix4x4 ReadMatrix(BinaryReader& reader) {
    Matrix4x4 matrix;
    for (int i = 0; i < 16; ++i) {
        matrix[i] = reader.ReadSingle();
    }
    return matrix;
}

// A box is stored as its centre and its full size. `ReadBounds` takes the second vector as the
// size too, so half extents must not be written here.
void WriteBounds(BinaryWriter& writer, const Bounds& bounds) {
    writer.WriteVector3(bounds.center);
    writer.WriteVector3(bounds.Size());
}

Bounds ReadBounds(BinaryReader& reader) {
    const Vector3 center = reader.ReadVector3();
    const Vector3 size = reader.ReadVector3();
    return {center, size};
}

// Every list length in the data comes through here, so the check runs before any memory is set
// aside for the items. A count of 100,000 passes and 100,001 throws. The limit holds for each list
// by itself, not for their sum.
std::uint32_t ReadCount(BinaryReader& reader) {
    const std::uint32_t count = reader.ReadUInt32();
    if (count > kMaxItems) {
        throw FormatError(fmt::format("A cell's props list {} items", count));
    }
    return count;
}

} // namespace

// The order of these calls is the format: no field carries a tag, so `Read` must take the same
// fields in the same order and with the same types. Of the combined mesh only the file name is
// stored.
void InstancedPropCellData::Write(BinaryWriter& writer) const {
    writer.WriteInt32(cellX);
    writer.WriteInt32(cellZ);
    writer.WriteString(cellMeshName);
    WriteBounds(writer, bounds);
    writer.WriteBoolean(enabled);
    writer.WriteUInt32(static_cast<std::uint32_t>(singles.size()));
    for (const InstancedPropSingle& single : singles) {
        writer.WriteInt32(single.kind);
        WriteBounds(writer, single.bounds);
        WriteMatrix(writer, single.matrix);
        writer.WriteVector4(single.instanceVector);
    }
    writer.WriteUInt32(static_cast<std::uint32_t>(groups.size()));
    for (const InstancedPropGroup& group : groups) {
        // The number of kinds stands for the whole group. The matrices and instance vectors are
        // indexed by it without a check, so both lists must be at least as long as `kinds`.
        writer.WriteUInt32(static_cast<std::uint32_t>(group.kinds.size()));
        for (std::size_t i = 0; i < group.kinds.size(); ++i) {
            writer.WriteInt32(group.kinds[i]);
            WriteMatrix(writer, group.matrices[i]);
            writer.WriteVector4(group.instanceVectors[i]);
        }
        writer.WriteVector3(group.center);
        writer.WriteSingle(group.radius);
    }
}

// Mirrors `Write` field by field. `cellMesh` stays null, as only its name is in the data.
InstancedPropCellData InstancedPropCellData::Read(BinaryReader& reader) {
    InstancedPropCellData data;
    data.cellX = reader.ReadInt32();
    data.cellZ = reader.ReadInt32();
    data.cellMeshName = reader.ReadString();
    data.bounds = ReadBounds(reader);
    data.enabled = reader.ReadBoolean();
    data.singles.resize(ReadCount(reader));
    for (InstancedPropSingle& single : data.singles) {
        single.kind = reader.ReadInt32();
        single.bounds = ReadBounds(reader);
        single.matrix = ReadMatrix(reader);
        single.instanceVector = reader.ReadVector4();
    }
    data.groups.resize(ReadCount(reader));
    for (InstancedPropGroup& group : data.groups) {
        // The members are stored interleaved (kind, matrix, instance vector), so one count serves
        // three lists, which end up equally long.
        const std::uint32_t members = ReadCount(reader);
        group.kinds.reserve(members);
        group.matrices.reserve(members);
        group.instanceVectors.reserve(members);
        for (std::uint32_t i = 0; i < members; ++i) {
            group.kinds.push_back(reader.ReadInt32());
            group.matrices.push_back(ReadMatrix(reader));
            group.instanceVectors.push_back(reader.ReadVector4());
        }
        group.center = reader.ReadVector3();
        group.radius = reader.ReadSingle();
    }
    return data;
}

// A null `other` is unequal. The list sizes are compared before the loops, which therefore stay
// within both cells' lists. Order counts: the same singles listed in another order make the cells
// unequal.
bool InstancedPropCellData::Equals(const InstancedPropCellData* other) const {
    if (!other || cellX != other->cellX || cellZ != other->cellZ || !(bounds == other->bounds) ||
        singles.size() != other->singles.size() || groups.size() != other->groups.size()) {
        return false;
    }
    for (std::size_t i = 0; i < singles.size(); ++i) {
        const InstancedPropSingle& a = singles[i];
        const InstancedPropSingle& b = other->singles[i];
        if (a.kind != b.kind || !(a.bounds == b.bounds) || !(a.matrix == b.matrix)) {
            return false;
        }
    }
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const InstancedPropGroup& a = groups[i];
        const InstancedPropGroup& b = other->groups[i];
        // The vectors are compared whole, so groups with different member counts differ as well.
        if (a.center != b.center || a.radius != b.radius || a.kinds != b.kinds || a.matrices != b.matrices) {
            return false;
        }
    }
    return true;
}

} // namespace sitework
