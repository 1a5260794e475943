// The lists of the town's traffic that others read: its vehicles and the scene's spawn markers.
#include "traffic/manager/traffic_registry.h"

#include "engine_api/math/random.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "traffic/manager/traffic_manager.h"
#include "traffic/manager/traffic_spawn_marker.h"
#include "traffic/vehicles/traffic_vehicle.h"

#include <algorithm>

namespace sitework {
namespace {

/// How far above its target's top each marker floats (metres).
constexpr std::array<float, 2> kMarkerLift = {2.0f, 2.4f};

} // namespace

// StartRoutine is started beside this one and not awaited, so initialisation ends at once and
// Traffic() may still be empty just after it.
Routine TrafficRegistry::OnInitialize() {
    // A routine of its own: its frame is not one that every manager after it waits for.
    StartCoroutine(StartRoutine());
    co_return;
}

// Without a traffic manager on the same object the suspension test is passed over, nothing is
// cached and the routine still waits its frame. If traffic is suspended now, Traffic() stays
// empty, for nothing later here fills it.
Routine TrafficRegistry::StartRoutine() {
    const Ref<TrafficManager> beside = GetGameObject().GetComponent<TrafficManager>();
    if (beside && beside->IsSuspended()) {
        co_return;
    }
    if (!traffic && beside) {
        traffic = beside;
    }
    co_await NextFrame();
}

// Neither the limit nor a double entry is checked here; the limit is answered by CanAddVehicle
// alone.
void TrafficRegistry::AddVehicle(TrafficVehicle& vehicle) {
    vehicles.emplace_back(&vehicle);
}

// Compares addresses and takes out the first match only; the others keep their order.
bool TrafficRegistry::RemoveVehicle(const TrafficVehicle& vehicle) {
    const auto found =
        std::ranges::find_if(vehicles, [&](const Ref<TrafficVehicle>& v) { return v.Get() == &vehicle; });
    if (found == vehicles.end()) {
        return false;
    }
    vehicles.erase(found);
    return true;
}

bool TrafficRegistry::CanAddVehicle() const {
    // A limit of 0 admits nothing. With a limit of 3, two listed vehicles leave room and three do
    // not.
    return maxVehicles < 0 || static_cast<std::int32_t>(vehicles.size()) < maxVehicles;
}

void TrafficRegistry::SetAllLights(bool on) {
    for (const Ref<TrafficVehicle>& vehicle : vehicles) {
        // Empty references in the list are passed over.
        if (vehicle) {
            vehicle->SetLights(on, true);
        }
    }
}

void TrafficRegistry::Register(TrafficSpawnMarker& marker) {
    registered.emplace_back(&marker);
}

void TrafficRegistry::Unregister(const TrafficSpawnMarker& marker) {
    // Removes every entry of this marker; one that is not listed changes nothing.
    std::erase_if(registered, [&](const Ref<TrafficSpawnMarker>& listed) { return listed.Get() == &marker; });
}

Ref<TrafficSpawnMarker> TrafficRegistry::PickRandomRegistered() const {
    if (registered.empty()) {
        return {};
    }
    // The size is passed as the upper end, which the range leaves out: three markers give 0, 1 or
    // 2. An empty list has to be answered before this.
    return registered[static_cast<std::size_t>(Random::Range(0, static_cast<int>(registered.size())))];
}

void TrafficRegistry::SetTarget(int index, Ref<Renderer> target) {
    if (index < 0 || index > 1) {
        return;
    }
    // An empty target is stored too, but its marker then stays where it was and as visible as it
    // was; SetMarkerActive is what shows or hides it.
    targets[static_cast<std::size_t>(index)] = std::move(target);
    if (targets[static_cast<std::size_t>(index)]) {
        PlaceMarker(index);
    }
}

void TrafficRegistry::PlaceMarker(int index) {
    const Ref<GameObject>& marker = markers[static_cast<std::size_t>(index)];
    const Ref<Renderer>& target = targets[static_cast<std::size_t>(index)];
    if (!marker || !target) {
        return;
    }
    // Worked out once, when the target is set, so the marker does not follow a target that moves
    // later.
    const Vector3 at = target->GetTransform().Position();
    // Half the height of the bounds, counted up from the target's position. For index 0, a target
    // at height 1 with a half height of 1.5 puts its marker at 1 + 1.5 + 2 = 4.5.
    const float top = target->GetBounds().extents.y;
    marker->GetTransform().SetPosition({at.x, at.y + top + kMarkerLift[static_cast<std::size_t>(index)], at.z});
}

void TrafficRegistry::SetMarkerActive(int index, bool active) {
    if (index < 0 || index > 1) {
        return;
    }
    if (const Ref<GameObject>& marker = markers[static_cast<std::size_t>(index)]) {
        marker->SetActive(active);
    }
}

void TrafficRegistry::DescribeFields(FieldTable<TrafficRegistry>& fields) {
    fields.Inherit<ManagerBase>();
    fields.Add("maxVehicles", &TrafficRegistry::maxVehicles);
}
SITEWORK_COMPONENT(TrafficRegistry);

} // namespace sitework
