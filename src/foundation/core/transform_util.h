/// Resetting transforms and clearing out their children.
#pragma once

#include "engine_api/objects/ref.h"

namespace sitework {

class Transform;

class TransformUtil {
public:
    /// Unit scale, then zero position, then no rotation, all local: the world pose becomes the parent's.
    static void ResetLocal(Transform& transform);
    /// Moves under `parent` (the root with none), then resets the local pose.
    static void SetParentAndReset(Transform& transform, Ref<Transform> parent);
    /// Destroys the object of every child, at once or at the end of the frame.
    static void DestroyChildren(Transform& transform, bool immediate);
};

} // namespace sitework
