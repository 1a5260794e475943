/// One node of a `PointTree`: a leaf bucket of points, or an inner node split by a plane across one axis.
#pragma once

#include <span>
#include <vector>

namespace sitework {

template <class V>
struct PointTreeNode {
    static constexpr int kNone = -1;

    /// The bucket's points, `bucketSlots` of them with as many coordinates each as the tree has axes; empty once the
    /// node has been split.
    std::vector<double> bucketPoints;
    std::vector<V> bucketValues;
    int bucketSlots = 0;
    /// Node indices in the tree; points above `splitAt` on `splitAxis` go to `upper`, all others (NaN too) to `lower`.
    int lower = kNone;
    int upper = kNone;
    int splitAxis = 0;
    double splitAt = 0.0;
    /// The box around every point ever added below this node; empty until the first one.
    std::vector<double> boxMin;
    std::vector<double> boxMax;
    /// Whether every point added so far coincides with the first.
    bool allSame = true;
    int size = 0;

    bool IsBucket() const { return bucketSlots > 0; }
    int Size() const { return size; }

    std::span<const double> StoredPoint(int index, int axisCount) const {
        return std::span<const double>(bucketPoints)
            .subspan(static_cast<std::size_t>(index * axisCount), static_cast<std::size_t>(axisCount));
    }

    /// Bounds included; false before the first point.
    bool BoxContains(std::span<const double> point) const {
        if (boxMin.empty()) {
            return false;
        }
        for (std::size_t i = 0; i < boxMin.size(); ++i) {
            if (point[i] > boxMax[i] || point[i] < boxMin[i]) {
                return false;
            }
        }
        return true;
    }
};

} // namespace sitework
