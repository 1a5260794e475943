// Casts a ray and remembers the collider it hit: the next cast tries that collider alone first, which is far cheaper
// than a query of the scene and mostly succeeds while the ray moves little from frame to frame.
#include "foundation/physics/raycast_cache.h"

#include "engine_api/physics/collider.h"
#include "engine_api/physics/physics.h"

namespace sitework {

bool RaycastCache::Raycast(int layerMask, const Vector3& origin, const Vector3& direction, float maxDistance) {
    ray = Ray(origin, direction);
    if (hasHit && !ray.direction.Equals(Vector3::Zero()) && lastCollider) {
        if (const std::optional<RaycastHit> again = lastCollider->Raycast(ray, maxDistance)) {
            hit = *again;
            return true;
        }
    }
    return PhysicsRaycast(layerMask, maxDistance);
}

bool RaycastCache::PhysicsRaycast(int layerMask, float maxDistance) {
    const LayerMask layers =
        layerMask == kDefaultLayers ? LayerMask::DefaultRaycast() : LayerMask{static_cast<std::uint32_t>(layerMask)};
    const std::optional<RaycastHit> found = Physics::Raycast(ray, maxDistance, QueryFilter(layers));
    if (!found) {
        hasHit = false;
        return false;
    }
    hit = *found;
    lastCollider = found->collider;
    hasHit = true;
    return true;
}

} // namespace sitework
