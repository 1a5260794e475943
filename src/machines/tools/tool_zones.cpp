// Answers whether a ground point lies in a digging tool's cut or fill zone, by its boxes or by its baked points, and
// bakes those points from the tool's two volumes.
#include "machines/tools/tool_zones.h"

#include "engine_api/math/bounds.h"
#include "engine_api/math/ray.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/physics.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/system/log.h"
#include "foundation/core/box_test.h"
#include "foundation/spatial/point_tree.h"
#include "ground/tiles/ground_tile_table.h"
#include "machines/tools/digging_tool.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace sitework {

namespace {

// Each point's position in the list is stored as the tree's value, so a hit can be turned back
// into the exact float point. The tree therefore belongs to the list as it was at this moment:
// after points are added, removed or reordered it has to be built again.
std::shared_ptr<PointTree<int>> TreeOf(const std::vector<Vector3>& points) {
    auto tree = std::make_shared<PointTree<int>>(3);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double key[] = {points[i].x, points[i].y, points[i].z};
        tree->Insert(key, static_cast<int>(i));
    }
    return tree;
}

// `local` must be in the same tool-local frame as `points`. Without a tree there is no answer,
// which the baked tests treat as lying outside the zone.
std::optional<Vector3> Nearest(const PointTree<int>* tree, const std::vector<Vector3>& points, const Vector3& local) {
    if (!tree) {
        return std::nullopt;
    }
    const double key[] = {local.x, local.y, local.z};
    const std::optional<int> index = tree->FindNearestValue(key, -1.0);
    // The index came from the list the tree was built over. If that list has since shrunk, the
    // range check gives no match instead of a read past its end.
    if (!index || *index < 0 || static_cast<std::size_t>(*index) >= points.size()) {
        return std::nullopt;
    }
    return points[static_cast<std::size_t>(*index)];
}

} // namespace

ToolZones::ToolZones(DiggingTool& owner) : tool(owner) {}

ToolZones::~ToolZones() = default;

// The bounds test comes first as a coarse filter, and the box itself decides. Since both must
// pass, the tolerance cannot accept a point outside the collider's bounds. Unset entries are
// skipped, and an empty list gives false.
bool ToolZones::IsInCutBox(const Vector3& point) const {
    for (const Ref<BoxCollider>& box : tool.cutZones) {
        if (box && box->GetBounds().Contains(point) && BoxTest::ContainsPointInCollider(*box, point, boxTolerance)) {
            return true;
        }
    }
    return false;
}

bool ToolZones::IsInFillBox(const Vector3& point) const {
    for (const Ref<BoxCollider>& box : tool.fillZones) {
        if (!box) {
            continue;
        }
        const Bounds bounds = box->GetBounds();
        if (bounds.Contains(point)) {
            if (BoxTest::ContainsPointInCollider(*box, point, boxTolerance)) {
                return true;
            }
            // A point within the bounds but outside the box itself, as near the corners of a
            // tilted box, is not given the column test. Another box may still accept it.
            continue;
        }
        // The column above the box counts too, so that a heap standing over the bucket's rim is scooped.
        const Vector3 min = bounds.Min();
        const Vector3 max = bounds.Max();
        // The column stands on the bounds' footprint, edges included. With bounds from (0, 1, 0)
        // to (1, 2, 1), the point (0.5, 5, 0.5) counts, while (0.5, 0.5, 0.5), under the box, does
        // not.
        if (min.x <= point.x && point.x <= max.x && min.z <= point.z && point.z <= max.z && point.y >= max.y) {
            return true;
        }
    }
    return false;
}

void ToolZones::BuildTrees() {
    fillTree = TreeOf(tool.fillPoints);
    cutTree = TreeOf(tool.cutPoints);
}

// The points stay in the tool, but both baked tests answer false until BuildTrees runs again.
void ToolZones::DropTrees() {
    fillTree = nullptr;
    cutTree = nullptr;
}

// Points, counts and trees are cleared together, because the trees hold indexes into these lists
// and the counts repeat their sizes.
void ToolZones::ClearPoints() {
    tool.fillPoints.clear();
    tool.cutPoints.clear();
    tool.fillPointCount = 0;
    tool.cutPointCount = 0;
    DropTrees();
}

// The search runs in tool space, so the baked points need no update when the tool moves. The
// winner is then taken back to world space, where the half-cell limits apply along the world axes.
// Only that one nearest point is tested.
bool ToolZones::IsInBakedCut(const Vector3& point) const {
    const Transform& pose = tool.GetTransform();
    const std::optional<Vector3> nearest = Nearest(cutTree.get(), tool.cutPoints, pose.InverseTransformPoint(point));
    if (!nearest) {
        return false;
    }
    const Vector3 cut = pose.TransformPoint(*nearest);
    const float half = GroundTileTable::kCellSize * 0.5f;
    return std::abs(point.x - cut.x) <= half && std::abs(point.y - cut.y) <= half && std::abs(point.z - cut.z) <= half;
}

bool ToolZones::IsInBakedFill(const Vector3& point) const {
    const Transform& pose = tool.GetTransform();
    const std::optional<Vector3> nearest = Nearest(fillTree.get(), tool.fillPoints, pose.InverseTransformPoint(point));
    if (!nearest) {
        return false;
    }
    const Vector3 fill = pose.TransformPoint(*nearest);
    const float half = GroundTileTable::kCellSize * 0.5f;
    // No upper bound: ground heaped over the bucket is in it.
    return std::abs(point.x - fill.x) <= half && std::abs(point.z - fill.z) <= half && point.y >= fill.y - half;
}

// Returns the grid points inside `collider`, in tool space. The collider is switched on for the
// physics queries, which pass over disabled colliders, and is put back to its former state at the
// end.
std::vector<Vector3> ToolZones::SampleCollider(Collider& collider) {
    const bool wasEnabled = collider.IsEnabled();
    collider.SetEnabled(true);
    // The grid spans the renderer's bounds, not the collider's, so any part of the volume outside
    // the renderer's box gets no points.
    const Bounds bounds = tool.gridRenderer->GetBounds();
    const Vector3 size = bounds.Size();
    const Vector3 extents = bounds.extents;
    const float s = tool.pointSpacing;
    // The layers are s apart but counted as if 0.75 s, so that the lowest reach below the box; only points inside
    // the collider are kept.
    const int nx = static_cast<int>(std::ceil(size.x / s));
    // With a height of 1.5 and s = 0.5 this gives ceil(1.5 / 0.375) = 4 layers, at depths 0.25,
    // 0.75, 1.25 and 1.75 below the top. The spacing must be above zero, as all three counts
    // divide by it.
    const int ny = static_cast<int>(std::ceil(size.y / (0.75f * s)));
    const int nz = static_cast<int>(std::ceil(size.z / s));
    // The first point lies half a spacing in from the corner with the lowest x, highest y and
    // lowest z; the layers go down from there.
    const Vector3 start = bounds.center + Vector3{-extents.x, extents.y, -extents.z} + Vector3{s, -s, s} * 0.5f;
    std::vector<Vector3> result;
    const Vector3 middle = collider.GetBounds().center;
    for (int j = 0; j < nx; ++j) {
        for (int i = 0; i < ny; ++i) {
            for (int k = 0; k < nz; ++k) {
                const Vector3 p =
                    start + Vector3{static_cast<float>(j) * s, -static_cast<float>(i) * s, static_cast<float>(k) * s};
                // A sphere of radius s also touches the collider from points just outside it, so
                // this only discards the distant ones. The ray below settles the rest.
                const std::vector<Ref<Collider>> near = Physics::OverlapSphere(p, s);
                if (std::find(near.begin(), near.end(), Ref<Collider>(&collider)) == near.end()) {
                    continue;
                }
                const Vector3 toMiddle = middle - p;
                // At the exact middle there is no direction to normalise, so the ray goes straight
                // down.
                const Vector3 d = toMiddle.SqrMagnitude() > 0 ? toMiddle.Normalized() : Vector3::Down();
                // The ray starts 2 units behind p and runs through it toward the middle. If it
                // meets the surface 0.5 before p, the dot product is -0.5 and p is kept; if it
                // meets it 0.3 after p, the value is 0.3 and p is dropped.
                const std::vector<RaycastHit> hits = Physics::RaycastAll(Ray(p - d * 2.0f, d));
                const auto hit = std::find_if(hits.begin(), hits.end(),
                                              [&](const RaycastHit& h) { return h.collider.Get() == &collider; });
                if (hit == hits.end() || Vector3::Dot(d, hit->point - p) > 0) {
                    continue; // the surface lies beyond the point: it is outside
                }
                result.push_back(tool.GetTransform().InverseTransformPoint(p));
            }
        }
    }
    collider.SetEnabled(wasEnabled);
    return result;
}

// All three references are checked before anything is cleared, so a refused bake leaves the
// earlier points and trees in place. Only the first missing one is logged.
bool ToolZones::Bake() {
    if (!tool.gridRenderer) {
        Log::Info("The tool '{}' has no grid renderer to bake its points over", tool.Name());
        return false;
    }
    if (!tool.fillBakeCollider) {
        Log::Info("The tool '{}' has no fill volume to bake", tool.Name());
        return false;
    }
    if (!tool.cutBakeCollider) {
        Log::Info("The tool '{}' has no cut volume to bake", tool.Name());
        return false;
    }
    ClearPoints();
    tool.fillPoints = SampleCollider(*tool.fillBakeCollider);
    tool.fillPointCount = static_cast<int>(tool.fillPoints.size());
    tool.cutPoints = SampleCollider(*tool.cutBakeCollider);
    tool.cutPointCount = static_cast<int>(tool.cutPoints.size());
    // The trees come last because they index the finished lists. A volume that yields no points
    // still counts as baked, and the result is true.
    BuildTrees();
    return true;
}

} // namespace sitework
