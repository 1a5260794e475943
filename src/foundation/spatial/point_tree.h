/// A k-d tree with buckets, for finding the stored points nearest to a query: the digging tool's lookup of its
/// contact points and the sample points of cargo and machine volumes.
///
/// Leaves hold up to `bucketSize` points and split across the widest side of their box when full; a leaf whose points
/// all coincide doubles its bucket instead. The tree only grows.
#pragma once

#include "foundation/spatial/nearest_point_search.h"
#include "foundation/spatial/point_tree_node.h"

#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

namespace sitework {

template <class V>
class PointTree {
public:
    static constexpr int kDefaultBucketSize = 24;

    explicit PointTree(int dimensions, int bucketSize = kDefaultBucketSize)
        : axisCount(dimensions), bucketSize(bucketSize) {
        if (dimensions < 1 || bucketSize < 1) {
            throw std::invalid_argument("a point tree needs one axis and room for one point at least");
        }
        nodes.push_back(NewLeaf());
    }

    int Dimensions() const { return axisCount; }
    int BucketSize() const { return bucketSize; }
    int Size() const { return nodes.front().size; }
    const PointTreeNode<V>& Root() const { return nodes.front(); }
    const PointTreeNode<V>& Node(int index) const { return nodes.at(static_cast<std::size_t>(index)); }

    /// The point is copied; it must have exactly as many coordinates as the tree has axes.
    void Insert(std::span<const double> point, V value);

    /// A search in squared distances; `maxDistance` is a plain distance, or exactly -1 for no limit.
    NearestPointSearch<V> SearchNearest(std::span<const double> point, int maxCount, double maxDistance) const {
        return SearchNearest(point, SquaredEuclideanDistance::Instance(), maxCount, maxDistance);
    }
    /// Nothing is searched until the caller advances the search.
    NearestPointSearch<V> SearchNearest(std::span<const double> point, const PointDistance& distance, int maxCount,
                                        double maxDistance) const {
        return NearestPointSearch<V>(*this, point, distance, maxCount, LimitFor(maxDistance));
    }

    /// The value of the nearest point closer than `maxDistance` (exactly -1 for no limit), or none. Allocates
    /// nothing once the tree has answered one query.
    std::optional<V> FindNearestValue(std::span<const double> point, double maxDistance) const {
        scratch.Begin(*this, point, SquaredEuclideanDistance::Instance(), 1, LimitFor(maxDistance));
        if (!scratch.Advance()) {
            return std::nullopt;
        }
        return scratch.Current();
    }

private:
    /// -1 switches the limit off; any other value, negative ones too, is squared.
    static double LimitFor(double maxDistance) {
        return maxDistance == NearestPointSearch<V>::kUnlimited ? maxDistance : maxDistance * maxDistance;
    }

    PointTreeNode<V> NewLeaf() const {
        PointTreeNode<V> leaf;
        leaf.bucketSlots = bucketSize + 1;
        leaf.bucketPoints.resize(static_cast<std::size_t>(leaf.bucketSlots * axisCount));
        leaf.bucketValues.resize(static_cast<std::size_t>(leaf.bucketSlots));
        return leaf;
    }

    PointTreeNode<V>& At(int index) { return nodes[static_cast<std::size_t>(index)]; }

    void InsertIntoBucket(int index, std::span<const double> point, V value);
    void ExpandBox(PointTreeNode<V>& node, std::span<const double> point) const;
    bool ChooseSplit(PointTreeNode<V>& node) const;
    void SplitBucket(int index);
    void EnlargeBucket(PointTreeNode<V>& node) const;

    int axisCount;
    int bucketSize;
    /// The root is node 0; children are created after their parents.
    std::vector<PointTreeNode<V>> nodes;
    /// Reused by `FindNearestValue`, so that a single-nearest query allocates nothing.
    mutable NearestPointSearch<V> scratch;
};

template <class V>
void PointTree<V>::Insert(std::span<const double> point, V value) {
    if (static_cast<int>(point.size()) != axisCount) {
        throw std::out_of_range("the point has not as many coordinates as the tree has axes");
    }
    int index = 0;
    while (!At(index).IsBucket()) {
        PointTreeNode<V>& node = At(index);
        ExpandBox(node, point);
        ++node.size;
        index = point[static_cast<std::size_t>(node.splitAxis)] > node.splitAt ? node.upper : node.lower;
    }
    InsertIntoBucket(index, point, std::move(value));
}

template <class V>
void PointTree<V>::InsertIntoBucket(int index, std::span<const double> point, V value) {
    PointTreeNode<V>& node = At(index);
    std::copy(point.begin(), point.end(),
              node.bucketPoints.begin() + static_cast<std::ptrdiff_t>(node.size * axisCount));
    node.bucketValues[static_cast<std::size_t>(node.size)] = std::move(value);
    ExpandBox(node, point);
    ++node.size;
    if (node.size == node.bucketSlots - 1) {
        if (ChooseSplit(node)) {
            SplitBucket(index);
        } else {
            EnlargeBucket(node);
        }
    }
}

template <class V>
void PointTree<V>::ExpandBox(PointTreeNode<V>& node, std::span<const double> point) const {
    if (node.boxMin.empty()) {
        node.boxMin.assign(point.begin(), point.end());
        node.boxMax.assign(point.begin(), point.end());
        return;
    }
    for (std::size_t i = 0; i < node.boxMin.size(); ++i) {
        const double coordinate = point[i];
        if (std::isnan(coordinate)) {
            // Once not a number, a dimension's bounds stay so: every later comparison with them is false.
            if (!std::isnan(node.boxMin[i]) || !std::isnan(node.boxMax[i])) {
                node.allSame = false;
            }
            node.boxMin[i] = std::numeric_limits<double>::quiet_NaN();
            node.boxMax[i] = std::numeric_limits<double>::quiet_NaN();
        } else if (node.boxMin[i] > coordinate) {
            node.boxMin[i] = coordinate;
            node.allSame = false;
        } else if (node.boxMax[i] < coordinate) {
            node.boxMax[i] = coordinate;
            node.allSame = false;
        }
    }
}

template <class V>
bool PointTree<V>::ChooseSplit(PointTreeNode<V>& node) const {
    if (node.allSame) {
        return false;
    }
    double width = 0.0;
    for (int i = 0; i < axisCount; ++i) {
        double delta = node.boxMax[static_cast<std::size_t>(i)] - node.boxMin[static_cast<std::size_t>(i)];
        if (std::isnan(delta)) {
            delta = 0.0;
        }
        if (delta > width) {
            node.splitAxis = i;
            width = delta;
        }
    }
    if (width == 0.0) {
        return false;
    }
    const double low = node.boxMin[static_cast<std::size_t>(node.splitAxis)];
    const double high = node.boxMax[static_cast<std::size_t>(node.splitAxis)];
    double splitAt = (low + high) * 0.5;
    if (splitAt == std::numeric_limits<double>::infinity()) {
        splitAt = std::numeric_limits<double>::max();
    } else if (splitAt == -std::numeric_limits<double>::infinity()) {
        splitAt = std::numeric_limits<double>::lowest();
    }
    if (splitAt == high) {
        // The bounds are neighbouring doubles.
        splitAt = low;
    }
    // A plane that leaves one side empty (the bounds an infinity apart, or a sum beyond the doubles) would split the
    // same full bucket for ever: such a bucket grows instead.
    if (!(high > splitAt) || !(low <= splitAt)) {
        return false;
    }
    node.splitAt = splitAt;
    return true;
}

template <class V>
void PointTree<V>::SplitBucket(int index) {
    // Children are appended, which moves the nodes: take the bucket out before it is filled into them.
    std::vector<double> points = std::move(At(index).bucketPoints);
    std::vector<V> values = std::move(At(index).bucketValues);
    const int count = At(index).size;
    const int upper = static_cast<int>(nodes.size());
    nodes.push_back(NewLeaf());
    const int lower = static_cast<int>(nodes.size());
    nodes.push_back(NewLeaf());

    PointTreeNode<V>& node = At(index);
    node.upper = upper;
    node.lower = lower;
    node.bucketSlots = 0;
    node.bucketPoints = {};
    node.bucketValues = {};
    const int axis = node.splitAxis;
    const double splitAt = node.splitAt;
    for (int i = 0; i < count; ++i) {
        const std::span<const double> point = std::span<const double>(points).subspan(
            static_cast<std::size_t>(i * axisCount), static_cast<std::size_t>(axisCount));
        InsertIntoBucket(point[static_cast<std::size_t>(axis)] > splitAt ? upper : lower, point,
                         std::move(values[static_cast<std::size_t>(i)]));
    }
}

template <class V>
void PointTree<V>::EnlargeBucket(PointTreeNode<V>& node) const {
    node.bucketSlots *= 2;
    node.bucketPoints.resize(static_cast<std::size_t>(node.bucketSlots * axisCount));
    node.bucketValues.resize(static_cast<std::size_t>(node.bucketSlots));
}

} // namespace sitework
