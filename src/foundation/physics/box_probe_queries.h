/// Whether a box-shaped region at a pose is free, and what is in it: the question placement asks before it puts a
/// machine, cargo or a mission's objects into the world. The box, 0.2 m high, is raised along its up axis and swept
/// down (or up) through the region.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/delegate.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/physics/layer_mask.h"

#include <vector>

namespace sitework {

class BoxCollider;
class Transform;

/// The region of a query. `size.y` never sets the probe's height; it only sets the raise and sweep of the standing
/// queries.
struct ProbeBox {
    int flags = 0; // `BoxProbeQueries::k...Flag`
    int markerLayer = 0;
    Vector3 position;
    Quaternion rotation;
    Vector3 size;
    Vector3 offset; // of the box's centre, with `kOffsetGivenFlag`
    /// What is below these transforms does not count: the machine being placed is not in its own way, nor is the
    /// implement that it takes along.
    const Transform* ignored = nullptr;
    const Transform* ignoredImplement = nullptr;

    bool Ignores(const Transform& transform) const;
};

class BoxProbeQueries {
public:
    // Query flags, chosen by the caller.
    /// Leave a footprint when the region is free, which blocks the queries that follow in the same frame.
    static constexpr int kFootprintFlag = 1 << 1;
    static constexpr int kOffsetGivenFlag = 1 << 2;
    static constexpr int kSweepUpFlag = 1 << 3;
    /// Traffic vehicles in the way are taken out of the world instead of counting.
    static constexpr int kRemoveTrafficFlag = 1 << 4;
    /// The box starts at the pose and reaches forward.
    static constexpr int kForwardFlag = 1 << 5;
    /// The machine in the player's hands is in the way too, which the other queries look through: a machine set
    /// down must not land on it.
    static constexpr int kMachineInHandFlag = 1 << 6;

    // Query masks: bit 0 collects the objects found; the others switch groups of layers on.
    static constexpr int kCollectBit = 1 << 0;
    static constexpr int kAllGroupsMask = 126;
    static constexpr int kDefaultLayersMask = 32;
    static constexpr int kCollectMask = 15;

    static constexpr float kProbeHeight = 0.2f; // metres
    static constexpr float kFootprintHeight = 1;

    /// Whether anything of any layer group is in the region swept from `raise` above the pose over `distance`.
    static bool IsBlocked(const ProbeBox& box, float raise, float distance);
    /// Swept from 0.25 m above the pose to 1.25 m above the top of the box.
    static bool IsBlockedStanding(const ProbeBox& box);
    /// The same as `IsBlocked` against layers 0, 4 and 21 and the buildings alone.
    static bool IsBlockedByDefaultLayers(const ProbeBox& box, float raise, float distance);

    /// The `T` of each object met, once for each of its colliders that the sweep met.
    template <class T>
    static std::vector<Ref<T>> CollectHits(const ProbeBox& box, float raise, float distance) {
        std::vector<Ref<T>> found;
        for (const Ref<GameObject>& object : Query(kCollectMask, box, raise, distance).objects) {
            if (const Ref<T> component = object->GetComponent<T>()) {
                found.push_back(component);
            }
        }
        return found;
    }
    template <class T>
    static std::vector<Ref<T>> CollectHitsStanding(const ProbeBox& box, float extraRaise) {
        return CollectHits<T>(box, box.size.y + extraRaise, box.size.y);
    }

    /// Faces are outside. The collider's centre is placed by its transform; its size is taken unscaled.
    static bool BoxContainsPoint(const BoxCollider& box, const Vector3& point);
    static bool OrientedBoxContainsPoint(const Vector3& point, const Vector3& size, const Quaternion& rotation,
                                         const Vector3& center);
    static bool AlignedBoxContainsPoint(const Vector3& point, const Vector3& size, const Vector3& center);
    /// Whether each coordinate of `offset` is strictly within half of `size`.
    static bool InsideHalfExtents(const Vector3& size, const Vector3& offset);

    /// The layers that a query mask lets the sweep meet.
    static LayerMask LayersOf(int queryMask);

    /// Takes a traffic vehicle out of the world: the traffic system's. Without one, a vehicle counts as any object.
    static void SetTrafficRemover(Delegate<void(GameObject& vehicle)> remover);

private:
    struct Result {
        bool hit = false;
        std::vector<Ref<GameObject>> objects;
    };

    static Result Query(int queryMask, const ProbeBox& box, float raise, float distance);
};

} // namespace sitework
