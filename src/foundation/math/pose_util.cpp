// Carries a pose given in a transform's local frame into the world.
#include "foundation/math/pose_util.h"

#include "engine_api/objects/transform.h"

namespace sitework {

PoseValue PoseUtil::ToWorld(const Transform& transform, const PoseValue& pose) {
    return {transform.TransformPoint(pose.position), transform.Rotation() * pose.rotation};
}

} // namespace sitework
