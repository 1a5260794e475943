// The saved state of a crane's winch: whether its hook carried a load, and the hook block's height under the boom tip,
// so that a restored load hangs where it hung.
#include "cargo/hook/hook_winch_record.h"

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "machines/save/game_state_record_registry.h"

namespace sitework {

void HookWinchRecord::Write(BinaryWriter& writer) const {
    WriteBase(writer);
    writer.WriteBoolean(hadLoad);
    writer.WriteVector3(localPosition);
}

void HookWinchRecord::Read(BinaryReader& reader) {
    ReadBase(reader);
    hadLoad = reader.ReadBoolean();
    localPosition = reader.ReadVector3();
}

SITEWORK_GAME_STATE_RECORD(HookWinchRecord);

} // namespace sitework
