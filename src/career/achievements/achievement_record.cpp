// What the save keeps of one achievement: its id, its current tier and its progress.
#include "career/achievements/achievement_record.h"

#include "data/save/save_section_checks.h"
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

// A save is taken only when this section decodes whole.
SITEWORK_REGISTER(SaveSectionChecks::Register(SaveSection::Achievements,
                                              &SaveSectionChecks::First<std::vector<AchievementRecord>>));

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
