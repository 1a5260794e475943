// The saved state of a parking zone: the machine ids parked in it, in the order they were parked.
#include "machines/coupling/spawn_zone_state.h"

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "machines/save/game_state_record_registry.h"

namespace sitework {

void SpawnZoneState::Read(BinaryReader& reader) {
    ReadBase(reader);
    hasParked = reader.ReadBoolean();
    parkedIds.clear();
    if (!hasParked) {
        return;
    }
    const std::int32_t count = reader.ReadInt32();
    // Each id takes four bytes: a count that the rest of the record cannot hold is damage.
    if (count < 0) {
        throw FormatError("A parking zone names a negative number of machines");
    }
    reader.EnsureReadable(static_cast<std::size_t>(count) * sizeof(std::int32_t));
    parkedIds.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        parkedIds.push_back(reader.ReadInt32());
    }
}

void SpawnZoneState::Write(BinaryWriter& writer) const {
    WriteBase(writer);
    const bool any = !parkedIds.empty();
    writer.WriteBoolean(any);
    if (any) {
        writer.WriteInt32(static_cast<std::int32_t>(parkedIds.size()));
        for (const std::int32_t machineId : parkedIds) {
            writer.WriteInt32(machineId);
        }
    }
}

SITEWORK_GAME_STATE_RECORD(SpawnZoneState);

} // namespace sitework
