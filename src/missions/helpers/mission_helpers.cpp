// Small services the mission objectives and steps share: finding the location a node names, the expansion stage a
// mission is played in, a zone made from points, and the marker placed over a location.
#include "missions/helpers/mission_helpers.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/guid.h"
#include "engine_api/system/log.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "missions/data/mission_data.h"
#include "missions/runtime/mission.h"

namespace sitework {

namespace {
/// Metres: the height band of a zone made from points.
constexpr float kZoneHeight = 10.0f;
} // namespace

// The reserved name is tested before the lookup, so a location registered under that same name
// cannot be reached through here. A null mission is accepted and gives null for the reserved name
// without a log line, so callers must test the result.
Ref<Location> MissionHelpers::FindLocation(std::string_view name, const Mission* mission) {
    if (name == kOwnAreaName) {
        return mission ? mission->GetArea() : nullptr;
    }
    if (const Ref<Location> found = LocationManager::Lookup(name)) {
        return found;
    }
    Log::Info("no location is named {}; the mission step passes it over", name);
    return nullptr;
}

// The area decides first, and it needs the location manager as well. Without either of them the
// mission's `data` is read, so it must be set by then.
std::int32_t MissionHelpers::GetMissionStageId(const Mission& mission) {
    const Ref<LocationManager> locations = LocationManager::Instance();
    if (const Ref<Location> area = mission.GetArea(); area && locations) {
        return locations->GetStageIdAt(area->position);
    }
    const MissionData& definition = *mission.data;
    // Only a list of exactly one stage is unambiguous: {3} gives 3, while {2, 3} or an empty list
    // falls through to the error. After that the result is 0 when there is no location manager.
    if (definition.evoStages.size() == 1) {
        return definition.evoStages.front();
    }
    Log::Error("the expansion stage of mission {} cannot be told; the player's stage is taken", definition.name);
    return locations ? locations->GetStageIdAtOwnPosition() : 0;
}

// A null `reference` means that the points are world positions already. Each zone is named by a
// new GUID, so several zones can exist at once without clashing over a name.
Ref<Location> MissionHelpers::CreateZoneFromPoints(const std::vector<Vector3>& points, const Transform* reference,
                                                   std::int32_t requireAllPoints, std::int32_t kind,
                                                   std::int32_t trackingFlags) {
    std::vector<Vector3> world;
    world.reserve(points.size());
    for (const Vector3& point : points) {
        world.push_back(reference ? reference->TransformPoint(point) : point);
    }
    return LocationManager::CreateLocationFromPoints(Guid::NewGuid().ToString(), static_cast<LocationKind>(kind),
                                                     std::move(world), nullptr, trackingFlags, false,
                                                     requireAllPoints != 0, kZoneHeight);
}

Ref<GameObject> MissionHelpers::SpawnMarker(Ref<Transform> parent, const Vector3& position,
                                            const Quaternion& rotation) {
    // The file is looked up with its extension, the prefab is loaded without it. A missing file
    // ends here, before the loader is asked.
    if (!Resources::FindFile(std::string(kMarkerPrefab) + ".prefab.yaml")) {
        return nullptr;
    }
    const Ref<GameObject> prefab = Resources::LoadPrefab(kMarkerPrefab);
    if (!prefab) {
        return nullptr;
    }
    const Ref<GameObject> marker = Instantiate(prefab);
    marker->GetTransform().SetParent(parent, true);
    // The pose is written after the parent is set and in world terms, so the parent's own pose
    // does not shift the marker.
    marker->GetTransform().SetPositionAndRotation(position, rotation);
    return marker;
}

} // namespace sitework
