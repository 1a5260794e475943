// Shows and hides the placed props of one prop set around a moving target: a prop in range and in view has a command
// buffer on the camera, and one in range has a collider record in the pool.
#include "world/streaming/prop_streamer.h"

#include "camera_input/camera/camera_frustum.h"
#include "camera_input/camera/game_camera_controller.h"
#include "data/config/game_flags.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "foundation/math/flat_vector.h"
#include "world/streaming/collider_proxy_pool.h"
#include "world/streaming/collider_proxy_record.h"
#include "world/streaming/placed_prop_kind.h"

#include <fmt/format.h>

namespace sitework {

// Walks the placements in batches, one batch per Step, and compares each one's stored flags with
// its current range and view, acting only on a change. Kinds are looked up by propId; they build
// and detach the command buffers, while collider records go to the pool under a key made from the
// placement's index. That index must therefore keep naming the same placement while its record is
// in the pool. HideAll undoes both states for the whole set at once, whatever the batch position.
void PointToType::DescribeFields(FieldTable<PointToType>& fields) {
    fields.Add("position", &PointToType::position);
    fields.Add("rotation", &PointToType::rotation);
    fields.Add("propId", &PointToType::propId);
}

// The map stores pointers into the caller's vector, so that vector must outlive this object and
// must not reallocate. Kind id 0 is left out, and of two kinds with the same id the first wins.
PropStreamer::PropStreamer(Ref<Transform> target, std::vector<PlacedPropKind>& kinds,
                           std::vector<PointToType> placements, ColliderProxyPool* pool)
    : target(target), placements(std::move(placements)), pool(pool) {
    for (PlacedPropKind& kind : kinds) {
        if (kind.kindId != 0 && !renderers.contains(kind.kindId)) {
            renderers.emplace(kind.kindId, &kind);
        }
    }
}

bool PropStreamer::IsWithin(float ax, float az, float bx, float bz, float range) {
    // Both heights go in as 0, so a prop far above or below the target counts by its ground
    // distance alone.
    return FlatVector::IsWithin(FlatVector::SqrDistanceXZ({ax, 0, az}, {bx, 0, bz}), range);
}

std::string PropStreamer::OwnerKey(int index) {
    return fmt::format("{}{}", kOwnerPrefix, index);
}

void PropStreamer::Step() {
    if (!GameFlags::IsInGame() || !target) {
        return;
    }
    const Ref<GameCameraController> cameras = GameCameraController::Instance();
    const CameraFrustum* frustum = cameras ? &cameras->GetFrustum() : nullptr;
    const Vector3 centre = target->Position();
    const int count = static_cast<int>(placements.size());
    // With 25 placements and a batch of 10, successive steps cover 0 to 9, 10 to 19 and 20 to 24,
    // then start again at 0.
    const int end = std::min(count, batchStart + batchSize);
    for (int i = batchStart; i < end; ++i) {
        PointToType& placement = placements[static_cast<std::size_t>(i)];
        // Advanced before the lookup, so a placement of an unknown kind is passed over without
        // holding up the batch.
        batchStart = i + 1;
        const auto found = renderers.find(placement.propId);
        if (found == renderers.end()) {
            continue;
        }
        PlacedPropKind& kind = *found->second;
        const bool inRange = IsWithin(centre.x, centre.z, placement.position.x, placement.position.z, viewDistance);
        // Without a camera controller there is no frustum, and range alone decides.
        const bool visible = !frustum || frustum->IsSphereWithinDistance(placement.position, viewDistance, kViewRadius);
        const bool hide = !inRange || !visible;
        if (placement.shown && hide) {
            Hide(placement, kind);
        } else if (!placement.shown && !hide) {
            placement.buffer = kind.Attach(placement.position, placement.rotation);
            placement.shown = true;
            ++shownCount;
        }
        // The collider goes by range alone: what the camera does not see can still be struck.
        if (placement.colliding && !inRange) {
            RemoveCollider(i);
        } else if (!placement.colliding && inRange) {
            AddCollider(i, kind);
        }
    }
    if (batchStart >= count) {
        batchStart = 0;
    }
}

void PropStreamer::Hide(PointToType& placement, PlacedPropKind& kind) {
    placement.shown = false;
    // Detach needs the buffer to take it off the camera, so the placement's reference is dropped
    // only afterwards.
    kind.Detach(placement.buffer);
    placement.buffer.reset();
    --shownCount;
}

void PropStreamer::AddCollider(int index, const PlacedPropKind& kind) {
    PointToType& placement = placements[static_cast<std::size_t>(index)];
    // Flag and count change even without a pool, which keeps them in step with RemoveCollider.
    placement.colliding = true;
    ++collidingCount;
    if (pool) {
        auto record =
            std::make_shared<ColliderProxyRecord>(placement.position, placement.rotation, kind.boxCenter, kind.boxSize);
        record->owner = OwnerKey(index);
        pool->AddRecord(std::move(record));
    }
}

void PropStreamer::RemoveCollider(int index) {
    placements[static_cast<std::size_t>(index)].colliding = false;
    --collidingCount;
    if (pool) {
        pool->RemoveRecordsOf(OwnerKey(index));
    }
}

void PropStreamer::HideAll() {
    for (int i = 0; i < static_cast<int>(placements.size()); ++i) {
        PointToType& placement = placements[static_cast<std::size_t>(i)];
        // Checked before the shown test, because a prop out of view can still have a collider.
        if (placement.colliding) {
            RemoveCollider(i);
        }
        if (!placement.shown) {
            continue;
        }
        if (const auto found = renderers.find(placement.propId); found != renderers.end()) {
            Hide(placement, *found->second);
        }
    }
    shownCount = 0;
}

} // namespace sitework
