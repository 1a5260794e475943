// The saved state of a part whose lamps or objects follow a flag set: the set's bits.
#include "machines/visual/flag_set_state.h"

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "machines/save/game_state_record_registry.h"

namespace sitework {

void FlagSetState::Read(BinaryReader& reader) {
    ReadBase(reader);
    flags = reader.ReadInt32();
}

void FlagSetState::Write(BinaryWriter& writer) const {
    WriteBase(writer);
    writer.WriteInt32(flags);
}

SITEWORK_GAME_STATE_RECORD(FlagSetState);

} // namespace sitework
