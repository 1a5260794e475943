// The saved state of a part that keeps its pose against the machine's body beside a setting of its own.
#include "machines/parts/body_pose_state.h"

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/objects/transform.h"

namespace sitework {

void BodyPoseState::CapturePose(const Transform& part, const Transform& body) {
    localRotation = Quaternion::Inverse(body.Rotation()) * part.Rotation();
    localPosition = body.InverseTransformPoint(part.Position());
}

void BodyPoseState::ReadPose(BinaryReader& reader) {
    localRotation = reader.ReadQuaternion();
    localPosition = reader.ReadVector3();
}

void BodyPoseState::WritePose(BinaryWriter& writer) const {
    writer.WriteQuaternion(localRotation);
    writer.WriteVector3(localPosition);
}

} // namespace sitework
