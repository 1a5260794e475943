/// Carries a pose given in a transform's local frame into the world.
#pragma once

#include "foundation/math/pose_value.h"

namespace sitework {

class Transform;

class PoseUtil {
public:
    /// The position through the transform's point mapping; the rotation is the transform's world rotation times the
    /// pose's own, the transform's first.
    static PoseValue ToWorld(const Transform& transform, const PoseValue& pose);
};

} // namespace sitework
