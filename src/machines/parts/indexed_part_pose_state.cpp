// The saved state of a part with an integer setting, such as a two-position hinge, and its pose against the machine's
// body.
#include "machines/parts/indexed_part_pose_state.h"

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "machines/save/game_state_record_registry.h"

namespace sitework {

namespace {
/// The pose was added after this format.
constexpr FormatVersion kSettingOnly{1, 8};
} // namespace

void IndexedPartPoseState::Read(BinaryReader& reader) {
    ReadBase(reader);
    setting = reader.ReadInt32();
    if (reader.Version() > kSettingOnly) {
        ReadPose(reader);
    }
}

void IndexedPartPoseState::Write(BinaryWriter& writer) const {
    WriteBase(writer);
    writer.WriteInt32(setting);
    WritePose(writer);
}

SITEWORK_GAME_STATE_RECORD(IndexedPartPoseState);

} // namespace sitework
