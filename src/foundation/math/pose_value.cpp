// A position with a rotation: where a machine is placed, a transform's remembered pose, a rigid frame that carries
// points between a local frame and the world.
#include "foundation/math/pose_value.h"

#include "engine_api/objects/transform.h"
#include "foundation/math/quaternion_util.h"

namespace sitework {

PoseValue PoseValue::FromTransform(const Transform& transform) {
    return {transform.Position(), transform.Rotation()};
}

bool PoseValue::IsNear(const Vector3& otherPosition, const Quaternion& otherRotation) const {
    if (QuaternionUtil::AngleBetween(rotation, otherRotation) >= kNearDegrees) {
        return false;
    }
    return (position - otherPosition).SqrMagnitude() <= kNearDistance * kNearDistance;
}

bool PoseValue::IsNear(const Transform& transform) const {
    return IsNear(transform.Position(), transform.Rotation());
}

} // namespace sitework
