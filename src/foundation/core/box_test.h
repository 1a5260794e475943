/// Whether a point lies in an oriented box, faces included.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"

namespace sitework {

class BoxCollider;

class BoxTest {
public:
    /// The box is `centerOffset` from `position` in its own axes, which `rotation` turns; `tolerance` widens it.
    static bool ContainsPoint(const Vector3& centerOffset, const Vector3& halfExtents, const Vector3& point,
                              const Vector3& position, const Quaternion& rotation, float tolerance);
    /// The collider's box as it is stored: the scale of its object is not applied.
    static bool ContainsPointInCollider(const BoxCollider& collider, const Vector3& point, float tolerance);
};

} // namespace sitework
