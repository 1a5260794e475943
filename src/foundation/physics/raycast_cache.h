/// Casts a ray and remembers the collider it hit: the next cast tries that collider alone first, which is far
/// cheaper than a query of the scene and mostly succeeds while the ray moves little from frame to frame.
#pragma once

#include "engine_api/math/ray.h"
#include "engine_api/physics/raycast_hit.h"

namespace sitework {

class Collider;

/// Allocates nothing once made.
class RaycastCache {
public:
    /// Every layer but the one that ignores rays.
    static constexpr int kDefaultLayers = -1;

    /// True on a hit, which `hit` then holds. The remembered collider is hit again whatever `layerMask` says.
    bool Raycast(int layerMask, const Vector3& origin, const Vector3& direction, float maxDistance);
    /// A query of the scene along the last ray.
    bool PhysicsRaycast(int layerMask, float maxDistance);
    void Reset() { hasHit = false; }

    bool HasHit() const { return hasHit; }
    const Ray& LastRay() const { return ray; }

    RaycastHit hit;

private:
    Ref<Collider> lastCollider;
    bool hasHit = false;
    Ray ray{{}, {}};
};

} // namespace sitework
