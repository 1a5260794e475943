// Resetting transforms and clearing out their children.
#include "foundation/core/transform_util.h"

#include "engine_api/objects/game_object.h"

namespace sitework {

void TransformUtil::ResetLocal(Transform& transform) {
    transform.SetLocalScale(Vector3::One());
    transform.SetLocalPosition(Vector3::Zero());
    transform.SetLocalRotation(Quaternion::Identity());
}

void TransformUtil::SetParentAndReset(Transform& transform, Ref<Transform> parent) {
    transform.SetParent(parent);
    ResetLocal(transform);
}

void TransformUtil::DestroyChildren(Transform& transform, bool immediate) {
    // Destroying at once takes a child out of the list being walked, so the walk goes over a copy.
    for (const Ref<Transform>& child : transform.ChildrenSnapshot()) {
        if (!child) {
            continue;
        }
        if (immediate) {
            DestroyImmediate(&child->GetGameObject());
        } else {
            Destroy(&child->GetGameObject());
        }
    }
}

} // namespace sitework
