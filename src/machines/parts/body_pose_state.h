/// The saved state of a part that keeps its pose against the machine's body beside a setting of its own, such as a
/// hinged flap or a two-position hinge.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "machines/save/game_state_record.h"

namespace sitework {

class Transform;

struct BodyPoseState : GameStateRecord {
    /// Inverse body rotation times the part's rotation.
    Quaternion localRotation;
    /// In the body's space.
    Vector3 localPosition;

    /// Takes the part's present pose against the body.
    void CapturePose(const Transform& part, const Transform& body);

protected:
    /// The rotation, then the position.
    void ReadPose(BinaryReader& reader);
    void WritePose(BinaryWriter& writer) const;
};

} // namespace sitework
