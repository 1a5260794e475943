// Whether a point lies in an oriented box, faces included.
#include "foundation/core/box_test.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/physics/box_collider.h"

namespace sitework {

bool BoxTest::ContainsPoint(const Vector3& centerOffset, const Vector3& halfExtents, const Vector3& point,
                            const Vector3& position, const Quaternion& rotation, float tolerance) {
    // The offset is in the box's own axes, so it comes off only after the inverse rotation.
    // Unrotated at x = 10 with offset 1, a point at x = 12 becomes local x = 1.
    const Vector3 local = Quaternion::Inverse(rotation) * (point - position) - centerOffset;
    const auto within = [tolerance](float value, float half) {
        // A negative tolerance shrinks the box, and a NaN coordinate fails both comparisons and
        // counts as outside.
        return -(half + tolerance) <= value && value <= half + tolerance;
    };
    return within(local.x, halfExtents.x) && within(local.y, halfExtents.y) && within(local.z, halfExtents.z);
}

bool BoxTest::ContainsPointInCollider(const BoxCollider& collider, const Vector3& point, float tolerance) {
    const Transform& transform = collider.GetTransform();
    // The size is a full edge length, hence the halving.
    return ContainsPoint(collider.Center(), collider.Size() * 0.5f, point, transform.Position(), transform.Rotation(),
                         tolerance);
}

} // namespace sitework
