// Watches spheres, and tells when one comes into a camera's view, leaves it, or moves to another distance band.
#include "engine_api/rendering/culling_group.h"

#include "engine/rendering/frustum.h"
#include "engine/rendering/scene_registry.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/camera.h"

#include <algorithm>

namespace sitework {

// Keeps the group in the scene registry from construction to destruction and reports changes in
// its spheres to a listener. Evaluate compares each sphere's visibility and distance band with
// what was last reported, and stays silent when both are the same.
CullingGroup::CullingGroup() {
    engine::SceneRegistry::Get().cullingGroups.push_back(this);
}

CullingGroup::~CullingGroup() {
    std::erase(engine::SceneRegistry::Get().cullingGroups, this);
}

void CullingGroup::SetBoundingSpheres(std::span<const BoundingSphere> values) {
    // State is kept by index: a sphere that replaces another is compared with what was last
    // reported at its place.
    spheres.resize(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        spheres[i].sphere = values[i];
    }
}

int CullingGroup::BandOf(const BoundingSphere& sphere, const Vector3& from) const {
    // Measured to the sphere's surface, and 0 from inside it. With edges 10 and 20, a centre 18
    // away and radius 3 give 15, which is band 1.
    const float nearest = std::max(Vector3::Distance(sphere.position, from) - sphere.radius, 0.0f);
    return static_cast<int>(
        std::count_if(distances.begin(), distances.end(), [nearest](float edge) { return nearest > edge; }));
}

void CullingGroup::Evaluate() {
    const Camera* view = camera.Get();
    if (!view || !view->IsActiveAndEnabled()) {
        return;
    }
    const auto frustum = engine::Frustum::FromViewProjection(view->ProjectionMatrix() * view->WorldToCameraMatrix());
    const Vector3 from = referencePoint ? referencePoint->Position() : view->GetTransform().Position();
    // By index: a listener may change the spheres.
    for (std::size_t i = 0; i < spheres.size(); ++i) {
        Watched& watched = spheres[i];
        const bool visible = frustum.Intersects(watched.sphere.position, watched.sphere.radius);
        const int band = BandOf(watched.sphere, from);
        if (watched.reported && visible == watched.visible && band == watched.band) {
            continue;
        }
        // A first report gives the sphere as not visible before, and its previous band as the
        // current one.
        const CullingGroupEvent event{static_cast<int>(i), visible, watched.reported && watched.visible, band,
                                      watched.reported ? watched.band : band};
        // Stored before the listener runs, as it may resize the spheres and leave this reference
        // dangling.
        watched.visible = visible;
        watched.band = band;
        watched.reported = true;
        if (listener) {
            listener(event);
        }
    }
}

} // namespace sitework
