/// Sweeps a cross-section along poses into a mesh: one ring of vertices per pose, quads between the rings. Tubes
/// and strips along a curve are built so.
#pragma once

#include "foundation/math/pose_value.h"
#include "foundation/splines/extrusion_profile.h"

#include <span>

namespace sitework {

class Mesh;

namespace ProfileExtruder {

/// Rewrites the mesh. Profile arrays shorter than its vertices, or edges that name no vertex, throw
/// `std::out_of_range` and leave the mesh as it was.
void Extrude(Mesh& mesh, const ExtrusionProfile& profile, std::span<const PoseValue> path);

} // namespace ProfileExtruder
} // namespace sitework
