/// The cross-section that `ProfileExtruder` sweeps along a path, in the local x-y plane of each pose.
#pragma once

#include "engine_api/math/vector2.h"

#include <vector>

namespace sitework {

struct ExtrusionProfile {
    std::vector<Vector2> vertices;
    /// One for each vertex.
    std::vector<Vector2> normals;
    /// The texture u of each vertex.
    std::vector<float> uCoordinates;
    /// Read in pairs: each pair of vertex indices is an edge of the cross-section.
    std::vector<int> lines;
};

} // namespace sitework
