// Fills a volume with sample points: a regular grid, staggered like packed spheres on request, laid over a box; the
// points that lie inside a set of colliders (or only just inside their surface) are kept, in a root's local space.
#include "foundation/geometry/volume_grid_sampler.h"

#include "engine_api/math/ray.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/layer_mask.h"
#include "engine_api/physics/physics.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sitework {

namespace {

/// Staggered layers lie closer, as packed spheres do.
constexpr float kStaggeredLayerStep = 0.75f;
/// The ray that tells inside from outside starts this far back from the point, toward the outside.
constexpr float kRayBackOff = 2.0f;

bool InSet(std::span<const Ref<Collider>> colliders, const Ref<Collider>& collider) {
    return std::find(colliders.begin(), colliders.end(), collider) != colliders.end();
}

/// Whether a grid point lies inside the set (and, for a shell, near its surface).
bool Keeps(const Vector3& point, std::span<const Ref<Collider>> colliders, const VolumeGridOptions& options) {
    const QueryFilter everything(LayerMask::All());
    Ref<Collider> near;
    for (const Ref<Collider>& found : Physics::OverlapSphere(point, options.spacing, everything)) {
        if (InSet(colliders, found)) {
            near = found;
            break;
        }
    }
    if (!near) {
        return false;
    }
    const Vector3 direction = (near->GetBounds().center - point).Normalized();
    const Ray ray(point - direction * kRayBackOff, direction);
    for (const RaycastHit& hit : Physics::RaycastAll(ray, Physics::kUnlimited, everything)) {
        if (!InSet(colliders, hit.collider)) {
            continue;
        }
        // A surface beyond the point, seen from outside, means the point lies outside.
        if (Vector3::Dot(direction, hit.point - point) > 0.0f) {
            return false;
        }
        return !options.shellOnly || Vector3::Distance(hit.point, point) <= options.spacing;
    }
    return false;
}

} // namespace

int VolumeGridSampler::LayerCount(float height, const VolumeGridOptions& options) {
    const float step = options.staggered ? kStaggeredLayerStep * options.spacing : options.spacing;
    return static_cast<int>(std::ceil(height / step));
}

std::vector<Vector3> VolumeGridSampler::Sample(PointTree<int>* tree, const Transform& root,
                                               std::span<const Ref<Collider>> colliders, const Bounds& bounds,
                                               const VolumeGridOptions& options) {
    // Every collider of the set takes part, also one switched off; each is left as it was found.
    std::vector<bool> wasEnabled;
    wasEnabled.reserve(colliders.size());
    for (const Ref<Collider>& collider : colliders) {
        wasEnabled.push_back(collider && collider->IsEnabled());
        if (collider) {
            collider->SetEnabled(true);
        }
    }
    const float s = options.spacing;
    const float layerStep = options.staggered ? kStaggeredLayerStep * s : s;
    const Vector3 size = bounds.Size();
    const int nx = static_cast<int>(std::ceil(size.x / s));
    const int ny = LayerCount(size.y, options);
    const int nz = static_cast<int>(std::ceil(size.z / s));
    const Vector3 centre = root.Position() + bounds.center;
    const Vector3 first =
        centre + Vector3(-bounds.extents.x, bounds.extents.y, -bounds.extents.z) + Vector3(s / 2, -s / 2, s / 2);
    std::vector<Vector3> kept;
    for (int i = 0; i < nx; ++i) {
        for (int k = 0; k < ny; ++k) {
            const float shift = options.staggered && k % 2 == 1 ? s / 2 : 0.0f;
            for (int l = 0; l < nz; ++l) {
                const Vector3 point =
                    first + Vector3(static_cast<float>(i) * s + shift, -static_cast<float>(k) * layerStep,
                                    static_cast<float>(l) * s + shift);
                if (!Keeps(point, colliders, options)) {
                    continue;
                }
                const Vector3 local = root.InverseTransformPoint(point);
                if (tree != nullptr) {
                    const std::array<double, 3> key = {local.x, local.y, local.z};
                    tree->Insert(key, static_cast<int>(kept.size()));
                }
                kept.push_back(local);
            }
        }
    }
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        if (colliders[i]) {
            colliders[i]->SetEnabled(wasEnabled[i]);
        }
    }
    return kept;
}

std::vector<Vector3> VolumeGridSampler::SampleColliders(const Transform& root, std::span<const Ref<Collider>> colliders,
                                                        const Bounds& bounds, const VolumeGridOptions& options) {
    return Sample(nullptr, root, colliders, bounds, options);
}

std::vector<Vector3> VolumeGridSampler::SampleCollidersIndexed(PointTree<int>& tree, const Transform& root,
                                                               std::span<const Ref<Collider>> colliders,
                                                               const Bounds& bounds, const VolumeGridOptions& options) {
    return Sample(&tree, root, colliders, bounds, options);
}

std::vector<Vector3> VolumeGridSampler::SampleBox(PointTree<int>& tree, Transform& root, const Bounds& bounds,
                                                  const VolumeGridOptions& options) {
    BoxCollider& box = root.GetGameObject().AddComponent<BoxCollider>();
    box.SetSize(bounds.Size());
    box.SetCenter(bounds.center);
    const std::array<Ref<Collider>, 1> tested = {Ref<Collider>(&box)};
    std::vector<Vector3> kept = Sample(&tree, root, tested, bounds, options);
    DestroyImmediate(Ref<Object>(&box));
    return kept;
}

} // namespace sitework
