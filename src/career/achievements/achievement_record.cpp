// What the save keeps of one achievement: its id, its current tier and its progress.
#include "career/achievements/achievement_record.h"

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"

namespace sitework {

void AchievementRecord::Write(BinaryWriter& writer) const {
    writer.WriteInt32(id);
    writer.WriteInt32(tier);
    writer.WriteSingle(progress);
}

void AchievementRecord::Read(BinaryReader& reader) {
    id = reader.ReadInt32();
    tier = reader.ReadInt32();
    progress = reader.ReadSingle();
}

} // namespace sitework
