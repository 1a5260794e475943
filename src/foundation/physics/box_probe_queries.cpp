// Whether a box-shaped region at a pose is free, and what is in it: the question placement asks before it puts a
// machine, cargo or a mission's objects into the world.
#include "foundation/physics/box_probe_queries.h"

#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/physics.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "foundation/physics/physics_layer.h"

namespace sitework {
namespace {

// Shared by all queries: `SetTrafficRemover` fills it and `Query` reads it.
struct ProbeState {
    Delegate<void(GameObject&)> removeTraffic;
};
EngineStatic<ProbeState> probe;

// The bits of a query mask that switch on each group of layers.
constexpr int kObjectGroupBits = (1 << 1) | (1 << 2) | (1 << 3); // machines and objects: 11, 12, 16, 18
constexpr int kCargoGroupBit = 1 << 4;                           // cargo and display copies: 19, 24
constexpr int kDefaultGroupBit = 1 << 5;                         // 0, 4, 21 and the buildings
constexpr int kTrafficGroupBit = 1 << 6;
// Taken out of every mask by `LayersOf`; only `kMachineInHandFlag` brings it back, in `Query`.
constexpr int kNeverProbedLayer = PhysicsLayer::ActiveMachine;

constexpr float kStandingLift = 1.25f; // metres above the pose at which the standing sweep starts, plus the height
// This is 0.25 m less than the lift, so a downward sweep stops that far above the pose and does
// not reach the ground there.
constexpr float kStandingReach = 1.0f; // metres beyond the height that the standing sweep covers

// Strict, so a size of 2 holds 0.99 but not 1, and a size of 0 holds nothing.
bool Within(float value, float size) {
    return Mathf::Abs(value) < size * 0.5f;
}

} // namespace

// Either pointer may be null and then excludes nothing; one that is set must stay valid for the
// whole query.
bool ProbeBox::Ignores(const Transform& transform) const {
    return (ignored && transform.IsChildOf(*ignored)) || (ignoredImplement && transform.IsChildOf(*ignoredImplement));
}

// One bit of the object group is enough to switch on all its layers. `kCollectMask`, 15, thus
// means layers 11, 12, 16 and 18 plus collecting, `kAllGroupsMask`, 126, turns on all four groups,
// and bit 0 adds no layer.
LayerMask BoxProbeQueries::LayersOf(int queryMask) {
    LayerMask layers;
    if ((queryMask & kDefaultGroupBit) != 0) {
        layers = layers | LayerMask::Of(0, 4, 21, PhysicsLayer::Building);
    }
    if ((queryMask & kTrafficGroupBit) != 0) {
        layers = layers | LayerMask::Of(PhysicsLayer::kTrafficLayer);
    }
    if ((queryMask & kObjectGroupBits) != 0) {
        layers = layers | LayerMask::Of(11, 12, 16, 18);
    }
    if ((queryMask & kCargoGroupBit) != 0) {
        layers = layers | LayerMask::Of(19, 24);
    }
    return layers.Without(kNeverProbedLayer);
}

// Replaces the remover set before; an empty one makes vehicles count as obstacles again.
void BoxProbeQueries::SetTrafficRemover(Delegate<void(GameObject&)> remover) {
    probe->removeTraffic = std::move(remover);
}

// `raise` and `distance` run along the box's own up axis, not the world's. `objects` is filled
// only when the mask has `kCollectBit`; otherwise only `hit` has meaning.
BoxProbeQueries::Result BoxProbeQueries::Query(int queryMask, const ProbeBox& box, float raise, float distance) {
    const Vector3 up = box.rotation * Vector3::Up();
    // Half the probe's height puts its underside, not its middle, at `raise` above the pose.
    Vector3 center{0, kProbeHeight * 0.5f, 0};
    // A given offset wins over `kForwardFlag`, and its y is not used. With the forward flag alone,
    // a `size.z` of 6 puts the centre 3 m ahead, so the box spans 0 to 6 m.
    if ((box.flags & kOffsetGivenFlag) != 0) {
        center = {box.offset.x, kProbeHeight * 0.5f, box.offset.z};
    } else if ((box.flags & kForwardFlag) != 0) {
        center = {0, kProbeHeight * 0.5f, box.size.z * 0.5f};
    }
    const OrientedBox swept{box.position + up * raise + box.rotation * center,
                            Vector3{box.size.x, kProbeHeight, box.size.z} * 0.5f, box.rotation};
    const Vector3 direction = (box.flags & kSweepUpFlag) != 0 ? up : -up;
    LayerMask layers = LayersOf(queryMask);
    // Has to come after `LayersOf`, which strips this layer.
    if ((box.flags & kMachineInHandFlag) != 0) {
        layers = layers | LayerMask::Of(PhysicsLayer::ActiveMachine);
    }
    const QueryFilter filter = QueryFilter::Solid(layers);

    Result result;
    const bool collect = (queryMask & kCollectBit) != 0;
    // A hit may have to be skipped here, and the nearest one could hide a real obstacle behind it,
    // so all hits are needed. When every hit counts, the single cast below is enough.
    if (collect || (box.flags & kRemoveTrafficFlag) != 0 || box.ignored || box.ignoredImplement) {
        for (const RaycastHit& hit : Physics::BoxCastAll(swept, direction, distance, filter)) {
            // Tested before the traffic branch, so that an ignored vehicle is not taken out
            // either.
            if (box.Ignores(hit.GetTransform())) {
                continue;
            }
            GameObject& object = hit.GetTransform().GetGameObject();
            if ((box.flags & kRemoveTrafficFlag) != 0 && object.Layer() == PhysicsLayer::kTrafficLayer &&
                probe->removeTraffic) {
                Log::Info("{} was in the way and is taken out", object.Describe());
                probe->removeTraffic(object);
                continue;
            }
            result.hit = true;
            // One obstacle settles a yes or no question. Vehicles later in the list then stay in
            // the world, while those met earlier are already gone.
            if (!collect) {
                break;
            }
            result.objects.push_back(&object);
        }
    } else {
        result.hit = Physics::BoxCast(swept, direction, distance, filter).has_value();
    }

    // Later queries meet the marker only if they probe `markerLayer`; the default 0 belongs to the
    // default group.
    if ((box.flags & kFootprintFlag) != 0 && !result.hit) {
        GameObject& marker = GameObject::Create("Placement footprint");
        marker.SetLayer(box.markerLayer);
        marker.GetTransform().SetPositionAndRotation(box.position, box.rotation);
        BoxCollider& footprint = marker.AddComponent<BoxCollider>();
        footprint.SetSize({box.size.x, kFootprintHeight, box.size.z});
        footprint.SetCenter({box.offset.x, kFootprintHeight * 0.5f, box.offset.z});
        // Destruction waits for the end of the frame, so the collider still blocks the queries
        // made until then and needs no clearing up later.
        Destroy(&marker);
    }
    return result;
}

bool BoxProbeQueries::IsBlocked(const ProbeBox& box, float raise, float distance) {
    // Bit 0 is clear in this mask, so nothing is collected and the search can stop at the first
    // obstacle.
    return Query(kAllGroupsMask, box, raise, distance).hit;
}

bool BoxProbeQueries::IsBlockedStanding(const ProbeBox& box) {
    // For a box 3 m high the probe starts 4.25 m up and travels 4 m down.
    return IsBlocked(box, box.size.y + kStandingLift, box.size.y + kStandingReach);
}

bool BoxProbeQueries::IsBlockedByDefaultLayers(const ProbeBox& box, float raise, float distance) {
    // `kMachineInHandFlag` still adds its layer to this query.
    return Query(kDefaultLayersMask, box, raise, distance).hit;
}

bool BoxProbeQueries::BoxContainsPoint(const BoxCollider& box, const Vector3& point) {
    const Transform& transform = box.GetTransform();
    return OrientedBoxContainsPoint(point, box.Size(), transform.Rotation(), transform.TransformPoint(box.Center()));
}

bool BoxProbeQueries::OrientedBoxContainsPoint(const Vector3& point, const Vector3& size, const Quaternion& rotation,
                                               const Vector3& center) {
    // Turning the offset back into the box's axes allows a plain comparison. In a box of size (1,
    // 1, 6) turned 90 degrees about y, a point 2 m along world x lies along local z and is inside.
    return InsideHalfExtents(size, Quaternion::Inverse(rotation) * (point - center));
}

bool BoxProbeQueries::AlignedBoxContainsPoint(const Vector3& point, const Vector3& size, const Vector3& center) {
    return InsideHalfExtents(size, point - center);
}

bool BoxProbeQueries::InsideHalfExtents(const Vector3& size, const Vector3& offset) {
    return Within(offset.x, size.x) && Within(offset.y, size.y) && Within(offset.z, size.z);
}

} // namespace sitework
