/// Draws the outline of a mission zone on the ground: one marker object per corner point, each with a painted line
/// to the next corner and the last one closing the loop. Objectives create the markers when they start showing their
/// zone and destroy them when they end.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace sitework {

class GroundMarkStrip;
class Transform;

class MissionMarkers {
public:
    MissionMarkers() = delete;

    /// Marker objects are named this followed by their index.
    static constexpr std::string_view kNamePrefix = "ZoneMarker";
    static constexpr std::string_view kMaterialPath = "missions/markers/zone_outline";
    /// Metres.
    static constexpr float kLineWidth = 0.1f;

    /// One marker per point, in point order. `pointsAreLocal`: the points are in the parent's space. With
    /// `followGround` each marker sits on the ground tile under it, where one is loaded.
    static std::vector<Ref<GroundMarkStrip>> Create(std::span<const Vector3> points, Ref<Transform> parent,
                                                    bool pointsAreLocal, std::optional<Color> colour,
                                                    bool followGround);
    /// Destroys the object of every marker of the list and empties it.
    static void DestroyAll(std::vector<Ref<GroundMarkStrip>>& markers);
};

} // namespace sitework
