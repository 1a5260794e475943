// The saved state of the current mission: which mission, where, at which stage, and every stage's record.
#include "missions/data/mission_progress_record.h"

#include "data/save/save_section_checks.h"
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/resources/field_table.h"
#include "foundation/io/bytes.h"

#include <fmt/format.h>

namespace sitework {

// A save is taken only when this section decodes whole.
SITEWORK_REGISTER(SaveSectionChecks::Register(SaveSection::Missions, &SaveSectionChecks::First<MissionProgressRecord>));

namespace {
// A save at version 0.6 or older holds no `missionMachineId`; Read then sets it to 0 and consumes
// no bytes for it.
constexpr FormatVersion kMissionMachineGate{0, 6};
/// The least a saved stage takes: an empty name, the state, the timer and the count.
constexpr std::size_t kStageBytes = 4 + 4 + 4 + 4;
constexpr std::size_t kNameBytes = 4;
} // namespace

void MissionProgressRecord::Read(BinaryReader& reader) {
    hasMission = reader.ReadBoolean();
    // The record ends here without a mission. The other members keep whatever they held, so
    // `hasMission` must be tested before they are used.
    if (!hasMission) {
        return;
    }
    reservedValue = reader.ReadSingle();
    missionName = reader.ReadString();
    siteName = reader.ReadString();
    currentStageName = reader.ReadString();
    currentStageIndex = reader.ReadInt32();
    // -1, the default index, is accepted. Only the lower bound is checked; the index is not
    // compared with the number of stage records.
    if (currentStageIndex < -1) {
        throw FormatError(fmt::format("A saved mission stands at stage {}", currentStageIndex));
    }
    stageRecords.Clear();
    for (std::size_t left = reader.ReadLength(kStageBytes); left > 0; --left) {
        StageProgressRecord stage;
        stage.Read(reader);
        // The key is copied before the stage is moved, since the move may empty `stageName`.
        std::string key = stage.stageName;
        stageRecords.Set(key, std::move(stage));
    }
    selectedStageNames.clear();
    for (std::size_t left = reader.ReadLength(kNameBytes); left > 0; --left) {
        selectedStageNames.push_back(reader.ReadString());
    }
    startMachineId = reader.ReadInt32();
    missionMachineId = reader.Version() > kMissionMachineGate ? reader.ReadInt32() : 0;
}

void MissionProgressRecord::Write(BinaryWriter& writer) const {
    writer.WriteBoolean(hasMission);
    if (!hasMission) {
        return;
    }
    writer.WriteSingle(reservedValue);
    writer.WriteString(missionName);
    writer.WriteString(siteName);
    writer.WriteString(currentStageName);
    writer.WriteInt32(currentStageIndex);
    writer.WriteLength(stageRecords.Size());
    // The table's key is not written, because Read takes it again from the stage's own
    // `stageName`. The two must therefore agree, or a stage comes back under another key.
    for (const auto& [key, stage] : stageRecords) {
        stage.Write(writer);
    }
    writer.WriteLength(selectedStageNames.size());
    for (const std::string& stageName : selectedStageNames) {
        writer.WriteString(stageName);
    }
    writer.WriteInt32(startMachineId);
    // Written without a version check, so the save must carry a version newer than 0.6 for Read to
    // consume it.
    writer.WriteInt32(missionMachineId);
}

} // namespace sitework
