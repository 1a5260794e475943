// The saved state of one machine part: the base of every part state, stamped with the id of the part that made it.
#include "machines/save/game_state_record.h"

#include "data/serializer/binary_reader.h"
#include "machines/save/game_state_record_registry.h"

namespace sitework {

void GameStateRecord::ReadBase(BinaryReader& reader) {
    id = reader.ReadUInt32();
}

void GameStateRecord::WriteBase(BinaryWriter& writer) const {
    writer.WriteUInt32(id);
}

SITEWORK_GAME_STATE_RECORD(GameStateRecord);

} // namespace sitework
