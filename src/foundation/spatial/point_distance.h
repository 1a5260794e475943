/// How a nearest-point search measures: between two points, and from a point to a box (0 inside).
#pragma once

#include <span>

namespace sitework {

class PointDistance {
public:
    virtual ~PointDistance() = default;

    virtual double Distance(std::span<const double> a, std::span<const double> b) const = 0;
    virtual double DistanceToBox(std::span<const double> point, std::span<const double> boxMin,
                                 std::span<const double> boxMax) const = 0;
};

} // namespace sitework
