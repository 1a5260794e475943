// The saved load of a load bed: whether it is strapped, and each piece with its place under the bed and its cells.
#include "cargo/receivers/cargo_holder_record.h"

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "foundation/io/bytes.h"
#include "machines/save/game_state_record_registry.h"

namespace sitework {

namespace {

// Files up to and including this version store no material amount per piece, so reading them must
// not consume a float there.
constexpr FormatVersion kLastVersionWithoutMaterial{1, 0};
/// From the next version on, each piece's whole record follows.
constexpr FormatVersion kLastVersionWithoutRecords{2, 3};

// The limit itself is allowed: with 4096, a count of 4096 passes while 4097 and -1 throw. Checking
// here, before any loop runs, keeps a damaged count from driving a huge read.
std::int32_t ReadCount(BinaryReader& reader, std::int32_t limit) {
    const std::int32_t count = reader.ReadInt32();
    if (count < 0 || count > limit) {
        throw FormatError("A stored load bed gives an impossible count");
    }
    return count;
}

} // namespace

// The order of fields is the format, and Read must follow it step for step. The number of names
// drives the loop, so the lists read by index beside it need an entry for each name.
void CargoHolderRecord::Write(BinaryWriter& writer) const {
    WriteBase(writer);
    // An empty bed is stored as this one false flag; not even the strapped state follows it.
    writer.WriteBoolean(!cargoNames.empty());
    if (cargoNames.empty()) {
        return;
    }
    writer.WriteBoolean(active);
    writer.WriteInt32(static_cast<std::int32_t>(cargoNames.size()));
    for (std::size_t i = 0; i < cargoNames.size(); ++i) {
        writer.WriteString(cargoNames[i]);
        writer.WriteString(ids[i]);
        writer.WriteInt32(kinds[i]);
        writer.WriteVector3(localPositions[i]);
        writer.WriteSingle(materialAmounts[i]);
    }
    writer.WriteInt32(static_cast<std::int32_t>(cellLists.size()));
    for (const std::vector<IntPoint3>& cells : cellLists) {
        writer.WriteInt32(static_cast<std::int32_t>(cells.size()));
        for (const IntPoint3& cell : cells) {
            writer.WriteInt32(cell.x);
            writer.WriteInt32(cell.y);
            writer.WriteInt32(cell.z);
        }
    }
    // No count precedes the records. Read takes as many as there are names, so a list of another
    // length would shift everything stored after it.
    for (const CargoRecord& record : records) {
        record.Write(writer);
    }
}

// The lists are cleared first because the loops below append, and a record read twice would
// otherwise hold both loads.
void CargoHolderRecord::Read(BinaryReader& reader) {
    ReadBase(reader);
    cargoNames.clear();
    ids.clear();
    materialAmounts.clear();
    kinds.clear();
    localPositions.clear();
    cellLists.clear();
    records.clear();
    if (!reader.ReadBoolean()) {
        return;
    }
    active = reader.ReadBoolean();
    const std::int32_t count = ReadCount(reader, kMaxPieces);
    for (std::int32_t i = 0; i < count; ++i) {
        cargoNames.push_back(reader.ReadString());
        ids.push_back(reader.ReadString());
        kinds.push_back(reader.ReadInt32());
        localPositions.push_back(reader.ReadVector3());
        materialAmounts.push_back(reader.Version() > kLastVersionWithoutMaterial ? reader.ReadSingle() : 0.0f);
    }
    // The cell lists carry their own count, which must agree with the pieces, since entry i of
    // each list belongs to piece i.
    const std::int32_t lists = ReadCount(reader, kMaxPieces);
    if (lists != count) {
        throw FormatError("A stored load bed has cells for another number of pieces");
    }
    for (std::int32_t i = 0; i < lists; ++i) {
        std::vector<IntPoint3>& cells = cellLists.emplace_back();
        const std::int32_t cellCount = ReadCount(reader, kMaxCellsPerPiece);
        for (std::int32_t c = 0; c < cellCount; ++c) {
            IntPoint3& cell = cells.emplace_back();
            cell.x = reader.ReadInt32();
            cell.y = reader.ReadInt32();
            cell.z = reader.ReadInt32();
        }
    }
    // For version 2.3 and older, records stays empty even when pieces were read, so its size must
    // be checked before indexing it by piece.
    if (reader.Version() > kLastVersionWithoutRecords) {
        for (std::int32_t i = 0; i < count; ++i) {
            records.emplace_back().Read(reader);
        }
    }
}

SITEWORK_GAME_STATE_RECORD(CargoHolderRecord);

} // namespace sitework
