// Draws the outline of a mission zone on the ground: one marker object per corner point, each with a painted line to
// the next corner and the last one closing the loop.
#include "missions/markers/mission_markers.h"

#include "engine_api/objects/destroy_game_objects.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/log.h"
#include "ground/tiles/ground_tile_manager.h"
#include "missions/markers/ground_mark_strip.h"

#include <memory>
#include <string>

namespace sitework {

// Works in two passes, because a line ends at the next marker's final position and that height is
// known only once every marker has been placed. No points give an empty list before any resource
// is loaded.
std::vector<Ref<GroundMarkStrip>> MissionMarkers::Create(std::span<const Vector3> points, Ref<Transform> parent,
                                                         bool pointsAreLocal, std::optional<Color> colour,
                                                         bool followGround) {
    std::vector<Ref<GroundMarkStrip>> markers;
    if (points.empty()) {
        return markers;
    }
    const std::shared_ptr<Material> shared = Resources::Load<Material>(kMaterialPath);
    std::shared_ptr<Material> material = shared;
    // The colour goes onto a copy, so other users of the loaded material keep theirs. All markers
    // of this call share the one copy. If the material did not load, the colour is ignored.
    if (colour && shared) {
        material = std::make_shared<Material>(*shared);
        material->SetColor(*colour);
    }
    const GroundTileTable& table = GroundTileManager::Table();
    std::vector<Vector3> positions;
    positions.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        GameObject& marker = GameObject::Create(std::string(kNamePrefix) + std::to_string(i), parent);
        marker.AddComponent<MeshFilter>();
        MeshRenderer& renderer = marker.AddComponent<MeshRenderer>();
        renderer.SetSharedMaterial(material);
        renderer.SetShadowCastingMode(ShadowCastingMode::Off);
        GroundMarkStrip& strip = marker.AddComponent<GroundMarkStrip>();
        markers.emplace_back(&strip);

        // `pointsAreLocal` counts only together with a parent; without one the points are taken as
        // world positions.
        Vector3 position = pointsAreLocal && parent ? parent->TransformPoint(points[i]) : points[i];
        if (followGround) {
            if (table.FindTile(position) != nullptr) {
                // Only the height is replaced, so the outline keeps its shape seen from above.
                position.y = table.GetHeightAt(position);
            } else {
                Log::Info("zone marker {} stands where no ground is loaded; it keeps its height", i);
            }
        }
        marker.GetTransform().SetPosition(position);
        positions.push_back(position);
    }
    for (std::size_t j = 0; j < markers.size(); ++j) {
        GroundMarkStrip& strip = *markers[j];
        const Transform& own = strip.GetTransform();
        // The index wraps at the end: with four points, marker 3 is joined to marker 0. A single
        // point is its own neighbour, so its line has no length and `Build` makes only the post.
        const Vector3& next = positions[j + 1 < positions.size() ? j + 1 : 0];
        // `Build` works in the marker's local space while the stored positions are in the world,
        // hence the conversion. The fields must be set before `Build`, and checking starts only
        // once the segments exist.
        strip.start = own.InverseTransformPoint(positions[j]);
        strip.end = own.InverseTransformPoint(next);
        strip.width = kLineWidth;
        strip.checkGround = followGround;
        strip.Build();
        strip.StartChecking();
    }
    return markers;
}

void MissionMarkers::DestroyAll(std::vector<Ref<GroundMarkStrip>>& markers) {
    DestroyGameObjects(markers);
}

} // namespace sitework
