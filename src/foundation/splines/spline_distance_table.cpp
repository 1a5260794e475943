// A snapshot of a path's arc length against its parameter, so that a query by distance costs one binary search and one
// multiply-add.
#include "foundation/splines/spline_distance_table.h"

#include <algorithm>

namespace sitework {

float SplineDistanceTable::Lookup(float distance) const {
    if (distance <= 0.0f) {
        return 0.0f;
    }
    if (distance >= totalLength) {
        return 1.0f;
    }
    const auto found = std::lower_bound(distances.begin(), distances.end(), distance);
    const auto j = static_cast<std::size_t>(found - distances.begin());
    return parameters[j - 1] + slopes[j] * (distance - distances[j - 1]);
}

} // namespace sitework
