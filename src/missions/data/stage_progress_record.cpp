// The saved state of one stage of the running mission: its outcome so far, its timer and its objectives.
#include "missions/data/stage_progress_record.h"

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"

namespace sitework {

namespace {
/// The least a saved objective takes: its class name's and its key's lengths.
constexpr std::size_t kEntryBytes = 8;
} // namespace

void StageProgressRecord::Read(BinaryReader& reader) {
    stageName = reader.ReadString();
    stageState = static_cast<MissionStageState>(reader.ReadInt32());
    timer = reader.ReadSingle();
    objectiveStates.Clear();
    for (std::size_t left = reader.ReadLength(kEntryBytes); left > 0; --left) {
        // The class name comes before the key, so the record is made and read after the key is known.
        const std::string className = reader.ReadString();
        const std::string key = reader.ReadString();
        std::shared_ptr<ObjectiveState> state = CreateObjectiveState(className);
        state->Read(reader);
        objectiveStates.Set(key, std::move(state));
    }
}

void StageProgressRecord::Write(BinaryWriter& writer) const {
    writer.WriteString(stageName);
    writer.WriteInt32(static_cast<std::int32_t>(stageState));
    writer.WriteSingle(timer);
    writer.WriteLength(objectiveStates.Size());
    for (const auto& [key, state] : objectiveStates) {
        writer.WriteString(ObjectiveStateClassName(*state));
        writer.WriteString(key);
        state->Write(writer);
    }
}

} // namespace sitework
