// The physics of one ground stack: a height field on its own object whose heights follow the stack's surface, its top
// layer included, so that wheels and tools meet heaps and loads as well as the dug ground; and the land's own field
// sunk, and the plain's slabs stood aside, under a stack laid over them.
#include "ground/tiles/ground_collider.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/heightfield_collider.h"
#include "engine_api/physics/physics.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "ground/surfaces/ground_kind_registry.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/load_bed.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace sitework {

namespace {

/// Colliders waiting for a refit, oldest first.
EngineStatic<std::deque<Ref<GroundCollider>>> pendingColliders;

/// The land's field is drawn finer than its own grid by at most this, so that a stack's edges lie on its lines.
constexpr int kMaxRefinement = 8;
/// Grid positions this close count as the same line.
constexpr float kGridTolerance = 1e-3f;

/// A rectangle in the units of a field's own grid, from its first corner.
struct GridRect {
    float x0 = 0;
    float z0 = 0;
    float x1 = 0;
    float z1 = 0;
};

/// A field of the land that sinks under the stacks laid over it, with its own grid kept to give back.
struct SunkField {
    Ref<HeightfieldCollider> field;
    int columns = 0;
    float spacing = 1.0f;
    std::vector<float> heights;
    std::vector<std::pair<const GroundCollider*, GridRect>> stacks;

    int Rows() const { return static_cast<int>(heights.size()) / columns; }
    float Height(int column, int row) const {
        return heights[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                       static_cast<std::size_t>(column)];
    }
    /// The height of the field's surface at a point of its grid, on the triangles the solver makes of each square
    /// (split from its second corner along x to its second along z), so that a finer grid draws the same surface.
    float SurfaceAt(float x, float z) const {
        const int column = std::clamp(static_cast<int>(std::floor(x)), 0, columns - 2);
        const int row = std::clamp(static_cast<int>(std::floor(z)), 0, Rows() - 2);
        const float u = x - static_cast<float>(column);
        const float v = z - static_cast<float>(row);
        return HeightfieldCollider::SurfaceInSquare(u, v, Height(column, row), Height(column + 1, row),
                                                    Height(column, row + 1), Height(column + 1, row + 1));
    }
    /// The finest step needed for every stack's edges to lie on the grid's lines, as a division of the own spacing.
    int Refinement() const {
        const auto onLines = [&](float at, int k) {
            const float scaled = at * static_cast<float>(k);
            return std::fabs(scaled - std::round(scaled)) < kGridTolerance * static_cast<float>(k);
        };
        for (int k = 1; k < kMaxRefinement; ++k) {
            const bool fits = std::ranges::all_of(stacks, [&](const auto& stack) {
                const GridRect& r = stack.second;
                return onLines(r.x0, k) && onLines(r.z0, k) && onLines(r.x1, k) && onLines(r.z1, k);
            });
            if (fits) {
                return k;
            }
        }
        return kMaxRefinement;
    }
    /// Its own heights again with no stack over it; otherwise the same surface on a grid fine enough for the stacks'
    /// edges, every corner whose squares all lie under a stack sunk, so that the land rises only outside the stacks.
    void Apply() const {
        if (!field) {
            return;
        }
        if (stacks.empty()) {
            field->SetSpacing(spacing);
            field->SetHeights(columns, heights);
            return;
        }
        const int k = Refinement();
        const float step = 1.0f / static_cast<float>(k);
        const int fineColumns = (columns - 1) * k + 1;
        const int fineRows = (Rows() - 1) * k + 1;
        std::vector<float> fine;
        fine.reserve(static_cast<std::size_t>(fineColumns) * static_cast<std::size_t>(fineRows));
        for (int row = 0; row < fineRows; ++row) {
            for (int column = 0; column < fineColumns; ++column) {
                const float x = static_cast<float>(column) * step;
                const float z = static_cast<float>(row) * step;
                const bool under = std::ranges::any_of(stacks, [&](const auto& stack) {
                    const GridRect& r = stack.second;
                    return x - step >= r.x0 - kGridTolerance && x + step <= r.x1 + kGridTolerance &&
                           z - step >= r.z0 - kGridTolerance && z + step <= r.z1 + kGridTolerance;
                });
                fine.push_back(SurfaceAt(x, z) - (under ? GroundCollider::kLandSinkDepth : 0.0f));
            }
        }
        field->SetSpacing(spacing * step);
        field->SetHeights(fineColumns, fine);
    }
};

EngineStatic<std::vector<SunkField>> sunkFields;

/// Slabs this far over a stack's edges still count as lying under it.
constexpr float kSlabTolerance = 0.05f;

/// A slab of the world's ground that stands aside while stacks lie over it, with its footprint and the stacks that do.
struct SteppedSlab {
    Ref<Collider> slab;
    Bounds bounds;
    std::vector<const GroundCollider*> stacks;
};

EngineStatic<std::vector<SteppedSlab>> steppedSlabs;

/// Whether a footprint lies wholly within the rectangle from `min` to `max`, seen from above.
bool LiesWithin(const Bounds& footprint, const Vector3& min, const Vector3& max) {
    return footprint.Min().x >= min.x - kSlabTolerance && footprint.Max().x <= max.x + kSlabTolerance &&
           footprint.Min().z >= min.z - kSlabTolerance && footprint.Max().z <= max.z + kSlabTolerance;
}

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
    // A height at every corner of the cells, the outer ones on the stack's edges, so that neighbouring fields meet
    // without a gap.
    columns = root.cellsX + 1;
    rows = root.cellsZ + 1;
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
    field->SetSpacing(root.cellSizeX, root.cellSizeZ);
    heights.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0.0f);
    refitted = false;
    if (!root.isAttached) {
        SinkLand();
    }
}

void GroundCollider::Unbind() {
    RestoreLand();
    tile = nullptr;
}

void GroundCollider::SinkLand() {
    const Vector3 min = tile->GetMinCorner();
    const Vector3 max = tile->GetMaxCorner();
    // A little inside the stack's edges, so that the land beside it is not taken for the land under it.
    const Vector3 half{(max.x - min.x) * 0.5f - 0.01f, 1000.0f, (max.z - min.z) * 0.5f - 0.01f};
    const OrientedBox box{{(min.x + max.x) * 0.5f, 0.0f, (min.z + max.z) * 0.5f}, half, Quaternion::Identity()};
    // A slab that another stack already stood aside is no longer in the world's queries.
    for (SteppedSlab& stepped : *steppedSlabs) {
        if (stepped.slab && LiesWithin(stepped.bounds, min, max)) {
            stepped.stacks.push_back(this);
        }
    }
    for (const Ref<Collider>& found : Physics::OverlapBox(box, QueryFilter(LayerMask::All()))) {
        // A slab of the plain wholly under the stack stands aside: the stack's own field is the ground there, and a
        // pit dug in it is a pit for the wheels too. The slabs beside it meet the field at its edges.
        if (!found->AttachedRigidbody() && GroundKindRegistry::IsGroundSlab(*found) &&
            LiesWithin(found->GetBounds(), min, max)) {
            steppedSlabs->push_back({found, found->GetBounds(), {this}});
            found->SetEnabled(false);
            continue;
        }
        auto* land = dynamic_cast<HeightfieldCollider*>(found.Get());
        // The land is a static field of its own: not a stack's, and on no body.
        if (land == nullptr || land == field.Get() || land->GetGameObject().GetComponent<GroundCollider>() ||
            land->AttachedRigidbody()) {
            continue;
        }
        auto entry = std::ranges::find_if(*sunkFields, [&](const SunkField& sunk) { return sunk.field.Get() == land; });
        if (entry == sunkFields->end()) {
            SunkField kept;
            kept.field = land;
            kept.columns = land->Columns();
            kept.spacing = land->Spacing();
            kept.heights.assign(land->Heights().begin(), land->Heights().end());
            sunkFields->push_back(std::move(kept));
            entry = sunkFields->end() - 1;
        }
        // The field lies centred on its object; its grid counts from its first corner.
        const Transform& transform = land->GetTransform();
        const float halfWidth = entry->spacing * static_cast<float>(entry->columns - 1) * 0.5f;
        const float halfDepth = entry->spacing * static_cast<float>(entry->Rows() - 1) * 0.5f;
        const Vector3 low = transform.InverseTransformPoint(min);
        const Vector3 high = transform.InverseTransformPoint(max);
        const GridRect rect{(std::min(low.x, high.x) + halfWidth) / entry->spacing,
                            (std::min(low.z, high.z) + halfDepth) / entry->spacing,
                            (std::max(low.x, high.x) + halfWidth) / entry->spacing,
                            (std::max(low.z, high.z) + halfDepth) / entry->spacing};
        entry->stacks.emplace_back(this, rect);
        entry->Apply();
    }
}

void GroundCollider::RestoreLand() {
    for (SunkField& sunk : *sunkFields) {
        if (std::erase_if(sunk.stacks, [&](const auto& stack) { return stack.first == this; }) > 0) {
            sunk.Apply();
        }
    }
    std::erase_if(*sunkFields, [](const SunkField& sunk) { return !sunk.field || sunk.stacks.empty(); });
    for (SteppedSlab& stepped : *steppedSlabs) {
        if (std::erase(stepped.stacks, this) > 0 && stepped.stacks.empty() && stepped.slab) {
            stepped.slab->SetEnabled(true);
        }
    }
    std::erase_if(*steppedSlabs, [](const SteppedSlab& stepped) { return !stepped.slab || stepped.stacks.empty(); });
}

void GroundCollider::Refit() {
    if (!tile || !field || columns < 2 || rows < 2) {
        return;
    }
    // The top layer's surface holds every layer below it: heaps and loads collide too.
    const GroundTile& top = tile->GetTopTile();
    const Transform& transform = GetTransform();
    const float lift = tile->isAttached ? transform.LocalPosition().y : transform.Position().y;
    // Each corner lies between the four cells that share it, at their mean height, where the ground's tools find the
    // ground at a cell's corner (`GetSmoothedHeight`); the outer corners take the neighbouring stacks' cells in.
    const int across = columns + 1;
    std::vector<float> cells(static_cast<std::size_t>(across) * static_cast<std::size_t>(rows + 1));
    for (int row = -1; row < rows; ++row) {
        for (int col = -1; col < columns; ++col) {
            cells[static_cast<std::size_t>((row + 1) * across + col + 1)] = top.GetHeightAcrossTiles(col, row);
        }
    }
    const auto cell = [&](int col, int row) { return cells[static_cast<std::size_t>((row + 1) * across + col + 1)]; };
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col) {
            const float mean =
                (cell(col, row) + cell(col - 1, row) + cell(col, row - 1) + cell(col - 1, row - 1)) * 0.25f;
            heights[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(col)] =
                mean - lift;
        }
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
    RestoreLand();
    tile = nullptr;
}

void GroundCollider::DescribeFields(FieldTable<GroundCollider>& /*fields*/) {}

SITEWORK_COMPONENT(GroundCollider);

} // namespace sitework
