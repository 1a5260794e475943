// Finds the points near a place among a fixed array of world positions: traffic nodes, ground vertices, cargo samples.
#include "foundation/spatial/spatial_tree.h"

#include "engine_api/math/quaternion.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "foundation/math/polygon_contains_point.h"

#include <limits>
#include <numeric>
#include <utility>

namespace sitework {

namespace {

// One drawer is held for the whole module, so it serves the rotated-rectangle queries of each
// tree. While it is null, those queries draw nothing.
struct MarkerHook {
    SpatialTree::MarkerDrawer drawer = nullptr;
};
EngineStatic<MarkerHook> markerHook;

constexpr float kMarkerSize = 0.1f;

/// The ground-plane offset from the query to a node's point.
Vector3 FlatOffset(const Vector3& nodePoint, const Vector3& query) {
    // Clearing the height makes flat distances ignore it. It also makes the gap at a node split on
    // y zero, so a flat query cannot rule out either side there.
    Vector3 offset = nodePoint - query;
    offset.y = 0.0f;
    return offset;
}

void DrawMarker(const Vector3& center, const Color& color) {
    if (markerHook->drawer != nullptr) {
        markerHook->drawer(center, kMarkerSize, color);
    }
}

} // namespace

/// A rectangle turned about its centre: one corner and the unit directions of the two edges that meet there.
struct SpatialTree::RotatedRect {
    // `Contains` measures from corner 0 alone; the other three serve only as markers.
    Vector3 corners[4];
    Vector3 alongWidth;
    Vector3 alongDepth;
    float width = 0.0f;
    float depth = 0.0f;

    // Projects the offset from corner 0 onto both edges, all four bounds included. For an unturned
    // rectangle of width 4 and depth 2 about the origin, corner 0 is (-2, 0, -1). The point (1, 5,
    // 0) then gives u = 3 and v = 1 and lies inside, its height ignored.
    bool Contains(const Vector3& point) const {
        Vector3 offset = point - corners[0];
        offset.y = 0.0f;
        const float u = Vector3::Dot(offset, alongWidth);
        const float v = Vector3::Dot(offset, alongDepth);
        return u >= 0.0f && u <= width && v >= 0.0f && v <= depth;
    }
};

// An empty input yields a tree without nodes. The queries test for that before they start at node
// 0, which is the root otherwise.
SpatialTree SpatialTree::Build(std::span<const Vector3> points) {
    SpatialTree tree;
    if (points.empty()) {
        Log::Warning("A point tree was built from no points; it finds nothing");
        return tree;
    }
    // Only this list of indices is rearranged. The caller's array keeps its order, and the indices
    // that queries return refer to it.
    std::vector<int> order(points.size());
    std::iota(order.begin(), order.end(), 0);
    tree.nodes.reserve(points.size());
    tree.BuildRange(points, order, 0, static_cast<int>(points.size()) - 1, 0);
    return tree;
}

// Builds the subtree for the positions `lo` to `hi` of `order`, both included, and returns its
// node index. The range must not be empty, which the tests before the recursive calls ensure. Axes
// alternate with depth between 0 and 1, so z never splits a node.
int SpatialTree::BuildRange(std::span<const Vector3> points, std::vector<int>& order, int lo, int hi, int depth) {
    const int axis = depth % 2;
    const auto coordinate = [&](int position) { return points[static_cast<std::size_t>(order[position])][axis]; };

    // Median of three, then a partition in which the pivot walks up past every point not above it.
    const int mid = (lo + hi) / 2;
    const float a = coordinate(lo);
    const float b = coordinate(hi);
    const float m = coordinate(mid);
    int pivot = 0;
    // With 7, 2 and 4 at `lo`, `mid` and `hi`, a > b holds, m is neither above a nor at least b,
    // and `hi` with its 4 becomes the pivot.
    if (a > b) {
        pivot = m > a ? lo : (b <= m ? mid : hi);
    } else {
        pivot = a > m ? lo : (m <= b ? mid : hi);
    }
    std::swap(order[lo], order[pivot]);
    int split = lo;
    if (lo < hi) {
        const float value = coordinate(lo);
        int i = lo + 1;
        int j = hi;
        // The pivot stays at i - 1 throughout, and everything from j + 1 on is greater than it.
        // Coordinates 5, 8, 3, 5 become 5, 5, 3, 8 and then 5, 3, 5, 8, with the pivot at position
        // 2. Equal coordinates thus end on the lower side, and the upper side is strictly greater;
        // the searches rely on this when they skip a side.
        while (i <= j) {
            if (coordinate(i) > value) {
                std::swap(order[i], order[j]);
                --j;
            } else {
                std::swap(order[i - 1], order[i]);
                ++i;
            }
        }
        split = i - 1;
    }

    // The node is added before its children, which puts the root at index 0. The recursion appends
    // to `nodes`, so the parent is looked up again by index afterwards.
    const int index = static_cast<int>(nodes.size());
    const int item = order[split];
    nodes.push_back({points[static_cast<std::size_t>(item)], item, axis});
    if (lo < split) {
        const int lower = BuildRange(points, order, lo, split - 1, depth + 1);
        nodes[index].children[0] = lower;
    }
    if (split < hi) {
        const int upper = BuildRange(points, order, split + 1, hi, depth + 1);
        nodes[index].children[1] = upper;
    }
    return index;
}

// Measures in all three dimensions, unlike the radius and ring queries, and returns `kNone` for an
// empty tree.
int SpatialTree::FindNearest(const Vector3& point) const {
    float best = std::numeric_limits<float>::max();
    int bestIndex = kNone;
    if (!nodes.empty()) {
        FindNearest(0, point, best, bestIndex);
    }
    return bestIndex;
}

// The strict comparison keeps the first point found when several are equally near.
void SpatialTree::FindNearest(int index, const Vector3& point, float& bestSqrDistance, int& bestIndex) const {
    const Node& node = nodes[static_cast<std::size_t>(index)];
    const float sqrDistance = (node.point - point).SqrMagnitude();
    if (sqrDistance < bestSqrDistance) {
        bestSqrDistance = sqrDistance;
        bestIndex = node.itemIndex;
    }
    const float difference = point[node.axis] - node.point[node.axis];
    const int near = difference > 0.0f ? 1 : 0;
    if (node.children[near] != kNone) {
        FindNearest(node.children[near], point, bestSqrDistance, bestIndex);
    }
    const int far = node.children[1 - near];
    // Tested after the near side, which may have lowered the best distance. For a query at x = 7
    // and a node at x = 4, the far side is at least 3 away and is skipped once the best square is
    // 9 or less.
    if (far != kNone && bestSqrDistance > difference * difference) {
        FindNearest(far, point, bestSqrDistance, bestIndex);
    }
}

// Matches are appended and `items` is not cleared, so a caller may gather several queries in one
// list. They come in visiting order, not by distance.
void SpatialTree::QueryRadius(std::vector<int>& items, const Vector3& point, float radius) const {
    if (!nodes.empty()) {
        CollectFlat(0, items, point, 0.0f, radius * radius, false);
    }
}

std::vector<int> SpatialTree::QueryRadius(const Vector3& point, float radius) const {
    std::vector<int> items;
    QueryRadius(items, point, radius);
    return items;
}

// Both radii are excluded: a point straight above or below the centre is not found even with an
// inner radius of 0.
void SpatialTree::QueryRing(std::vector<int>& items, const Vector3& point, float innerRadius, float outerRadius) const {
    if (!nodes.empty()) {
        CollectFlat(0, items, point, innerRadius * innerRadius, outerRadius * outerRadius, true);
    }
}

void SpatialTree::CollectFlat(int index, std::vector<int>& items, const Vector3& point, float innerSqr, float outerSqr,
                              bool ring) const {
    const Node& node = nodes[static_cast<std::size_t>(index)];
    const Vector3 offset = FlatOffset(node.point, point);
    const float sqrDistance = offset.SqrMagnitude();
    if (ring ? (innerSqr < sqrDistance && sqrDistance < outerSqr) : sqrDistance <= outerSqr) {
        items.push_back(node.itemIndex);
    }
    // The gap runs from query to node, so a negative one means that the query lies on the upper
    // side.
    const float gap = offset[node.axis];
    const int near = gap < 0.0f ? 1 : 0;
    if (node.children[near] != kNone) {
        CollectFlat(node.children[near], items, point, innerSqr, outerSqr, ring);
    }
    const int far = node.children[1 - near];
    // Only the outer radius can rule out a side. With a query at x = 10, a node at x = 6 and a
    // radius of 3, the gap squared is 16 against 9, and the lower side is skipped.
    if (far != kNone && gap * gap < outerSqr) {
        CollectFlat(far, items, point, innerSqr, outerSqr, ring);
    }
}

std::vector<int> SpatialTree::QuerySphere(const Vector3& point, float radius) const {
    std::vector<int> items;
    if (!nodes.empty()) {
        CollectSphere(0, items, point, radius * radius);
    }
    return items;
}

// Same walk as `CollectFlat`, but the offset keeps its height, so nodes split on y can rule out a
// side as well.
void SpatialTree::CollectSphere(int index, std::vector<int>& items, const Vector3& point, float radiusSqr) const {
    const Node& node = nodes[static_cast<std::size_t>(index)];
    const Vector3 offset = node.point - point;
    if (offset.SqrMagnitude() <= radiusSqr) {
        items.push_back(node.itemIndex);
    }
    const float gap = offset[node.axis];
    const int near = gap < 0.0f ? 1 : 0;
    if (node.children[near] != kNone) {
        CollectSphere(node.children[near], items, point, radiusSqr);
    }
    const int far = node.children[1 - near];
    if (far != kNone && gap * gap < radiusSqr) {
        CollectSphere(far, items, point, radiusSqr);
    }
}

void SpatialTree::QueryArea(std::span<const Vector2> polygon, std::vector<int>& items) const {
    if (!nodes.empty()) {
        CollectArea(0, polygon, items);
    }
}

// Tests every node, as no side is ruled out by the polygon. The polygon's second coordinate is
// compared with world z.
void SpatialTree::CollectArea(int index, std::span<const Vector2> polygon, std::vector<int>& items) const {
    const Node& node = nodes[static_cast<std::size_t>(index)];
    if (PolygonContainsPoint(polygon, node.point.x, node.point.z)) {
        items.push_back(node.itemIndex);
    }
    for (const int child : node.children) {
        if (child != kNone) {
            CollectArea(child, polygon, items);
        }
    }
}

std::vector<int> SpatialTree::QueryRect(const Vector3& point, float width, float depth) const {
    std::vector<int> items;
    if (!nodes.empty()) {
        CollectRect(0, items, point, width, depth);
    }
    return items;
}

void SpatialTree::CollectRect(int index, std::vector<int>& items, const Vector3& point, float width,
                              float depth) const {
    const Node& node = nodes[static_cast<std::size_t>(index)];
    const float halfWidth = width / 2.0f;
    const float halfDepth = depth / 2.0f;
    // Lower bounds are included and upper ones are not, so rectangles that share an edge do not
    // both report a point on it. At x = 10 with width 4, a point at 8 counts and one at 12 does
    // not.
    if (node.point.x >= point.x - halfWidth && node.point.x < point.x + halfWidth &&
        node.point.z >= point.z - halfDepth && node.point.z < point.z + halfDepth) {
        items.push_back(node.itemIndex);
    }
    const float gap = FlatOffset(node.point, point)[node.axis];
    const int near = gap < 0.0f ? 1 : 0;
    if (node.children[near] != kNone) {
        CollectRect(node.children[near], items, point, width, depth);
    }
    // Below a node left of the rectangle, the lower side lies wholly left of it too.
    const int far = node.children[1 - near];
    // With the centre at x = 10 and width 4, a node at x = 7 has a gap of -3, beyond the half
    // width of 2, so its lower side is skipped. A node at x = 8 lies on the included bound, and
    // its lower side is still visited.
    const bool farIsLeftOfRect = node.axis == 0 && gap < 0.0f && -gap > halfWidth;
    if (far != kNone && !farIsLeftOfRect) {
        CollectRect(far, items, point, width, depth);
    }
}

std::vector<int> SpatialTree::QueryRotatedRect(const Vector3& point, float width, float depth, float degrees) const {
    const Quaternion turn = Quaternion::AngleAxis(degrees, Vector3::Up());
    const Vector3 center{point.x, 0.0f, point.z};
    const float halfWidth = width * 0.5f;
    const float halfDepth = depth * 0.5f;
    RotatedRect rect;
    // The first corner must be the one from which both edge directions point into the rectangle,
    // since `Contains` accepts only offsets that are not negative along either.
    const Vector3 unturned[4] = {{-halfWidth, 0.0f, -halfDepth},
                                 {halfWidth, 0.0f, -halfDepth},
                                 {halfWidth, 0.0f, halfDepth},
                                 {-halfWidth, 0.0f, halfDepth}};
    for (int corner = 0; corner < 4; ++corner) {
        rect.corners[corner] = center + turn * unturned[corner];
    }
    rect.alongWidth = turn * Vector3::Right();
    rect.alongDepth = turn * Vector3::Forward();
    rect.width = width;
    rect.depth = depth;

    std::vector<int> items;
    if (!nodes.empty()) {
        CollectRotatedRect(0, items, point, rect);
    }
    return items;
}

void SpatialTree::CollectRotatedRect(int index, std::vector<int>& items, const Vector3& point,
                                     const RotatedRect& rect) const {
    const Node& node = nodes[static_cast<std::size_t>(index)];
    for (const Vector3& corner : rect.corners) {
        DrawMarker(corner, Color::Red());
    }
    const bool inside = rect.Contains(node.point);
    DrawMarker(node.point, inside ? Color::Green() : Color::Blue());
    if (inside) {
        items.push_back(node.itemIndex);
    }
    // The gap decides only which child comes first, and with it the order of the results; both
    // sides are always visited.
    const float gap = FlatOffset(node.point, point)[node.axis];
    const int near = gap < 0.0f ? 1 : 0;
    for (const int child : {node.children[near], node.children[1 - near]}) {
        if (child != kNone) {
            CollectRotatedRect(child, items, point, rect);
        }
    }
}

bool SpatialTree::IsOnSameSideOfEdges(std::span<const Vector2> outline, Vector2 point) {
    if (outline.size() < 3) {
        return true;
    }
    // The side of each edge, as the sign of a cross product; a zero means the point is on the edge's line.
    float previous = 0.0f;
    bool opposite = false;
    // Edges join consecutive points, so the edge from the last point back to the first is tested
    // only if the outline repeats its first point at the end.
    for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
        const Vector2 from = outline[i];
        const Vector2 to = outline[i + 1];
        const float side = (point.y - from.y) * (to.x - from.x) - (point.x - from.x) * (to.y - from.y);
        if (side == 0.0f) {
            return true;
        }
        // Comparing neighbouring edges is enough, because a zero never reaches this line and any
        // mix of signs must change between two consecutive edges. For the edges (0, 0) to (2, 0)
        // to (2, 2), the point (1, 1) gives 2 both times, hence the same side.
        if (i > 0 && previous * side < 0.0f) {
            opposite = true;
        }
        previous = side;
    }
    return !opposite;
}

// Replaces the drawer for all trees; null turns the markers off.
void SpatialTree::SetMarkerDrawer(MarkerDrawer drawer) {
    markerHook->drawer = drawer;
}

} // namespace sitework
