// One size figure for a box collider: the radius that spatial queries take for its object.
#include "foundation/physics/collider_util.h"

#include "engine_api/math/mathf.h"
#include "engine_api/physics/box_collider.h"

#include <algorithm>

namespace sitework {

float ColliderUtil::GetMaxExtent(const BoxCollider& collider) {
    const Vector3 extents = collider.GetBounds().extents;
    const Vector3 center = collider.Center();
    return std::max({Mathf::Abs(center.x) + Mathf::Abs(extents.x), Mathf::Abs(center.y) + Mathf::Abs(extents.y),
                     Mathf::Abs(center.z) + Mathf::Abs(extents.z)});
}

} // namespace sitework
