// The saved state of a machine's material outlet: whether it pours, whether its parts were once far enough out, and the
// position of its switchable outlet.
#include "machines/tools/dump_state.h"

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "machines/save/game_state_record_registry.h"

namespace sitework {

void DumpState::Read(BinaryReader& reader) {
    ReadBase(reader);
    active = reader.ReadBoolean();
    requirementsMet = reader.ReadBoolean();
    switchState = reader.ReadInt32();
}

void DumpState::Write(BinaryWriter& writer) const {
    WriteBase(writer);
    writer.WriteBoolean(active);
    writer.WriteBoolean(requirementsMet);
    writer.WriteInt32(switchState);
}

SITEWORK_GAME_STATE_RECORD(DumpState);

} // namespace sitework
