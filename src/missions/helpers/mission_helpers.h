/// Small services the mission objectives and steps share: finding the location a node names, the expansion stage a
/// mission is played in, a zone made from points, and the marker placed over a location.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sitework {

class GameObject;
class Location;
class Mission;
class Transform;

class MissionHelpers {
public:
    /// Stands for the mission's own area wherever a node names a location; its label is the text "this site".
    static constexpr std::string_view kOwnAreaName = "OwnSite";
    static constexpr std::string_view kMarkerPrefab = "missions/markers/location_marker";
    /// Metres above a location's centre at which objectives place the marker.
    static constexpr float kMarkerHeight = 5.0f;

    /// The mission's own area for the reserved name, else the location of that name; none, with a note in the log,
    /// when there is no such location.
    static Ref<Location> FindLocation(std::string_view name, const Mission* mission);
    /// The expansion stage at the mission's area; for a mission without one, its only offered stage; else the
    /// stage at the player's position, with an error.
    static std::int32_t GetMissionStageId(const Mission& mission);
    /// A run-time location around the points, each carried to the world through `reference` when one is given.
    static Ref<Location> CreateZoneFromPoints(const std::vector<Vector3>& points, const Transform* reference,
                                              std::int32_t requireAllPoints, std::int32_t kind,
                                              std::int32_t trackingFlags);
    /// The marker prefab placed at a world pose under `parent`; none when the prefab cannot be loaded.
    static Ref<GameObject> SpawnMarker(Ref<Transform> parent, const Vector3& position, const Quaternion& rotation);
};

} // namespace sitework
