// The HUD's round minimap: a compass needle and a map picture that turn with the camera's heading, the map scrolled
// under the machine in the player's hands, and markers around it for the navigation target, the running mission's place
// and every available place within 500 m.
#include "hud/map/minimap.h"

#include "camera_input/camera/game_camera_controller.h"
#include "camera_input/camera/gesture_motion.h"
#include "camera_input/input/player_input.h"
#include "data/localization/localization.h"
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/rect_transform_utility.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/resources/field_table.h"
#include "foundation/events/event_channel_registry.h"
#include "hud/core/hud_controller.h"
#include "hud/map/minimap_marker.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "machines/core/machine.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_manager.h"
#include "missions/runtime/mission.h"
#include "ui/canvas/interface_root.h"
#include "ui/controls/animated_button.h"
#include "ui/icons/icon_id.h"
#include "ui/popups/popup_manager.h"
#include "ui/sound/ui_sound_player.h"

#include <algorithm>

namespace sitework {

namespace {

/// The toast kind of the navigation announcements.
constexpr std::int32_t kAnnounceToastKind = 4;

// Leaves out height and the square root, so callers must compare the result with squared ranges. A
// place 300 m east and 400 m north gives 250000.
float GroundSquaredDistance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

// A positive turn about z runs counter-clockwise on the canvas, which is why `Bearing` gives
// points on the right a negative angle.
Quaternion TurnZ(float degrees) {
    return Quaternion::Euler(0.0f, 0.0f, degrees);
}

// The map's parts are written only where they would change: on most frames the camera and the machine stand as they
// stood, and an unchanged map keeps the canvas that it was drawn into.
void Turn(Transform& transform, const Quaternion& rotation) {
    // Compares with the normalized form, because an unscaled quaternion may hold other components
    // for the same turn and would then count as a change.
    if (!transform.LocalRotation().Equals(rotation.Normalized())) {
        transform.SetLocalRotation(rotation);
    }
}

void Place(Transform& transform, const Vector3& position) {
    if (!transform.LocalPosition().Equals(position)) {
        transform.SetLocalPosition(position);
    }
}

} // namespace

// References listed with `Require` are used without a test in the code below. The interface parts
// listed with `Add` may be absent, and each use checks for that first; the camera's transform is
// looked up later when unset.
void Minimap::DescribeFields(FieldTable<Minimap>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("canvasGroup", &Minimap::canvasGroup);
    fields.Require("markerParent", &Minimap::markerParent);
    fields.Add("compassNeedle", &Minimap::compassNeedle);
    fields.Require("targetMarker", &Minimap::targetMarker);
    fields.Add("missionMarker", &Minimap::missionMarker);
    fields.Add("locationRange", &Minimap::locationRange);
    fields.Add("mapRadius", &Minimap::mapRadius);
    fields.Add("cameraTransform", &Minimap::cameraTransform);
    fields.Add("northPoint", &Minimap::northPoint);
    fields.Require("markerPrefab", &Minimap::markerPrefab);
    fields.Add("refreshInterval", &Minimap::refreshInterval);
    fields.Add("toggleButton", &Minimap::toggleButton);
    fields.Add("tapArea", &Minimap::tapArea);
    fields.Add("headingImage", &Minimap::headingImage);
    fields.Add("mapContent", &Minimap::mapContent);
}
SITEWORK_COMPONENT(Minimap);

float Minimap::PinDistance(float squaredDistance, float radius) {
    const float rimSquared = radius * radius;
    // Written as a negated "less than" so that a NaN distance also lands on the rim. A radius of 0
    // ends here too, which keeps the division below from dividing by zero.
    if (!(squaredDistance < rimSquared)) {
        return kRimDistance;
    }
    // Squared distance over squared radius, not a plain proportion: with a radius of 100, a point
    // 50 m away sits at 140 * 2500 / 10000 = 35 units, a quarter of the way out rather than half.
    return kRimDistance * squaredDistance / rimSquared;
}

// Only the direction to the point is flattened here, so `forward` and `right` must already lie
// along the ground; otherwise the camera's pitch would enter the angle. Looking along +z from the
// origin, the point (10, 5, 10) gives -45.
float Minimap::Bearing(const Vector3& forward, const Vector3& right, const Vector3& from, const Vector3& point) {
    Vector3 direction = point - from;
    direction.y = 0.0f;
    const float angle = Vector3::Angle(forward, direction);
    // `Angle` has no sign, so the side comes from the dot product with `right`. A point exactly
    // ahead or behind has a product of 0 and keeps the positive angle.
    return Vector3::Dot(right, direction) > 0.0f ? -angle : angle;
}

// Kinds without an icon of their own, including numbers outside the enumeration, fall through to
// the general one.
IconId Minimap::IconForKind(std::int32_t kind) {
    switch (static_cast<LocationKind>(kind)) {
    case LocationKind::StageYard: return IconId::MinimapStageYard;
    case LocationKind::Supplier: return IconId::MinimapSupplier;
    case LocationKind::Depot: return IconId::MinimapDepot;
    case LocationKind::Workshop: return IconId::MinimapWorkshop;
    case LocationKind::FuelStation: return IconId::MinimapFuelStation;
    case LocationKind::Dealer: return IconId::MinimapDealer;
    case LocationKind::CompanySilo: return IconId::MinimapCompanySilo;
    default: return IconId::MinimapOther;
    }
}

void Minimap::Init() {
    // `Start` and `SetEnabled` both call this, in either order, so whichever comes first does the
    // work. A second run would hide a target marker that is already in use.
    if (initialized) {
        return;
    }
    initialized = true;
    ManagedBehaviour::Init();
    // The prefab serves as a template, so it stays hidden. Copies are switched on explicitly once
    // they are bound to a place.
    markerPrefab->GetGameObject().SetActive(false);
    targetMarker->GetGameObject().SetActive(false);
    if (missionMarker) {
        missionMarker->GetGameObject().SetActive(false);
    }
    MissionInterface::SetNavigation(Ref<INavigationTarget>(this));
}

void Minimap::Start() {
    ManagedBehaviour::Start();
    Init();
    FindCamera();
    if (toggleButton) {
        toggleButton->GetClickEvent().Add({this, &Minimap::Toggle});
    }
}

void Minimap::OnDestroy() {
    Listen(false);
    if (reachedHandlerOn) {
        EventChannelRegistry::MachineLocationChanged -= {this, &Minimap::OnTargetReached};
        reachedHandlerOn = false;
    }
    // Withdraws the registration only while it is still this object's, so that another navigation
    // target registered since then is kept.
    if (MissionInterface::GetNavigation() == Ref<INavigationTarget>(this)) {
        MissionInterface::SetNavigation({});
    }
    ManagedBehaviour::OnDestroy();
}

// Hides by alpha and leaves the object active. `userEnabled` is not touched: it holds the player's
// own choice, which only `Toggle` changes.
void Minimap::SetEnabled(bool on) {
    Init();
    enabled = on;
    if (canvasGroup) {
        canvasGroup->SetAlpha(on ? 1.0f : 0.0f);
    }
    if (on) {
        // Events are not heard while switched off, so the markers are brought up to date before
        // the updates start again.
        RefreshLocationMarkers();
        RefreshMissionMarker();
        if (const Ref<IInterfaceHost> host = InterfaceRoot::Host()) {
            SubscribeUpdate(host->GetUpdateChannel());
        }
        Listen(true);
    } else {
        Listen(false);
        UnsubscribeUpdate();
    }
}

void Minimap::Toggle() {
    userEnabled = !userEnabled;
    SetEnabled(userEnabled);
}

bool Minimap::IsVisible() const {
    return enabled && HudController::IsShown();
}

void Minimap::Listen(bool on) {
    // Makes repeated calls harmless: `SetEnabled(true)` twice in a row adds the handlers once, and
    // `OnDestroy` may call this after they have been removed.
    if (on == listening) {
        return;
    }
    listening = on;
    const Ref<PlayerInput> input = PlayerInput::Instance();
    if (on) {
        EventChannelRegistry::CurrentMachineChanged += {this, &Minimap::OnCurrentMachineChanged};
        EventChannelRegistry::MissionStateChanged += {this, &Minimap::OnMissionStateChanged};
        if (input) {
            input->OnTap().Add({this, &Minimap::OnWorldTap});
        }
    } else {
        EventChannelRegistry::CurrentMachineChanged -= {this, &Minimap::OnCurrentMachineChanged};
        EventChannelRegistry::MissionStateChanged -= {this, &Minimap::OnMissionStateChanged};
        if (input) {
            input->OnTap().Remove({this, &Minimap::OnWorldTap});
        }
    }
}

void Minimap::OnWorldTap(const GesturePoint& point) {
    // Taps arrive from the whole world view, so the point is tested against the disc. Without a
    // `tapArea` no tap opens the map.
    if (IsVisible() && tapArea && RectTransformUtility::RectangleContainsScreenPoint(*tapArea, point.position)) {
        HudController::OpenMap();
    }
}

void Minimap::OnCurrentMachineChanged(const CurrentMachineChangedArgs&) {
    if (IsVisible()) {
        // Ranges are measured from the machine, so a change of machine refreshes the places at
        // once instead of waiting for the frame counter.
        RefreshLocationMarkers();
        RefreshMissionMarker();
    }
}

void Minimap::OnMissionStateChanged(const MissionStateChangedArgs&) {
    if (IsVisible()) {
        RefreshLocationMarkers();
        RefreshMissionMarker();
    }
}

bool Minimap::FindCamera() {
    // The lookup repeats on each call until a camera exists; after that the stored transform is
    // kept, as is one set by content.
    if (!cameraTransform && GameCameraController::Instance()) {
        if (const Ref<Camera> camera = GameCameraController::GetCamera()) {
            cameraTransform = &camera->GetTransform();
        }
    }
    return static_cast<bool>(cameraTransform);
}

bool Minimap::FindMachinePosition(Vector3& position) const {
    const Ref<Machine> machine = FleetManager::GetCurrentMachine();
    if (!machine) {
        return false;
    }
    // Where its body is: the machine's own object stays where it was put down while its body drives off.
    position = machine->GetPosition();
    return true;
}

// Targets.

void Minimap::SetHighlight(Ref<Location> location) {
    // The old place is deselected before the new one is selected. When both are the same place, it
    // therefore ends up selected.
    if (target) {
        target->SetSelected(false);
    }
    target = location;
    if (location) {
        location->SetSelected(true);
        hasTarget = true;
    } else {
        hasTarget = false;
    }
}

void Minimap::SetTarget(Ref<Location> location) {
    SetHighlight(location);
    if (!location) {
        return;
    }
    // Must come before the handler is added: with a marker already up, `SetTargetPosition` removes
    // the handler. In this order a change of target leaves exactly one registered; the other way
    // round it would leave none.
    SetTargetPosition(location->position.x, location->position.y, location->position.z);
    EventChannelRegistry::MachineLocationChanged += {this, &Minimap::OnTargetReached};
    reachedHandlerOn = true;
    // Raised last, so that listeners find the target, its marker and the arrival handler already
    // in place.
    EventChannelRegistry::NavigationTargetChanged.Raise(this, NavigationTargetChangedArgs(location));
}

void Minimap::SetTargetPosition(float x, float y, float z) {
    // A target set while the player has the minimap switched off switches it back on, since its
    // marker could not be seen otherwise.
    if (!userEnabled) {
        Toggle();
    }
    targetMarker->worldPosition = {x, y, z};
    if (targetShown) {
        EventChannelRegistry::MachineLocationChanged -= {this, &Minimap::OnTargetReached};
        reachedHandlerOn = false;
    } else {
        targetMarker->GetGameObject().SetActive(true);
        targetShown = true;
    }
    PlayUISound(UISoundId::TargetSet);
}

void Minimap::ClearTarget() {
    if (!targetShown) {
        return;
    }
    EventChannelRegistry::MachineLocationChanged -= {this, &Minimap::OnTargetReached};
    reachedHandlerOn = false;
    targetMarker->GetGameObject().SetActive(false);
    SetHighlight({});
    targetShown = false;
}

void Minimap::ClearTargetIf(const Location* location) {
    // A null argument never matches, not even when there is no target.
    if (location && location == target.Get()) {
        ClearTarget();
    }
}

void Minimap::OnTargetReached(const MachineLocationChangedArgs& args) {
    // Arrivals at other places leave the target alone. The first test keeps an event without a
    // place from matching an empty target.
    if (target && args.location == target) {
        ClearTarget();
    }
}

void Minimap::SetNavigationTarget(Ref<Location> location, bool announce) {
    // An announced request for the place that is already the target works as a switch and clears
    // it. Without `announce` the same request sets the target again.
    if (announce && hasTarget && location && location == target) {
        ClearNavigationTargetIf(location, true);
        return;
    }
    SetTarget(location);
    if (announce && location) {
        PopupManager::ShowToast(Localization::Format(TextId{kTargetSetText}, location->GetDisplayName()),
                                kAnnounceToastKind, true, kAnnounceSeconds);
    }
}

void Minimap::ClearNavigationTarget(bool announce) {
    ClearTarget();
    if (announce) {
        PopupManager::ShowToast(Localization::GetText(TextId{kTargetClearedText}), kAnnounceToastKind, false,
                                kAnnounceSeconds);
    }
}

void Minimap::ClearNavigationTargetIf(Ref<Location> location, bool announce) {
    if (!location || location != target) {
        return;
    }
    ClearNavigationTarget(announce);
}

// Markers.

void Minimap::ClearMarkers() {
    for (auto& [location, marker] : markers) {
        if (marker) {
            marker->GetGameObject().SetActive(false);
            // Hidden markers go to the pool, from which `RefreshLocationMarkers` takes them before
            // it creates new ones.
            markerPool.push_back(marker);
        }
    }
    markers.clear();
}

void Minimap::BindMarker(MinimapMarker& marker, const Location& location) {
    // A pooled marker still carries the position and icon of its previous place, so both are
    // written anew.
    marker.worldPosition = location.position;
    if (marker.icon) {
        marker.icon->SetSprite(InterfaceRoot::GetSprite(IconForKind(static_cast<std::int32_t>(location.kind))));
    }
}

void Minimap::RefreshLocationMarkers() {
    // Reset before the early return, so that an attempt without a machine also waits a full
    // interval before the next one. Refreshes caused by events restart the interval as well.
    frameCounter = 0;
    Vector3 position;
    const Ref<LocationManager> locations = LocationManager::Instance();
    // Without a machine in the player's hands there is nothing to measure from: the markers stay as they are.
    if (!locations || !FindMachinePosition(position)) {
        return;
    }
    const float rangeSquared = locationRange * locationRange;
    for (Location& location : locations->locations) {
        if (!location.IsAvailable()) {
            continue;
        }
        const auto found = std::find_if(markers.begin(), markers.end(),
                                        [&location](const auto& entry) { return entry.first.Get() == &location; });
        // The limit itself is outside: at a range of 500, a place 300 m east and 400 m north gives
        // 250000 < 250000, which is false, and gets no marker.
        const bool near = GroundSquaredDistance(location.position, position) < rangeSquared;
        if (near && found == markers.end()) {
            Ref<MinimapMarker> marker;
            if (!markerPool.empty()) {
                marker = markerPool.back();
                markerPool.pop_back();
            } else {
                marker = Instantiate(markerPrefab, markerParent);
            }
            BindMarker(*marker, location);
            marker->GetGameObject().SetActive(true);
            markers.emplace_back(Ref<Location>(location), marker);
        } else if (!near && found != markers.end()) {
            found->second->GetGameObject().SetActive(false);
            // Pooled before the erase, which invalidates `found`. The loop runs over the places
            // and not over `markers`, so erasing here does not disturb it.
            markerPool.push_back(found->second);
            markers.erase(found);
        }
    }
}

void Minimap::RefreshMissionMarker() {
    if (!missionMarker) {
        return;
    }
    if (MissionManager::IsMissionRunning()) {
        if (const Ref<Mission> mission = MissionManager::GetCurrentMission()) {
            // A mission without a place of its own, such as the introduction, shows no marker.
            if (const Ref<Location> area = mission->GetArea()) {
                missionMarker->worldPosition = area->position;
                missionMarker->GetGameObject().SetActive(true);
                missionMarkerShown = true;
                return;
            }
        }
    }
    // Reached when no mission runs or the running one has no place; a marker left from earlier is
    // then hidden.
    if (missionMarkerShown) {
        missionMarker->GetGameObject().SetActive(false);
        missionMarkerShown = false;
    }
}

// Relies on the camera axes and machine position that `OnManagedUpdate` stores earlier in the same
// frame. Direction is taken from the camera, but distance from the machine. A point 45 degrees to
// the right of the camera and 50 m from the machine turns the pivot by -45 and, with a radius of
// 100, puts the pin 35 units out.
void Minimap::PlaceMarker(MinimapMarker& marker) {
    const Vector3 from = cameraTransform->Position();
    const float bearing = Bearing(cameraForward, cameraRight, from, marker.worldPosition);
    Turn(*marker.pivot, TurnZ(bearing));
    const float squared = GroundSquaredDistance(machinePosition, marker.worldPosition);
    const bool inside = squared < mapRadius * mapRadius;
    // Inside the circle the pin stands upright on the screen; on the rim it leans with the pivot.
    Turn(*marker.pin, inside ? TurnZ(-bearing) : Quaternion::Identity());
    Place(*marker.pin, {0.0f, PinDistance(squared, mapRadius), 0.0f});
}

void Minimap::OnManagedUpdate() {
    // The map is drawn about the machine in the player's hands; while there is none (between two machines, or
    // while a game loads) the frame is skipped.
    if (!FindMachinePosition(machinePosition)) {
        return;
    }
    if (!FindCamera()) {
        return;
    }
    // With an interval of 60, sixty frames only count and the next one refreshes, which sets the
    // counter back to 0.
    if (frameCounter < refreshInterval) {
        ++frameCounter;
    } else {
        RefreshLocationMarkers();
    }
    const Vector3 forward = cameraTransform->Forward();
    const Vector3 right = cameraTransform->Right();
    // Height is dropped so that a camera looking down at the machine still yields headings along
    // the ground, as `Bearing` needs.
    cameraForward = {forward.x, 0.0f, forward.z};
    cameraRight = {right.x, 0.0f, right.z};
    const float north = Bearing(cameraForward, cameraRight, cameraTransform->Position(), northPoint);
    if (compassNeedle) {
        Turn(*compassNeedle, TurnZ(north));
        if (headingImage) {
            // Copies the needle's rotation, so the needle has to be turned first.
            Turn(*headingImage, compassNeedle->LocalRotation());
        }
    } else if (headingImage) {
        Turn(*headingImage, TurnZ(north));
    }
    // The ground's x and z become the picture's x and y, one unit per metre, negated so that the
    // picture slides against the machine's movement: a machine at x 120, z -40 gives (-120, 40).
    mapOffset = {-machinePosition.x, -machinePosition.z};
    if (mapContent) {
        mapContent->SetAnchoredPosition(mapOffset);
    }
    if (targetShown) {
        PlaceMarker(*targetMarker);
    }
    if (missionMarkerShown) {
        PlaceMarker(*missionMarker);
    }
    for (auto& [location, marker] : markers) {
        PlaceMarker(*marker);
    }
}

} // namespace sitework
