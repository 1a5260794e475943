/// Walks a `PointTree` from the point nearest to a query outward, one result per `Advance`, within a count and a
/// distance limit. All distances, the limit included, are those of the measure in use (squared by default).
///
/// Nodes are visited in order of their box distance; a node or point beyond the limit, or beyond the farthest kept
/// candidate once enough are kept, is dropped. A search keeps its storage when it is begun again, so one kept
/// search object answers query after query without allocating.
#pragma once

#include "foundation/spatial/keyed_interval_heap.h"
#include "foundation/spatial/keyed_min_heap.h"
#include "foundation/spatial/point_distance.h"
#include "foundation/spatial/point_tree_node.h"
#include "foundation/spatial/squared_euclidean_distance.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <vector>

namespace sitework {

template <class V>
class PointTree;

template <class V>
class NearestPointSearch {
public:
    /// No limit on the distance.
    static constexpr double kUnlimited = -1.0;

    NearestPointSearch() = default;
    /// `maxDistance` is in the measure's own units; a negative one sets no limit.
    NearestPointSearch(const PointTree<V>& tree, std::span<const double> point, const PointDistance& distance,
                       int maxCount, double maxDistance) {
        Begin(tree, point, distance, maxCount, maxDistance);
    }

    /// Starts a new query, keeping the storage of the last one.
    void Begin(const PointTree<V>& searched, std::span<const double> point, const PointDistance& measure, int count,
               double limit) {
        current = V{};
        currentDistance = -1.0;
        if (count < 0) {
            throw std::invalid_argument("a search cannot ask for fewer than no points");
        }
        if (static_cast<int>(point.size()) != searched.Dimensions()) {
            throw std::invalid_argument("the query point has not as many coordinates as the tree has axes");
        }
        searchPoint.assign(point.begin(), point.end());
        tree = &searched;
        distance = &measure;
        maxCount = count;
        maxDistance = limit;
        Restart();
    }

    /// Begins the same query again; the last result stays readable until the next `Advance`.
    void Restart() {
        remaining = std::min(maxCount, tree->Size());
        currentDistance = -1.0;
        found.Clear();
        pending.Clear();
        pending.Insert(0, 0.0);
    }

    /// Moves to the next nearest point. False when the count is used up (the value then reads as the default) or
    /// when no point is left within the limit (the value then keeps the last result).
    bool Advance();

    const V& Current() const { return current; }
    double CurrentDistance() const { return currentDistance; }

private:
    bool IsLimited() const { return maxDistance >= 0.0; }
    void Visit(int nodeIndex);

    std::vector<double> searchPoint;
    const PointDistance* distance = &SquaredEuclideanDistance::Instance();
    /// Node indices still to visit, by their box distance.
    KeyedMinHeap<int> pending;
    KeyedIntervalHeap<V> found;
    const PointTree<V>* tree = nullptr;
    int maxCount = 0;
    int remaining = 0;
    double maxDistance = kUnlimited;
    double currentDistance = -1.0;
    V current{};
};

template <class V>
bool NearestPointSearch<V>::Advance() {
    if (remaining == 0) {
        current = V{};
        return false;
    }
    while (!pending.IsEmpty() && (found.IsEmpty() || pending.MinKey() < found.MinKey())) {
        const int next = pending.Min();
        pending.RemoveMin();
        Visit(next);
    }
    if (found.IsEmpty()) {
        return false;
    }
    --remaining;
    currentDistance = found.MinKey();
    current = found.Min();
    found.RemoveMin();
    return true;
}

template <class V>
void NearestPointSearch<V>::Visit(int nodeIndex) {
    const PointTreeNode<V>* node = &tree->Node(nodeIndex);
    while (!node->IsBucket()) {
        const bool goUpper = searchPoint[static_cast<std::size_t>(node->splitAxis)] > node->splitAt;
        const int nearChild = goUpper ? node->upper : node->lower;
        const int otherChild = goUpper ? node->lower : node->upper;
        const PointTreeNode<V>& other = tree->Node(otherChild);
        const double boxDistance = distance->DistanceToBox(searchPoint, other.boxMin, other.boxMax);
        const bool beyondLimit = IsLimited() && boxDistance > maxDistance;
        if (!beyondLimit && (found.Size() < remaining || boxDistance <= found.MaxKey())) {
            pending.Insert(otherChild, boxDistance);
        }
        node = &tree->Node(nearChild);
    }

    const int axisCount = tree->Dimensions();
    if (node->allSame) {
        // One distance serves the whole bucket; its values displace the farthest also at an equal distance.
        const double d = distance->Distance(node->StoredPoint(0, axisCount), searchPoint);
        if ((IsLimited() && d >= maxDistance) || (found.Size() >= remaining && d > found.MaxKey())) {
            return;
        }
        for (int i = 0; i < node->size; ++i) {
            const V& value = node->bucketValues[static_cast<std::size_t>(i)];
            if (found.Size() == remaining) {
                found.ReplaceMax(value, d);
            } else {
                found.Insert(value, d);
            }
        }
        return;
    }
    for (int i = 0; i < node->size; ++i) {
        const double d = distance->Distance(node->StoredPoint(i, axisCount), searchPoint);
        if (IsLimited() && d >= maxDistance) {
            continue;
        }
        const V& value = node->bucketValues[static_cast<std::size_t>(i)];
        if (found.Size() < remaining) {
            found.Insert(value, d);
        } else if (d < found.MaxKey()) {
            found.ReplaceMax(value, d);
        }
    }
}

} // namespace sitework
