// The saved progress of one objective, inside the saved mission; the objective restores itself from it.
#include "missions/data/objective_state.h"

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "foundation/io/bytes.h"
#include "missions/data/mission_record_types.h"

#include <fmt/format.h>

namespace sitework {

namespace {
// Saves before this stored the result as a flag: true for success, false for failure.
constexpr FormatVersion kResultNumberFrom{1, 2};
// The last version without the flag, not the first with it: Read compares with `>`, so a save at
// exactly 0.2 holds no `childrenStarted`.
constexpr FormatVersion kChildrenStartedGate{0, 2};
} // namespace

// A save at 0.2 gives the result as a flag and ends after `activeTime`; one at 1.2 gives a number
// and a final flag. Where that flag is absent, `childrenStarted` keeps the value the record
// already had.
void ObjectiveState::Read(BinaryReader& reader) {
    const FormatVersion version = reader.Version();
    name = reader.ReadString();
    state = static_cast<ObjectiveRunState>(reader.ReadInt32());
    completion = reader.ReadSingle();
    if (version < kResultNumberFrom) {
        result = reader.ReadBoolean() ? ObjectiveResult::Succeeded : ObjectiveResult::Failed;
    } else {
        result = static_cast<ObjectiveResult>(reader.ReadInt32());
    }
    activeTime = reader.ReadSingle();
    if (version > kChildrenStartedGate) {
        childrenStarted = reader.ReadBoolean();
    }
}

// Has no version branches, so its order and types must match the newest path through Read.
void ObjectiveState::Write(BinaryWriter& writer) const {
    writer.WriteString(name);
    writer.WriteInt32(static_cast<std::int32_t>(state));
    writer.WriteSingle(completion);
    writer.WriteInt32(static_cast<std::int32_t>(result));
    writer.WriteSingle(activeTime);
    writer.WriteBoolean(childrenStarted);
}

// `typeid` on a reference to a polymorphic class gives the dynamic type, so a derived record is
// saved under its own name.
std::string_view ObjectiveStateClassName(const ObjectiveState& record) {
    const std::string_view className = MissionRecordTypes::StateName(typeid(record));
    if (className.empty()) {
        throw FormatError(
            fmt::format("A saved objective state of class {} has no registered name", typeid(record).name()));
    }
    return className;
}

// The class picked here decides how many bytes the following virtual Read consumes.
std::shared_ptr<ObjectiveState> CreateObjectiveState(std::string_view className) {
    std::shared_ptr<ObjectiveState> record = MissionRecordTypes::CreateState(className);
    if (!record) {
        throw FormatError(fmt::format("No saved objective state class is named {}", className));
    }
    return record;
}

} // namespace sitework
