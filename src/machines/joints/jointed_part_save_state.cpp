// The saved state of a player-operated jointed part: where along its travel it stood, whether it was locked as a
// support, and which of its two positions it last headed for.
#include "machines/joints/jointed_part_save_state.h"

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "machines/save/game_state_record_registry.h"

namespace sitework {

void JointedPartSaveState::Read(BinaryReader& reader) {
    ReadBase(reader);
    position = reader.ReadSingle();
    locked = reader.ReadBoolean();
    toggleState = reader.ReadInt32();
}

void JointedPartSaveState::Write(BinaryWriter& writer) const {
    WriteBase(writer);
    writer.WriteSingle(position);
    writer.WriteBoolean(locked);
    writer.WriteInt32(toggleState);
}

SITEWORK_GAME_STATE_RECORD(JointedPartSaveState);

} // namespace sitework
