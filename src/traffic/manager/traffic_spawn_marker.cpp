// An invisible marker where traffic may be put on the road, listed with the traffic registry while it is on.
#include "traffic/manager/traffic_spawn_marker.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/resources/field_table.h"
#include "traffic/manager/traffic_manager.h"
#include "traffic/manager/traffic_registry.h"

namespace sitework {

void TrafficSpawnMarker::HideRenderers() {
    // Only the renderers are switched off, not their objects, so the marker's own enabling and its
    // registration are untouched.
    for (const Ref<Renderer>& renderer : GetGameObject().GetComponentsInChildren<Renderer>(true)) {
        renderer->SetEnabled(false);
    }
}

void TrafficSpawnMarker::OnEnable() {
    const Ref<TrafficManager> traffic = TrafficManager::Instance();
    const Ref<TrafficRegistry> registry = TrafficRegistry::Instance();
    // A missing traffic manager does not prevent registration, a suspended one does. A marker
    // turned away here tries again only when it is next enabled. The flag keeps it from being
    // listed twice.
    if ((traffic && traffic->IsSuspended()) || !registry || registered) {
        return;
    }
    registry->Register(*this);
    registered = true;
}

void TrafficSpawnMarker::OnDisable() {
    if (const Ref<TrafficRegistry> registry = TrafficRegistry::Instance(); registry && registered) {
        registry->Unregister(*this);
    }
    // Cleared even when the registry is already gone, so that the next OnEnable registers afresh.
    registered = false;
}

void TrafficSpawnMarker::DescribeFields(FieldTable<TrafficSpawnMarker>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("forwardOffset", &TrafficSpawnMarker::forwardOffset);
    fields.Add("radius", &TrafficSpawnMarker::radius);
}
SITEWORK_COMPONENT(TrafficSpawnMarker);

} // namespace sitework
