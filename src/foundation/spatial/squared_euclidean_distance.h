/// The squared straight-line distance, which keeps the order of distances without a square root.
#pragma once

#include "foundation/spatial/point_distance.h"

namespace sitework {

class SquaredEuclideanDistance final : public PointDistance {
public:
    /// One shared instance: the measure has no state.
    static const SquaredEuclideanDistance& Instance() {
        static const SquaredEuclideanDistance instance;
        return instance;
    }

    /// Over the coordinates of `a`; `b` must have as many.
    double Distance(std::span<const double> a, std::span<const double> b) const override {
        double sum = 0.0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const double d = a[i] - b[i];
            sum += d * d;
        }
        return sum;
    }

    /// A dimension whose bounds are not numbers adds nothing.
    double DistanceToBox(std::span<const double> point, std::span<const double> boxMin,
                         std::span<const double> boxMax) const override {
        double sum = 0.0;
        for (std::size_t i = 0; i < point.size(); ++i) {
            double d = 0.0;
            if (point[i] > boxMax[i]) {
                d = point[i] - boxMax[i];
            } else if (point[i] < boxMin[i]) {
                d = point[i] - boxMin[i];
            }
            sum += d * d;
        }
        return sum;
    }
};

} // namespace sitework
