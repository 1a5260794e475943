// The physics of one ground stack: a height field on its own object whose heights follow the stack's surface, its top
// layer included, so that wheels and tools meet heaps and loads as well as the dug ground.
#include "ground/tiles/ground_collider.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/physics/heightfield_collider.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_sampling.h"
#include "ground/tiles/load_bed.h"

#include <algorithm>
#include <vector>

namespace sitework {

namespace {

/// Colliders waiting for a refit, oldest first.
EngineStatic<std::deque<Ref<GroundCollider>>> pendingColliders;

} // namespace

GroundCollider& GroundCollider::Create(Transform* parent, int layer) {
    GameObject& object = GameObject::Create("Ground Collider", parent);
    object.SetLayer(layer);
    GroundCollider& collider = object.AddComponent<GroundCollider>();
    collider.field = &object.AddComponent<HeightfieldCollider>();
    return collider;
}

void GroundCollider::Bind(GroundTile& root) {
    tile = &root;
    columns = root.cellsX;
    rows = root.cellsZ;
    // One height a cell, the outer ones on the tile's edges, so that neighbouring fields meet without a gap.
    spacing = columns > 1 ? root.sizeX / static_cast<float>(columns - 1) : root.sizeX;
    Transform& transform = GetTransform();
    if (root.isAttached) {
        const Vector3 min = root.GetMinCorner();
        const Vector3 max = root.GetMaxCorner();
        transform.SetLocalPosition({(min.x + max.x) * 0.5f, kAttachedLift, (min.z + max.z) * 0.5f});
        transform.SetLocalRotation(Quaternion::Identity());
    } else {
        const Vector3 centre = root.GetCenter();
        transform.SetPosition({centre.x, 0, centre.z});
    }
    if (!field) {
        field = GetGameObject().GetComponent<HeightfieldCollider>();
    }
    field->SetSpacing(spacing);
    heights.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0.0f);
    refitted = false;
}

void GroundCollider::Unbind() {
    tile = nullptr;
}

void GroundCollider::Refit() {
    if (!tile || !field || columns < 2 || rows < 2) {
        return;
    }
    // The top layer's surface holds every layer below it: heaps and loads collide too.
    GroundTile& top = tile->GetTopTile();
    const Transform& transform = GetTransform();
    const Vector3 local = tile->isAttached ? transform.LocalPosition() : transform.Position();
    const float halfWidth = spacing * static_cast<float>(columns - 1) * 0.5f;
    const float halfDepth = spacing * static_cast<float>(rows - 1) * 0.5f;
    std::vector<float> xs(static_cast<std::size_t>(columns));
    std::vector<float> zs(static_cast<std::size_t>(rows));
    for (int col = 0; col < columns; ++col) {
        xs[static_cast<std::size_t>(col)] = local.x - halfWidth + spacing * static_cast<float>(col);
    }
    for (int row = 0; row < rows; ++row) {
        zs[static_cast<std::size_t>(row)] = local.z - halfDepth + spacing * static_cast<float>(row);
    }
    GroundTileSampling::GetInterpolatedHeightsAt(top, xs, zs, heights);
    for (float& height : heights) {
        height -= local.y;
    }
    field->SetHeights(columns, heights);
    refitted = true;
}

void GroundCollider::Queue() {
    if (queued) {
        return;
    }
    queued = true;
    pendingColliders->push_back(this);
}

bool GroundCollider::RefitNext() {
    while (!pendingColliders->empty()) {
        const Ref<GroundCollider> next = pendingColliders->front();
        pendingColliders->pop_front();
        if (!next) {
            continue;
        }
        next->queued = false;
        if (next->tile) {
            next->Refit();
            return true;
        }
    }
    return false;
}

std::size_t GroundCollider::PendingCount() {
    return pendingColliders->size();
}

void GroundCollider::OnDestroy() {
    tile = nullptr;
}

void GroundCollider::DescribeFields(FieldTable<GroundCollider>& /*fields*/) {}

SITEWORK_COMPONENT(GroundCollider);

} // namespace sitework
