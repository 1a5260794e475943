/// Fills a volume with sample points: a regular grid, staggered like packed spheres on request, laid over a box; the
/// points that lie inside a set of colliders (or only just inside their surface) are kept, in a root's local space.
/// Machines take the interior points of their colliders from it at set-up.
#pragma once

#include "engine_api/math/bounds.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "foundation/spatial/point_tree.h"

#include <span>
#include <vector>

namespace sitework {

class Collider;
class Transform;

struct VolumeGridOptions {
    /// Every other layer shifted by half a spacing, and layers 0.75 spacing apart.
    bool staggered = false;
    /// Only points within one spacing of the surface.
    bool shellOnly = false;
    /// Distance between grid points (m).
    float spacing = 1.0f;
};

class VolumeGridSampler {
public:
    /// `bounds` is centred relative to the root's position, without its turn.
    static std::vector<Vector3> SampleColliders(const Transform& root, std::span<const Ref<Collider>> colliders,
                                                const Bounds& bounds, const VolumeGridOptions& options);
    /// The same, and each kept point goes into `tree` with its index in the result.
    static std::vector<Vector3> SampleCollidersIndexed(PointTree<int>& tree, const Transform& root,
                                                       std::span<const Ref<Collider>> colliders, const Bounds& bounds,
                                                       const VolumeGridOptions& options);
    /// Tests against the box of `bounds` itself, through a box collider that lives for the call.
    static std::vector<Vector3> SampleBox(PointTree<int>& tree, Transform& root, const Bounds& bounds,
                                          const VolumeGridOptions& options);

    /// Layer count of the grid over a height: one layer a spacing, or 0.75 spacing when staggered.
    static int LayerCount(float height, const VolumeGridOptions& options);

private:
    static std::vector<Vector3> Sample(PointTree<int>* tree, const Transform& root,
                                       std::span<const Ref<Collider>> colliders, const Bounds& bounds,
                                       const VolumeGridOptions& options);
};

} // namespace sitework
