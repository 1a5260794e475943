/// Finds the points near a place among a fixed array of world positions: traffic nodes, ground vertices, cargo samples.
///
/// Built once from an array and never changed; every answer is an index into that array, which the tree does not
/// keep. Nodes split on x and y alternately (never on z), points equal to a node's coordinate going below it.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/vector3.h"

#include <span>
#include <vector>

namespace sitework {

class SpatialTree {
public:
    /// Draws a marker of `size` for a point tested by `QueryRotatedRect`; set by the developer tools.
    using MarkerDrawer = void (*)(const Vector3& center, float size, const Color& color);

    /// An empty array logs a warning and gives a tree that holds no item.
    static SpatialTree Build(std::span<const Vector3> points);

    bool IsEmpty() const { return nodes.empty(); }
    int Count() const { return static_cast<int>(nodes.size()); }

    /// The item nearest in full 3-D distance; -1 when there is none (also for a point with non-finite coordinates).
    int FindNearest(const Vector3& point) const;

    /// Appends every item within `radius` in the ground plane (y ignored), the border included.
    void QueryRadius(std::vector<int>& items, const Vector3& point, float radius) const;
    std::vector<int> QueryRadius(const Vector3& point, float radius) const;
    /// Appends every item whose ground-plane distance lies strictly between the two radii.
    void QueryRing(std::vector<int>& items, const Vector3& point, float innerRadius, float outerRadius) const;
    /// The items within `radius` in full 3-D distance.
    std::vector<int> QuerySphere(const Vector3& point, float radius) const;
    /// Appends every item whose (x, z) lies inside the polygon, whose vertices (u, v) stand for world (x, z).
    void QueryArea(std::span<const Vector2> polygon, std::vector<int>& items) const;
    /// The items whose (x, z) lies in the rectangle centred on the point: lower bounds included, upper excluded.
    std::vector<int> QueryRect(const Vector3& point, float width, float depth) const;
    /// The items inside the rectangle of `width` along x and `depth` along z centred on the point and turned by
    /// `degrees` about the vertical axis.
    std::vector<int> QueryRotatedRect(const Vector3& point, float width, float depth, float degrees) const;

    /// Whether the point lies on one side of every edge of an open outline (the closing edge is not used). Outlines
    /// of fewer than three vertices, and points on the line through an edge, answer true.
    static bool IsOnSameSideOfEdges(std::span<const Vector2> outline, Vector2 point);

    static void SetMarkerDrawer(MarkerDrawer drawer);

private:
    static constexpr int kNone = -1;

    struct Node {
        Vector3 point;
        int itemIndex = 0;
        int axis = 0;
        /// Lower, then upper; `kNone` where there is no child.
        int children[2] = {kNone, kNone};
    };

    struct RotatedRect;

    int BuildRange(std::span<const Vector3> points, std::vector<int>& order, int lo, int hi, int depth);
    void FindNearest(int node, const Vector3& point, float& bestSqrDistance, int& bestIndex) const;
    void CollectFlat(int node, std::vector<int>& items, const Vector3& point, float innerSqr, float outerSqr,
                     bool ring) const;
    void CollectSphere(int node, std::vector<int>& items, const Vector3& point, float radiusSqr) const;
    void CollectArea(int node, std::span<const Vector2> polygon, std::vector<int>& items) const;
    void CollectRect(int node, std::vector<int>& items, const Vector3& point, float width, float depth) const;
    void CollectRotatedRect(int node, std::vector<int>& items, const Vector3& point, const RotatedRect& rect) const;

    /// The root is node 0.
    std::vector<Node> nodes;
};

} // namespace sitework
