// What the player has done with one type of machine: distance, hours of use and of ownership.
#include "career/profile/machine_type_stats.h"

#include "data/serializer/binary_reader.h"
#include "engine_api/math/mathf.h"

namespace sitework {

namespace {
// Keeps the usage record of one machine type and moves it to and from the save, field by field in
// a fixed order. The constant is the last version without the used flag.
constexpr FormatVersion kUsedFlagAdded{1, 5};
} // namespace

// The remaining fields keep their defaults, including the -1 that marks an unset period mark.
MachineTypeStats MachineTypeStats::ForType(std::int32_t typeId) {
    MachineTypeStats stats;
    stats.typeId = typeId;
    stats.firstSeen = DateTime::Now();
    return stats;
}

void MachineTypeStats::Read(BinaryReader& reader) {
    typeId = reader.ReadInt32();
    distance = reader.ReadSingle();
    operatingTime = reader.ReadSingle();
    firstSeen = DateTime(reader.ReadInt64());
    timeOwned = reader.ReadSingle();
    periodMark = reader.ReadSingle();
    counterA = reader.ReadInt32();
    counterB = reader.ReadInt32();
    counterC = reader.ReadInt32();
    // The version test comes first, so for a 1.5 save no byte is consumed and the flag is false;
    // reading one would misalign whatever follows.
    used = reader.Version() > kUsedFlagAdded && reader.ReadBoolean();
}

// Stores the flag unconditionally, as the newest layout has it. The date goes out as its tick
// count, from which Read rebuilds it.
void MachineTypeStats::Write(BinaryWriter& writer) const {
    writer.WriteInt32(typeId);
    writer.WriteSingle(distance);
    writer.WriteSingle(operatingTime);
    writer.WriteInt64(firstSeen.Ticks());
    writer.WriteSingle(timeOwned);
    writer.WriteSingle(periodMark);
    writer.WriteInt32(counterA);
    writer.WriteInt32(counterB);
    writer.WriteInt32(counterC);
    writer.WriteBoolean(used);
}

// The date must match to the tick, as must the identifier, counters and flag.
bool MachineTypeStats::Equals(const MachineTypeStats& other) const {
    return typeId == other.typeId && Mathf::Approximately(distance, other.distance) &&
           Mathf::Approximately(operatingTime, other.operatingTime) && firstSeen == other.firstSeen &&
           Mathf::Approximately(timeOwned, other.timeOwned) && Mathf::Approximately(periodMark, other.periodMark) &&
           counterA == other.counterA && counterB == other.counterB && counterC == other.counterC && used == other.used;
}

} // namespace sitework
