// The saved load of a digging tool: how full it is and of what.
#include "machines/tools/tool_load_state.h"

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "machines/save/game_state_record_registry.h"

namespace sitework {

void ToolLoadState::Read(BinaryReader& reader) {
    ReadBase(reader);
    fillLevel = reader.ReadSingle();
    material = reader.ReadByte();
}

void ToolLoadState::Write(BinaryWriter& writer) const {
    WriteBase(writer);
    writer.WriteSingle(fillLevel);
    writer.WriteByte(material);
}

SITEWORK_GAME_STATE_RECORD(ToolLoadState);

} // namespace sitework
