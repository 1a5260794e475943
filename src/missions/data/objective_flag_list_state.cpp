// A saved objective that also keeps one flag for each item it tracks.
#include "missions/data/objective_flag_list_state.h"

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"

namespace sitework {

void ObjectiveFlagListState::Read(BinaryReader& reader) {
    ObjectiveState::Read(reader);
    flagValues.clear();
    for (std::size_t left = reader.ReadLength(1); left > 0; --left) {
        flagValues.push_back(reader.ReadBoolean());
    }
}

void ObjectiveFlagListState::Write(BinaryWriter& writer) const {
    ObjectiveState::Write(writer);
    writer.WriteLength(flagValues.size());
    for (const bool flag : flagValues) {
        writer.WriteBoolean(flag);
    }
}

} // namespace sitework
