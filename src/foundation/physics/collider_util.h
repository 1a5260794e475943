/// One size figure for a box collider: the radius that spatial queries take for its object.
#pragma once

namespace sitework {

class BoxCollider;

class ColliderUtil {
public:
    /// The largest distance along a world axis from the object's origin to the far side of the box: the world
    /// extents, each widened by the box's local centre offset.
    static float GetMaxExtent(const BoxCollider& collider);
};

} // namespace sitework
