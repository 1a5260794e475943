// The saved state of a machine value such as a tank's fill level: one float.
#include "machines/parts/control_value_state.h"

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "machines/save/game_state_record_registry.h"

namespace sitework {

void ControlValueState::Read(BinaryReader& reader) {
    ReadBase(reader);
    value = reader.ReadSingle();
}

void ControlValueState::Write(BinaryWriter& writer) const {
    WriteBase(writer);
    writer.WriteSingle(value);
}

SITEWORK_GAME_STATE_RECORD(ControlValueState);

} // namespace sitework
