/// A snapshot of a path's arc length against its parameter, so that a query by distance costs one binary search and
/// one multiply-add.
#pragma once

#include <vector>

namespace sitework {

struct SplineDistanceTable {
    /// Ascending from 0 to the total length.
    std::vector<float> distances;
    /// The path parameter at each distance, from 0 to 1.
    std::vector<float> parameters;
    /// The rise of the parameter per metre over the step before each entry; 0 for the first.
    std::vector<float> slopes;
    float totalLength = 0.0f;

    float Lookup(float distance) const;
};

} // namespace sitework
