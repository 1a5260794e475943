/// The HUD's round minimap: a compass needle and a map picture that turn with the camera's heading, the map
/// scrolled under the machine in the player's hands, and markers around it for the navigation target, the running
/// mission's place and every available place within 500 m. It owns the navigation target, which the missions reach
/// through `MissionInterface` and the interface through `UIManager`.
#pragma once

#include "engine_api/math/vector2.h"
#include "engine_api/math/vector3.h"
#include "foundation/core/managed_behaviour.h"
#include "missions/runtime/mission_interface.h"
#include "ui/icons/icon_id.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace sitework {

class AnimatedButton;
class CanvasGroup;
class MinimapMarker;
class RectTransform;
class Transform;
struct CurrentMachineChangedArgs;
struct GesturePoint;
struct MachineLocationChangedArgs;
struct MissionStateChangedArgs;

class Minimap : public ManagedBehaviour, public INavigationTarget {
public:
    /// Interface units from the centre to the rim, where every marker farther than `mapRadius` sits.
    static constexpr float kRimDistance = 140.0f;
    /// Text ids of the announcements.
    static constexpr std::int32_t kTargetSetText = 766;
    static constexpr std::int32_t kTargetClearedText = 130;
    static constexpr float kAnnounceSeconds = 2.0f;

    Ref<CanvasGroup> canvasGroup;
    Ref<Transform> markerParent;
    Ref<Transform> compassNeedle;
    Ref<MinimapMarker> targetMarker;
    Ref<MinimapMarker> missionMarker;
    /// Metres: available places within this ground distance of the machine get a marker.
    float locationRange = 500.0f;
    /// Metres of ground distance that map to the rim.
    float mapRadius = 100.0f;
    /// The main camera's, taken at start when content leaves it unset.
    Ref<Transform> cameraTransform;
    /// The point that the compass needle points to.
    Vector3 northPoint{0.0f, 0.0f, 50000.0f};
    Ref<MinimapMarker> markerPrefab;
    /// Frames between two refreshes of the place markers.
    std::int32_t refreshInterval = 60;
    Ref<AnimatedButton> toggleButton;
    /// The disc: a tap on the world where it is drawn opens the full map. The minimap takes no touch itself, so that
    /// a drag or a long press over it still reaches the world.
    Ref<RectTransform> tapArea;
    /// Takes the needle's rotation every frame.
    Ref<Transform> headingImage;
    /// Anchored at minus the machine's ground position.
    Ref<RectTransform> mapContent;

    static void DescribeFields(FieldTable<Minimap>& fields);

    /// The distance from the centre of a pin whose point lies `squaredDistance` (m²) away on the ground: linear in
    /// the squared distance up to the rim.
    static float PinDistance(float squaredDistance, float mapRadius);
    /// Degrees: the bearing of `point` seen from `from` along the ground, 0 straight ahead, negative to the right.
    static float Bearing(const Vector3& forward, const Vector3& right, const Vector3& from, const Vector3& point);
    static IconId IconForKind(std::int32_t kind);

    void Init() override;
    void SetEnabled(bool on);
    void Toggle();
    bool IsEnabled() const { return enabled; }
    bool IsUserEnabled() const { return userEnabled; }
    bool IsVisible() const;

    void SetTarget(Ref<Location> location);
    void SetTargetPosition(float x, float y, float z);
    void ClearTarget();
    void ClearTargetIf(const Location* location);
    bool IsTargetShown() const { return targetShown; }
    void ClearMarkers();
    void RefreshLocationMarkers();
    void RefreshMissionMarker();
    /// The place markers in use, in the order they were placed.
    const std::vector<std::pair<Ref<Location>, Ref<MinimapMarker>>>& GetMarkers() const { return markers; }

    // INavigationTarget: the announced forms, as the interface manager offers them.
    void SetNavigationTarget(Ref<Location> target, bool announce) override;
    void ClearNavigationTarget(bool announce) override;
    void ClearNavigationTargetIf(Ref<Location> target, bool announce) override;
    void SetTargetPosition(const Vector3& position) override { SetTargetPosition(position.x, position.y, position.z); }
    bool HasTarget() override { return hasTarget; }
    Ref<Location> GetTarget() override { return target; }

protected:
    void Start() override;
    void OnDestroy() override;
    void OnManagedUpdate() override;

private:
    void SetHighlight(Ref<Location> location);
    void PlaceMarker(MinimapMarker& marker);
    void BindMarker(MinimapMarker& marker, const Location& location);
    void OnTargetReached(const MachineLocationChangedArgs& args);
    void OnCurrentMachineChanged(const CurrentMachineChangedArgs& args);
    void OnMissionStateChanged(const MissionStateChangedArgs& args);
    void OnWorldTap(const GesturePoint& point);
    void Listen(bool on);
    /// The controlled machine's position; false without a controlled machine.
    bool FindMachinePosition(Vector3& position) const;
    /// The main camera's transform, found once it exists.
    bool FindCamera();

    Vector3 cameraForward;
    Vector3 cameraRight;
    Vector3 machinePosition;
    Ref<Location> target;
    bool hasTarget = false;
    std::vector<Ref<MinimapMarker>> markerPool;
    std::vector<std::pair<Ref<Location>, Ref<MinimapMarker>>> markers;
    std::int32_t frameCounter = 0;
    Vector2 mapOffset;
    bool targetShown = false;
    bool missionMarkerShown = false;
    bool enabled = true;
    bool userEnabled = true;
    bool listening = false;
    bool reachedHandlerOn = false;
    bool initialized = false;
};

} // namespace sitework
