// The saved state of a hinged flap: its flag (a swing flap's lock) and its pose against the machine's body.
#include "machines/parts/part_pose_state.h"

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "machines/save/game_state_record_registry.h"

namespace sitework {

void PartPoseState::Read(BinaryReader& reader) {
    ReadBase(reader);
    flag = reader.ReadBoolean();
    ReadPose(reader);
}

void PartPoseState::Write(BinaryWriter& writer) const {
    WriteBase(writer);
    writer.WriteBoolean(flag);
    WritePose(writer);
}

SITEWORK_GAME_STATE_RECORD(PartPoseState);

} // namespace sitework
