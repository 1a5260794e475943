/// Questions to the physical world, and its global settings.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/ray.h"
#include "engine_api/physics/layer_mask.h"
#include "engine_api/physics/raycast_hit.h"

#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace sitework {

class GameObject;

enum class QueryTriggerInteraction { Collide, Ignore };

/// What a query sees: `mask`, or `{mask, QueryTriggerInteraction::Ignore}`.
struct QueryFilter {
    LayerMask layers = LayerMask::DefaultRaycast();
    QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide;

    constexpr QueryFilter() = default;
    constexpr QueryFilter(LayerMask layers, QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide)
        : layers(layers), triggers(triggers) {}

    static constexpr QueryFilter Solid(LayerMask layers) { return {layers, QueryTriggerInteraction::Ignore}; }
};

struct OrientedBox {
    Vector3 center;
    Vector3 halfExtents;
    Quaternion rotation;
};

/// Queries see colliders where their transforms are now. Lists of hits have one for each collider, the nearest first.
/// A ray misses the back of a triangle and a shape that it starts in. `SphereCast` and `BoxCast` ignore what they
/// overlap at the start; the box casts that give a list report that at distance 0, at the box's centre.
class Physics {
public:
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    static Vector3 Gravity();
    static void SetGravity(const Vector3& value);

    /// Applies to collisions, triggers and wheels. At first all layers meet.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static LayerMask LayersCollidingWith(int layer);

    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kUnlimited, QueryFilter filter = {});
    /// Whether `Raycast` with the same arguments would find a hit, found without looking for the nearest.
    static bool RaycastAny(const Ray& ray, float maxDistance = kUnlimited, QueryFilter filter = {});
    static std::optional<RaycastHit> Linecast(const Vector3& from, const Vector3& to, QueryFilter filter = {});
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kUnlimited, QueryFilter filter = {});
    /// Gives the part of `buffer` that it filled.
    static std::span<RaycastHit> RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> buffer,
                                                 float maxDistance = kUnlimited, QueryFilter filter = {});
    /// A body's own rays (a wheel's down to the ground): as the ones above with every hit on `passedOver` taken out,
    /// but without testing its colliders at all.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, QueryFilter filter,
                                             const Rigidbody& passedOver);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, QueryFilter filter,
                                              const Rigidbody& passedOver);

    static std::optional<RaycastHit> SphereCast(const Ray& ray, float radius, float maxDistance = kUnlimited,
                                                QueryFilter filter = {});
    /// The collider that `SphereCast` meets, or none: the same answer, found without working out where it meets a
    /// box that it surely runs into, when that comes clearly before or after every other hit.
    static Ref<Collider> SphereCastCollider(const Ray& ray, float radius, float maxDistance = kUnlimited,
                                            QueryFilter filter = {});
    /// The same, for a ball that sets out from beside `near` (a vehicle's look ahead from its own middle), whose place
    /// in the world's bounds trees is where the search of them begins.
    static Ref<Collider> SphereCastCollider(const Ray& ray, float radius, float maxDistance, QueryFilter filter,
                                            const Rigidbody& near);
    static std::optional<RaycastHit> BoxCast(const OrientedBox& box, const Vector3& direction,
                                             float maxDistance = kUnlimited, QueryFilter filter = {});
    static std::vector<RaycastHit> BoxCastAll(const OrientedBox& box, const Vector3& direction,
                                              float maxDistance = kUnlimited, QueryFilter filter = {});
    static std::span<RaycastHit> BoxCastNonAlloc(const OrientedBox& box, const Vector3& direction,
                                                 std::span<RaycastHit> buffer, float maxDistance = kUnlimited,
                                                 QueryFilter filter = {});

    static bool CheckSphere(const Vector3& center, float radius, QueryFilter filter = {});
    static std::vector<Ref<Collider>> OverlapSphere(const Vector3& center, float radius, QueryFilter filter = {});
    static std::vector<Ref<Collider>> OverlapBox(const OrientedBox& box, QueryFilter filter = {});
    /// Whether `OverlapBox` would find a collider of `object`, or of the body on `object`, among what the box overlaps;
    /// only the colliders that may be those are tested.
    static bool OverlapBoxTouches(const OrientedBox& box, const GameObject& object, QueryFilter filter = {});
};

} // namespace sitework
