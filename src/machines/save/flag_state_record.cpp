// The saved state of a machine part that keeps one switch, such as a tool that is on or off.
#include "machines/save/flag_state_record.h"

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "machines/save/game_state_record_registry.h"

namespace sitework {

namespace {
/// The switch was added after this format; older saves leave it off.
constexpr FormatVersion kBeforeFlag{1, 9};
} // namespace

void FlagStateRecord::Read(BinaryReader& reader) {
    ReadBase(reader);
    if (reader.Version() > kBeforeFlag) {
        flag = reader.ReadBoolean();
    }
}

void FlagStateRecord::Write(BinaryWriter& writer) const {
    WriteBase(writer);
    writer.WriteBoolean(flag);
}

SITEWORK_GAME_STATE_RECORD(FlagStateRecord);

} // namespace sitework
