// The overlay of the map mode: over the town seen from above it marks every machine of the fleet, every place that is
// open, the running job or the jobs on offer, and the expansion stage areas still ahead, merges marks that crowd each
// other into one, filters them by kind, names the stage area under the screen's centre and, when the player taps a
// mark, opens an info panel with what can be done there: take the machine, show the way, travel, open the place's page
// or the job's briefing.
#include "hud/map/map_panel.h"

#include "camera_input/camera/game_camera_controller.h"
#include "camera_input/input/player_input.h"
#include "career/achievements/achievement_manager.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/rect_transform_utility.h"
#include "engine_api/canvas/text.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/events/game_state_events.h"
#include "foundation/events/interface_events.h"
#include "hud/interface/ui_manager.h"
#include "hud/map/map_indicator_view.h"
#include "hud/map/map_stage_area.h"
#include "hud/map/world_indicator_target.h"
#include "locations/core/location.h"
#include "locations/core/location_kind.h"
#include "locations/core/location_manager.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/data/mission_availability.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_manager.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_interface.h"
#include "screens/career/career_window_id.h"
#include "screens/missions/mission_category.h"
#include "texts/career_menu.h"
#include "texts/common.h"
#include "texts/fleet.h"
#include "texts/hud.h"
#include "texts/map.h"
#include "texts/mission_basics.h"
#include "ui/controls/animated_button.h"
#include "ui/controls/animated_toggle.h"
#include "ui/icons/icon_id.h"
#include "ui/loading/loading_screen.h"
#include "ui/popups/popup_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sitework {

namespace {

// Keeps a list of targets and, frame by frame, turns it into marks and an info panel. Show builds
// the targets; once the camera faces north the updates begin, and a Tick probes the ground, merges
// targets, filters them, spreads overlapping marks and moves the views. Views and action rows come
// from pools and go back there. Select opens and closes the info panel, whose rows call the
// actions at the end of the code. Hide takes back the subscriptions and targets of Show, so the
// two belong in pairs.
struct MapPanelStatics {
    Ref<MapPanel> instance;
};
EngineStatic<MapPanelStatics> statics;

/// The longest frame step the marks move by.
constexpr float kMaxStep = 0.1f;
/// Room between marks laid side by side at one spot.
constexpr float kStackGap = 6.0f;
/// The loading overlay's elements while a machine is taken from the map.
constexpr std::int32_t kSwitchOverlayElements = kLoadingPlainBackground;
/// Machines of these control kinds cannot be taken from the map.
constexpr bool IsTakeable(int controlKind) {
    return controlKind != 0 && controlKind != Machine::kImplement;
}

template <class T>
bool Contains(const std::vector<T>& list, const T& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

/// The controlled machine may be left for another.
bool CanLeaveCurrent() {
    // With no current machine there is nothing to leave, so the answer is yes.
    const Ref<Machine> current = FleetManager::GetCurrentMachine();
    return !current || current->CanBeLeft();
}

std::string MachineName(const Machine& machine) {
    const Ref<MachineRecord> record = machine.GetRecord();
    // A machine without a record gets an empty title.
    return record ? record->GetDisplayName() : std::string();
}

/// The name of an expansion stage's area, in the player's words.
std::string StageName(std::int32_t stage) {
    return LocalizationManager::GetTextByName(LocationManager::GetLocationNameForKind(stage));
}

Ref<Location> NavigationTarget() {
    // Empty when there is no navigation. A caller that compares the result with a place that may
    // itself be empty has to test that place first, as ShowMissionInfo does.
    const Ref<INavigationTarget> navigation = MissionInterface::GetNavigation();
    return navigation ? navigation->GetTarget() : Ref<Location>();
}

} // namespace

void MapPanel::DescribeFields(FieldTable<MapPanel>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("closeButton", &MapPanel::closeButton);
    fields.Add("extraToggle", &MapPanel::extraToggle);
    fields.Require("indicatorLayer", &MapPanel::indicatorLayer);
    fields.Require("topBar", &MapPanel::topBar);
    fields.Require("infoPanel", &MapPanel::infoPanel);
    fields.Require("infoPanelRect", &MapPanel::infoPanelRect);
    fields.Add("infoTitle", &MapPanel::infoTitle);
    fields.Add("allToggle", &MapPanel::allToggle);
    fields.Add("locationToggle", &MapPanel::locationToggle);
    fields.Add("machineToggle", &MapPanel::machineToggle);
    fields.Add("missionToggle", &MapPanel::missionToggle);
    fields.Add("stageLabel", &MapPanel::stageLabel);
    fields.Require("viewPrefab", &MapPanel::viewPrefab);
    fields.Require("buttonPrefab", &MapPanel::buttonPrefab);
    fields.Add("filterMask", &MapPanel::filterMask);
    fields.Add("centreViewport", &MapPanel::centreViewport);
    fields.Add("groupDistances", &MapPanel::groupDistances);
    fields.Add("edgeMargin", &MapPanel::edgeMargin);
    fields.Add("viewOffset", &MapPanel::viewOffset);
    fields.Add("zoomThreshold", &MapPanel::zoomThreshold);
    fields.Add("stageAreaPositions", &MapPanel::stageAreaPositions);
}
SITEWORK_COMPONENT(MapPanel);

Ref<MapPanel> MapPanel::Instance() {
    return statics->instance;
}

// ---- Life cycle ---------------------------------------------------------------------------------------------------

void MapPanel::Awake() {
    ManagedBehaviour::Awake();
    // Instance() is empty until the panel has woken, and again once OnDestroy has cleared it.
    statics->instance = this;
    closeButton->GetClickEvent().Add(&MapPanel::CloseMap);
    // Each listener carries the bits its toggle stands for, so SetFilter need not know which
    // toggle was pressed. A toggle that is not set is passed over.
    const auto wire = [this](const Ref<AnimatedToggle>& toggle, std::int32_t bits) {
        if (toggle) {
            toggle->GetValueChangedEvent().Add([this, bits](bool on) { SetFilter(bits, on); });
        }
    };
    wire(allToggle, kAllKinds);
    wire(locationToggle, static_cast<std::int32_t>(IndicatorKind::Location));
    wire(missionToggle, static_cast<std::int32_t>(IndicatorKind::Mission));
    wire(machineToggle, static_cast<std::int32_t>(IndicatorKind::Machine));
    // The two templates are hidden so that only their copies are seen; TakeView and
    // MapActionButton::Show switch the copies on.
    viewPrefab->GetGameObject().SetActive(false);
    buttonPrefab->GetGameObject().SetActive(false);
    infoPanel->GetGameObject().SetActive(false);
    GetGameObject().SetActive(false);
}

void MapPanel::OnDestroy() {
    // Hide takes off the tap, offer and camera subscriptions, which would otherwise still point at
    // a destroyed panel.
    if (listening) {
        Hide();
    }
    // Another panel may have taken the slot meanwhile, and its entry has to stay.
    if (statics->instance.Get() == this) {
        statics->instance = {};
    }
    ManagedBehaviour::OnDestroy();
}

// Prepares the map mode; the ticks that place the marks begin separately, with StartUpdates.
// BuildTargets adds to the list without clearing it, so a Hide belongs between one Show and the
// next.
void MapPanel::Show() {
    if (!GetGameObject().IsActiveSelf()) {
        GetGameObject().SetActive(true);
    }
    shown = true;
    BuildTargets();
    Select(false, {}, {});
    // Hide takes off each of these subscriptions again; the flag keeps them from being added
    // twice.
    if (!listening) {
        if (const Ref<PlayerInput> input = PlayerInput::Instance()) {
            input->OnTap().Add({this, &MapPanel::OnMapTap});
        }
        EventChannelRegistry::MissionOffersChanged += {this, &MapPanel::OnOffersChanged};
        if (const Ref<GameCameraController> camera = GameCameraController::Instance()) {
            camera->OnMapFacingNorth().Add({this, &MapPanel::OnFacingNorth});
        }
        listening = true;
    }
    SyncToggles();
    playCover.Hold(true);
    EventChannelRegistry::InterfaceEvent.Raise(this, InterfaceEventArgs(ScreenEvent::MapOpened));
    // Switched on at the first showing only, so later showings keep the state the toggle was left
    // in.
    if (firstShow) {
        if (extraToggle) {
            extraToggle->SetIsOn(true);
        }
        firstShow = false;
    }
}

void MapPanel::Hide() {
    if (GetGameObject().IsActiveSelf()) {
        GetGameObject().SetActive(false);
    }
    shown = false;
    if (listening) {
        if (const Ref<PlayerInput> input = PlayerInput::Instance()) {
            input->OnTap().Remove({this, &MapPanel::OnMapTap});
        }
        EventChannelRegistry::MissionOffersChanged -= {this, &MapPanel::OnOffersChanged};
        if (const Ref<GameCameraController> camera = GameCameraController::Instance()) {
            camera->OnMapFacingNorth().Remove({this, &MapPanel::OnFacingNorth});
        }
        listening = false;
    }
    // Updates stop before ReleaseAll empties the lists that a Tick walks through. The flag goes
    // down too, or the next StartUpdates would return without subscribing.
    UnsubscribeUpdate();
    updatesSubscribed = false;
    ReleaseAll();
    playCover.Hold(false);
    EventChannelRegistry::InterfaceEvent.Raise(this, InterfaceEventArgs(ScreenEvent::MapClosed));
}

void MapPanel::StartUpdates() {
    // A second subscription would run the Tick more than once in a frame.
    if (updatesSubscribed) {
        return;
    }
    updatesSubscribed = true;
    SubscribeUpdate(UIManager::Instance());
}

void MapPanel::OnFacingNorth() {
    // A camera that turns north outside the map mode must not start the ticks.
    if (GameFlags::IsMapViewActive()) {
        StartUpdates();
    }
}

void MapPanel::ReleaseAll() {
    // The panel is let go while the views are still in activeViews, which is where Select looks
    // for them.
    Select(false, {}, {});
    for (auto it = activeViews.rbegin(); it != activeViews.rend();) {
        // Held as a copy: ReleaseView erases the view from activeViews, and a reference into that
        // list would change under its hands.
        const Ref<MapIndicatorView> view = *it;
        ++it;
        ReleaseView(view);
    }
    for (const Target& target : targets) {
        // The views went back to the pool above; the targets only forget them.
        target->SetShown(false);
    }
    targets.clear();
    activeViews.clear();
    // spreadOrder holds shared pointers, so it would keep the dropped targets alive until the next
    // SpreadStacked.
    spreadOrder.clear();
    spreadMarks.clear();
    spreadLaid.clear();
    spreadSpots.clear();
    spreadLines.clear();
    spreadAlong.clear();
}

// ---- Targets ------------------------------------------------------------------------------------------------------

void MapPanel::BuildTargets() {
    // Makes a target that has this panel as its layer and lets the caller fill it. The callback
    // runs before add returns, which is why the callers below can capture their loop variables by
    // reference.
    const auto add = [this](auto bind) {
        auto target = std::make_shared<WorldIndicatorTarget>(*this);
        bind(*target);
        targets.push_back(std::move(target));
    };
    if (const Ref<FleetManager> fleet = FleetManager::Instance()) {
        for (const Ref<MachineRecord>& record : fleet->GetFleetList().inWorld) {
            // Entries without a record or without a machine are passed over, and so are machines
            // that hide themselves from the fleet list.
            if (record && record->machine && !record->machine->hideInFleetList) {
                add([&record](WorldIndicatorTarget& t) { t.SetMachine(record->machine); });
            }
        }
    }
    if (const Ref<LocationManager> locations = LocationManager::Instance()) {
        for (const std::unique_ptr<Location>& location : locations->GetMainLocations().Values()) {
            if (location->IsAvailable()) {
                add([&location](WorldIndicatorTarget& t) { t.SetLocation(location.get()); });
            }
        }
        // Of the quiet locations just the open areas get a mark, and they do not have to pass the
        // test for being available that the main ones do.
        for (const std::unique_ptr<Location>& location : locations->GetQuietLocations().Values()) {
            if (location->kind == LocationKind::OpenArea) {
                add([&location](WorldIndicatorTarget& t) { t.SetLocation(location.get()); });
            }
        }
    }
    // While a job runs the offers get no marks, even when the running job lacks an area and so
    // gets none itself.
    if (MissionManager::IsMissionRunning()) {
        const Ref<Mission> mission = MissionManager::GetCurrentMission();
        if (mission && mission->GetArea() && mission->GetData()) {
            add([&mission](WorldIndicatorTarget& t) { t.SetMission(mission->GetData(), true); });
        }
    } else if (const Ref<MissionManager> missions = MissionManager::Instance()) {
        for (const std::shared_ptr<MissionData>& offer : missions->GetOffers()) {
            // An offer is marked when it can be put on the map: it needs an area, and has either a
            // set location or the name of an offered one. Mission kind 0 is left out.
            if (offer && offer->missionKind != 0 && offer->needsArea &&
                (offer->useFixedLocation || !offer->offeredLocationName.empty())) {
                add([&offer](WorldIndicatorTarget& t) { t.SetMission(offer, false); });
            }
        }
    }
    const GameState* state = SaveSlotManager::TryGetCurrentGameState();
    // Without a loaded game the stage counts as 0, so no area is skipped as already reached.
    const std::int32_t siteStage = state ? state->GetSiteStage() : 0;
    for (std::int32_t stage = 1; stage <= kStageCount; ++stage) {
        // With site stage 2, stages 1 and 2 are skipped and stage 3 reads position index 2. A
        // stage beyond the end of the configured positions is skipped as well.
        if (stage <= siteStage || static_cast<std::size_t>(stage) > stageAreaPositions.size()) {
            continue;
        }
        auto area = std::make_shared<MapStageArea>();
        area->stage = stage;
        area->title = Localization::GetText(text::kMapStageAreaTitle);
        area->description = Localization::Format(text::kMapStageAreaText, StageName(stage), stage);
        area->position = stageAreaPositions[static_cast<std::size_t>(stage - 1)];
        add([&area](WorldIndicatorTarget& t) { t.SetStageArea(area); });
    }
}

std::int32_t MapPanel::GetStageIdAt(const Vector3& point) const {
    const Ref<LocationManager> locations = LocationManager::Instance();
    // Without a manager the answer is 0, the same as for a point outside every area.
    return locations ? locations->GetStageIdAt(point) : 0;
}

void MapPanel::Project(const Vector3& world, Vector3& screen, Vector2& local) const {
    const Ref<GameCameraController> camera = GameCameraController::Instance();
    const Ref<Camera> main = camera ? GameCameraController::GetCamera() : Ref<Camera>();
    // Without a camera the world point is passed on as the screen point, so the output is set
    // either way.
    screen = main ? main->WorldToScreenPoint(world) : world;
    RectTransformUtility::ScreenPointToLocalPointInRectangle(*indicatorLayer, {screen.x, screen.y}, {}, local);
}

Vector2 MapPanel::GetRectMin() const {
    return indicatorLayer->GetRect().Min();
}

Vector2 MapPanel::GetRectMax() const {
    // A mark is held at the top edge just as its pin would slide under the bar, and so stands just below it.
    const float pinHalf = viewPrefab->rect->SizeDelta().y / 2;
    // The margin is taken off here because SpaceLines subtracts it again. With a bar 100 high, a
    // pin 80 high and a margin of 30 the inset is 110; with the margin added back it is 140, which
    // is the bar plus half a pin.
    const float topInset = topBar->GetRect().height + pinHalf - edgeMargin;
    return indicatorLayer->GetRect().Max() - Vector2(0.0f, topInset);
}

Ref<MapIndicatorView> MapPanel::TakeView() {
    Ref<MapIndicatorView> view;
    if (!viewPool.empty()) {
        view = viewPool.back();
        viewPool.pop_back();
    } else {
        view = Instantiate(viewPrefab, Ref<Transform>(indicatorLayer.Get()));
        // Set once for a new copy; a view that comes from the pool still has it.
        view->boundsRect = indicatorLayer;
    }
    // Both a copy of the hidden template and a view from the pool are inactive at this point.
    view->GetGameObject().SetActive(true);
    activeViews.push_back(view);
    return view;
}

void MapPanel::ReleaseView(const Ref<MapIndicatorView>& view) {
    if (!view) {
        return;
    }
    view->GetGameObject().SetActive(false);
    // IsSelected depends on the attached panel, so a view that kept it would count as selected for
    // its next target.
    if (view->IsSelected()) {
        view->AttachPanel({}, {});
    }
    view->ResetRotation();
    std::erase(activeViews, view);
    // A view that sat in the pool twice would be handed to two targets at once, so a second
    // release must not add it again.
    if (!Contains(viewPool, view)) {
        viewPool.push_back(view);
    }
}

void MapPanel::AddGroups(const std::vector<Target>& list) {
    // Held back until MergeTargets has finished its loop over targets, as growing that list
    // meanwhile would invalidate the references it works with. MergeTargets empties newGroups when
    // it begins.
    newGroups.insert(newGroups.end(), list.begin(), list.end());
}

// ---- The frame ----------------------------------------------------------------------------------------------------

void MapPanel::OnManagedUpdate() {
    // Unscaled time keeps the marks moving while game time is slowed or stopped. A hitch of 0.25
    // counts as 0.1, so that the marks do not leap.
    Tick(Mathf::Clamp(Time::UnscaledDeltaTime(), 0.0f, kMaxStep));
}

void MapPanel::Tick(float dt) {
    // The order matters: the probed centre gives the stage that PassesFilter compares with, and
    // merging has to be over before ShowVisible hands out views, or targets about to be absorbed
    // would get one.
    ProbeGround();
    const std::int32_t stage = GetStageIdAt(centreGround);
    // The label's text is looked up on a change of area, not in every frame.
    if (stage != stageIdAtCentre) {
        stageIdAtCentre = stage;
        if (stageLabel) {
            stageLabel->SetText(stage == 0 ? std::string() : StageName(stage));
        }
    }
    MergeTargets(dt);
    ShowVisible(dt);
}

void MapPanel::ProbeGround() {
    const Ref<GameCameraController> camera = GameCameraController::Instance();
    const Ref<Camera> main = camera ? GameCameraController::GetCamera() : Ref<Camera>();
    // Without a camera the four points keep their last values.
    if (!main) {
        return;
    }
    const Plane ground = camera->mapView.GroundPlane();
    const auto probe = [&](Vector2 viewport, Vector3& point) {
        const Ray ray = main->ViewportPointToRay(viewport);
        // A ray over the horizon keeps the point it had.
        if (const std::optional<float> hit = ground.Raycast(ray)) {
            point = ray.GetPoint(*hit);
        }
    };
    // Viewport coordinates run from 0, 0 at the bottom left to 1, 1 at the top right.
    probe({1, 1}, topRightGround);
    probe({0, 1}, topLeftGround);
    probe({0, 0}, bottomLeftGround);
    probe(centreViewport, centreGround);
}

// One pass that gathers crowded targets into groups and gives the rest the chance to part. New
// groups and absorbed targets are collected on the side and applied after the loop, so the
// references into targets hold throughout.
void MapPanel::MergeTargets(float dt) {
    newGroups.clear();
    mergedAway.clear();
    // Distances are compared squared, which spares the root: a merge distance of 40 becomes 1600.
    const float mergeSquared = groupDistances.x * groupDistances.x;
    std::vector<Target> close;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const Target& t = targets[i];
        // Taken into a group by an earlier target in this pass.
        if (Contains(mergedAway, t)) {
            continue;
        }
        // Targets are updated one at a time, so t is compared with those later in the list before
        // they have had their own update of this pass.
        t->UpdateScreenPosition(dt);
        // Jobs stay single, and so does a target that asks for it. Their position has been updated
        // all the same.
        if (t->KeepsSeparate() || t->Kind() == IndicatorKind::Mission) {
            continue;
        }
        close.clear();
        for (const Target& u : targets) {
            // Only neighbours of the same kind and zone join, which is why ShowGroupInfo can judge
            // a group by its first member. The cheap tests come before StaysTogether, which
            // compares members pair by pair.
            if (u != t && !u->KeepsSeparate() && u->Kind() == t->Kind() && u->ZoneId() == t->ZoneId() &&
                !Contains(mergedAway, u) && (u->ScreenPosition() - t->ScreenPosition()).SqrMagnitude() < mergeSquared &&
                StaysTogether(t, close, u)) {
                close.push_back(u);
            }
        }
        if (!close.empty()) {
            close.push_back(t);
            newGroups.push_back(WorldIndicatorTarget::CreateMergedTarget(close));
            // Marked at once, so that no later target in this loop takes them in a second time.
            mergedAway.insert(mergedAway.end(), close.begin(), close.end());
        } else if (!Contains(newGroups, t)) {
            // Reached by a target that took in no neighbour. Whatever AddGroups receives during
            // the loop joins the list just below.
            t->SplitApart();
        }
    }
    // Added before the erasing, so that a target found in both lists is dropped in the end.
    targets.insert(targets.end(), newGroups.begin(), newGroups.end());
    for (const Target& gone : mergedAway) {
        // Hidden before it leaves the list, since ShowVisible no longer reaches it afterwards to
        // take its view away.
        gone->SetShown(false);
        std::erase(targets, gone);
    }
}

bool MapPanel::StaysTogether(const Target& t, const std::vector<Target>& taken, const Target& u) const {
    // A group takes in only what its split would not give back at once: every two of its single members stay
    // closer than the split distance. Without this, a row of machines wider than that would merge and split anew
    // in every frame, and its marks would flicker.
    const float limit = GetSplitDistanceSquared();
    // A group is judged by its members and a single target by itself, so both can be compared in
    // the same way.
    const auto singles = [](const Target& target) {
        return target->IsMerged() ? target->GetMembers() : WorldIndicatorTarget::Members{target};
    };
    const WorldIndicatorTarget::Members added = singles(u);
    const auto fits = [&](const Target& other) {
        for (const Target& a : singles(other)) {
            for (const Target& b : added) {
                // With a split distance of 100 the limit is 10000. Of marks at 0, 60 and 120 on a
                // line, the middle one can take in either neighbour but not both: the outer two
                // are 120 apart, and 14400 is over the limit.
                if ((a->ScreenPosition() - b->ScreenPosition()).SqrMagnitude() >= limit) {
                    return false;
                }
            }
        }
        return true;
    };
    // u has to fit t and also each neighbour chosen so far, as they would all be members of one
    // group.
    return fits(t) && std::all_of(taken.begin(), taken.end(), fits);
}

bool MapPanel::PassesFilter(const WorldIndicatorTarget& target, float zoomShare) const {
    const auto kind = static_cast<std::int32_t>(target.Kind());
    // A kind that is switched off in the mask stays hidden whatever the zoom.
    if ((filterMask & kind) != kind) {
        return false;
    }
    if (zoomShare < zoomThreshold) {
        // Below the threshold just the area under the screen's centre shows its marks. A target
        // counts by its own zone or by that of its location.
        return target.ZoneId() == stageIdAtCentre || target.LocationZoneId() == stageIdAtCentre;
    }
    return true;
}

void MapPanel::ShowVisible(float dt) {
    const Ref<GameCameraController> camera = GameCameraController::Instance();
    // Without a camera the share counts as 1.
    const float zoomShare = camera ? camera->GetMapZoomShare() : 1.0f;
    for (const Target& target : targets) {
        const bool passes = PassesFilter(*target, zoomShare);
        // Views change hands only when the answer changes, so a mark that stays visible keeps its
        // view.
        if (passes && !target->HasView()) {
            target->SetShown(true);
        } else if (!passes && target->HasView()) {
            target->SetShown(false);
        }
    }
    // Needs the views settled above, since only targets with a view are spread, and has to come
    // before UpdateView so that the new shifts count in this frame.
    SpreadStacked();
    for (const Target& target : targets) {
        target->UpdateView(dt);
    }
}

void MapPanel::SpreadStacked() {
    // Places first, then machines, jobs and stage areas; within a kind the order of the targets.
    const auto rank = [](IndicatorKind kind) {
        switch (kind) {
        case IndicatorKind::Location: return 0;
        case IndicatorKind::Machine: return 1;
        case IndicatorKind::Mission: return 2;
        default: return 3;
        }
    };
    spreadOrder.clear();
    for (const Target& target : targets) {
        // Cleared for hidden targets too, or one of them would come back with an old shift.
        target->SetSpread({});
        if (target->HasView()) {
            spreadOrder.push_back(target);
        }
    }
    // Marks that come first claim a spot at their own point, and later ones step aside: a machine
    // standing at a place moves over, not the place. The stable sort keeps the order within a
    // kind, without which marks could swap sides from frame to frame.
    std::stable_sort(spreadOrder.begin(), spreadOrder.end(),
                     [&rank](const Target& a, const Target& b) { return rank(a->Kind()) < rank(b->Kind()); });
    spreadMarks.clear();
    for (const Target& target : spreadOrder) {
        spreadMarks.push_back({target->ScreenPosition(), target->Edge()});
    }
    LayOutSideBySide(spreadMarks, RectTransform::Of(*viewPrefab).SizeDelta().x, spreadLaid);
    // The lists run in parallel: spreadLaid[i] and spreadMarks[i] belong to spreadOrder[i]. A
    // target gets the shift from its own point, not the final position.
    for (std::size_t i = 0; i < spreadOrder.size(); ++i) {
        spreadOrder[i]->SetSpread(spreadLaid[i] - spreadMarks[i].point);
    }
}

// The three steps share scratch lists and must keep this order: ClaimSpots fills spreadSpots and
// spreadLines, JoinRowsAtOneHeight renumbers lines, and SpaceLines sorts them and corrects what
// was laid. Marks 80 wide are laid 86 apart.
void MapPanel::LayOutSideBySide(const std::vector<SpreadMark>& marks, float width, std::vector<Vector2>& laid) {
    const float step = width + kStackGap;
    ClaimSpots(marks, width, step, laid);
    JoinRowsAtOneHeight(marks, width);
    SpaceLines(step, laid);
}

void MapPanel::ClaimSpots(const std::vector<SpreadMark>& marks, float width, float step, std::vector<Vector2>& laid) {
    // The second mark of a spot goes to the right of the first, the third to the left, the fourth two to the right,
    // and so on; along the side edges, where marks are held in a column, up and down instead.
    const auto alongOf = [step](int n) {
        // With a step of 86, n = 1, 2, 3 and 4 give 86, -86, 172 and -172; n = 0 gives the spot's
        // own point.
        const float side = n % 2 == 1 ? 1.0f : -1.0f;
        return static_cast<float>((n + 1) / 2) * step * side;
    };
    const auto axisOf = [&marks](const SpreadSpot& spot) {
        // The first mark of a spot decides the direction for all that join it, whichever edge they
        // are held at themselves.
        const IndicatorEdge edge = marks[spot.first].edge;
        return edge == IndicatorEdge::Left || edge == IndicatorEdge::Right ? Vector2(0.0f, 1.0f) : Vector2(1.0f, 0.0f);
    };
    spreadSpots.clear();
    spreadLines.clear();
    laid.clear();
    for (std::size_t i = 0; i < marks.size(); ++i) {
        // A mark whose point lies within a mark's width of a mark laid at a spot joins that spot.
        const auto found = std::find_if(spreadSpots.begin(), spreadSpots.end(), [&](const SpreadSpot& s) {
            // Tests against each place already taken at the spot, not just its centre, so a spot
            // reaches further as marks join it.
            for (int n = 0; n < s.second; ++n) {
                const Vector2 place = marks[s.first].point + axisOf(s) * alongOf(n);
                if ((place - marks[i].point).SqrMagnitude() < width * width) {
                    return true;
                }
            }
            return false;
        });
        // Kept as an index, since adding a spot below can move the vector's contents and leave the
        // iterator invalid.
        const auto spotIndex = static_cast<std::size_t>(found - spreadSpots.begin());
        float along = 0.0f;
        if (found == spreadSpots.end()) {
            spreadSpots.emplace_back(i, 1);
        } else {
            // The count doubles as the number of the next free place: the second mark of a spot
            // finds 1, is laid one step along, and leaves 2 behind.
            along = alongOf(found->second++);
        }
        const SpreadSpot& spot = spreadSpots[spotIndex];
        const IndicatorEdge edge = marks[spot.first].edge;
        const Vector2 axis = axisOf(spot);
        const bool column = axis.y != 0.0f;
        const Vector2 point = marks[spot.first].point;
        laid.push_back(point + axis * along);
        // The marks held at one edge stand in one line; a spot on the screen is a line of its own.
        const std::int32_t line = edge == IndicatorEdge::None ? kAllKinds + 1 + static_cast<std::int32_t>(spotIndex)
                                                              : static_cast<std::int32_t>(edge);
        // One entry for each mark, in the order of the marks. JoinRowsAtOneHeight relies on this
        // to find a spot's line through the index of its first mark, which works until SpaceLines
        // sorts the list.
        spreadLines.push_back({line, (column ? point.y : point.x) + along, column, i});
    }
}

void MapPanel::JoinRowsAtOneHeight(const std::vector<SpreadMark>& marks, float width) {
    // Two spots on the screen at about one height whose rows reach within a mark's width of each other are one row:
    // a mark laid to the side of the one could stand over the other.
    const auto reach = [&](std::int32_t line, float& low, float& high) {
        // Starting from the reversed extremes, the first place found sets both ends.
        low = std::numeric_limits<float>::max();
        high = std::numeric_limits<float>::lowest();
        for (const SpreadPlace& place : spreadLines) {
            if (place.line == line) {
                low = std::min(low, place.along);
                high = std::max(high, place.along);
            }
        }
    };
    // Has to follow the numbering of ClaimSpots, where a spot's line is this number plus the
    // spot's index.
    const std::int32_t firstSpotLine = kAllKinds + 1;
    for (std::size_t b = 1; b < spreadSpots.size(); ++b) {
        const auto lineB = firstSpotLine + static_cast<std::int32_t>(b);
        // Marks held at one edge share that edge's line already.
        if (marks[spreadSpots[b].first].edge != IndicatorEdge::None) {
            continue;
        }
        float lowB = 0.0f;
        float highB = 0.0f;
        reach(lineB, lowB, highB);
        for (std::size_t a = 0; a < b; ++a) {
            const SpreadMark& first = marks[spreadSpots[a].first];
            if (first.edge != IndicatorEdge::None ||
                std::abs(first.point.y - marks[spreadSpots[b].first].point.y) >= width) {
                continue;
            }
            // The row of spot a, which may already have taken in others.
            const std::int32_t lineA = spreadLines[spreadSpots[a].first].line;
            float lowA = 0.0f;
            float highA = 0.0f;
            reach(lineA, lowA, highA);
            // With a width of 80, let spot a have marks at 0 and 86 and spot b one at 150. 150 is
            // less than 86 + 80 and 0 is less than 150 + 80, so b joins the row of a, and
            // SpaceLines later moves its mark on to 172.
            if (lowB < highA + width && lowA < highB + width) {
                for (SpreadPlace& place : spreadLines) {
                    if (place.line == lineB) {
                        place.line = lineA;
                    }
                }
                // Nothing carries lineB any more once its places are renumbered, so looking
                // further would find nothing to move.
                break;
            }
        }
    }
}

void MapPanel::SpaceLines(float step, std::vector<Vector2>& laid) {
    // Along each line the marks keep a step apart and stay between the edges of the screen: two spots side by side
    // at an edge do not lay their marks over each other, and a line that would run past an edge moves in.
    std::stable_sort(spreadLines.begin(), spreadLines.end(), [](const SpreadPlace& a, const SpreadPlace& b) {
        return a.line != b.line ? a.line < b.line : a.along < b.along;
    });
    // GetRectMax already leaves out the top bar, so a column at a side edge ends below the bar.
    const Vector2 lo = GetRectMin() + Vector2(edgeMargin, edgeMargin);
    const Vector2 hi = GetRectMax() - Vector2(edgeMargin, edgeMargin);
    for (auto begin = spreadLines.begin(); begin != spreadLines.end();) {
        const auto end =
            std::find_if(begin, spreadLines.end(), [&](const SpreadPlace& p) { return p.line != begin->line; });
        spreadAlong.clear();
        for (auto it = begin; it != end; ++it) {
            spreadAlong.push_back(it->along);
        }
        // The sort above gives the rising order that SpaceAlong needs. The places of one line
        // share a direction, so the first can choose between the bounds for height and for width.
        SpaceAlong(spreadAlong, step, begin->column ? lo.y : lo.x, begin->column ? hi.y : hi.x);
        for (auto it = begin; it != end; ++it) {
            // Only the change along the line is added, so a mark keeps its position across it.
            const float moved = spreadAlong[static_cast<std::size_t>(it - begin)] - it->along;
            laid[it->index] += it->column ? Vector2(0.0f, moved) : Vector2(moved, 0.0f);
        }
        begin = end;
    }
}

void MapPanel::SpaceAlong(std::vector<float>& along, float step, float lo, float hi) {
    if (along.empty()) {
        return;
    }
    const auto forward = [&] {
        // The low bound is applied to the first mark; the others follow from it, each at least a
        // step further on.
        along.front() = std::max(along.front(), lo);
        for (std::size_t i = 1; i < along.size(); ++i) {
            along[i] = std::max(along[i], along[i - 1] + step);
        }
    };
    forward();
    // With a step of 86 and bounds of 0 and 300, positions 200, 250 and 260 first become 200, 286
    // and 372. The last is pulled back to 300 and pushes the others to 214 and 128. Were the upper
    // bound 100, the closing pass would leave them at 0, 86 and 172.
    if (along.back() > hi) {
        along.back() = hi;
        // Runs from the last but one down to 0; testing before the decrement ends the loop before
        // a wrapped index could be used.
        for (std::size_t i = along.size() - 1; i-- > 0;) {
            along[i] = std::min(along[i], along[i + 1] - step);
        }
        // A line longer than the room keeps its low end on the screen.
        forward();
    }
}

void MapPanel::SetFilter(std::int32_t bits, bool on) {
    // True while SyncToggles sets the toggles; without this test their listeners would change the
    // mask halfway through.
    if (filterUpdating) {
        return;
    }
    // Switching one kind off clears its bits alone. SyncToggles then turns the toggle for all
    // kinds off as well, since the mask is no longer complete.
    filterMask = on ? (filterMask | bits) : (filterMask & ~bits);
    SyncToggles();
}

void MapPanel::SyncToggles() {
    // The toggles' own handlers fire as they are set, and are ignored meanwhile.
    filterUpdating = true;
    const auto set = [](const Ref<AnimatedToggle>& toggle, bool on) {
        if (toggle) {
            toggle->SetIsOn(on);
        }
    };
    set(allToggle, (filterMask & kAllKinds) == kAllKinds);
    set(missionToggle, (filterMask & static_cast<std::int32_t>(IndicatorKind::Mission)) != 0);
    set(machineToggle, (filterMask & static_cast<std::int32_t>(IndicatorKind::Machine)) != 0);
    set(locationToggle, (filterMask & static_cast<std::int32_t>(IndicatorKind::Location)) != 0);
    filterUpdating = false;
}

void MapPanel::OnMapTap(const GesturePoint& /*point*/) {
    if (infoShown) {
        Select(false, {}, {});
    }
}

void MapPanel::OnOffersChanged(const MissionOffersChangedArgs& /*args*/) {
    if (!GameFlags::IsMapViewActive()) {
        return;
    }
    // The old targets have to go before BuildTargets adds the new ones, or each would be there
    // twice. An open info panel closes with them, and the next Tick hands out views anew.
    ReleaseAll();
    BuildTargets();
}

void MapPanel::RefreshViews() {
    for (auto it = activeViews.rbegin(); it != activeViews.rend(); ++it) {
        (*it)->Refresh();
    }
}

// ---- The info panel -----------------------------------------------------------------------------------------------

void MapPanel::Select(bool select, const Ref<MapIndicatorView>& view, const Target& target) {
    if (!select) {
        infoShown = false;
        infoPanel->GetGameObject().SetActive(false);
        // With a view given, only that one lets go; without one, each active view does, which is
        // how the panel is closed by callers that do not know the selected mark.
        if (view) {
            view->AttachPanel({}, {});
        } else {
            for (const Ref<MapIndicatorView>& active : activeViews) {
                active->AttachPanel({}, {});
            }
        }
        return;
    }
    // Without a view or a target there is nothing to select, and a panel that is open stays as it
    // is.
    if (!view || !target) {
        return;
    }
    if (target->Edge() != IndicatorEdge::None) {
        // A mark held at the edge brings its target into view instead.
        if (const Ref<GameCameraController> camera = GameCameraController::Instance()) {
            camera->FocusMapOn(target->WorldPosition(), 0);
        }
        return;
    }
    // Groups have rows of their own kind. The others are told apart by what the target's variant
    // holds, and an empty reference matches no branch.
    if (target->IsMerged()) {
        ShowGroupInfo(target);
    } else if (const auto* machine = std::get_if<Ref<Machine>>(&target->Target()); machine && *machine) {
        ShowMachineInfo(*machine);
    } else if (const auto* location = std::get_if<Ref<Location>>(&target->Target()); location && *location) {
        ShowLocationInfo(*location);
    } else if (const auto* mission = std::get_if<std::shared_ptr<MissionData>>(&target->Target());
               mission && *mission) {
        ShowMissionInfo(*mission);
    } else if (const auto* area = std::get_if<std::shared_ptr<MapStageArea>>(&target->Target()); area && *area) {
        ShowStageAreaPopup(**area);
        // The message takes the place of the info panel, so nothing is attached and the mark does
        // not count as selected.
        return;
    }
    // The rows are laid out before this point, so the panel has its new height when
    // MapIndicatorView::Place decides on its flips.
    infoPanel->GetGameObject().SetActive(true);
    infoShown = true;
    // All marks share one info panel. Letting go just clears a view's references and does not move
    // the panel, so the order of the views does not matter.
    for (const Ref<MapIndicatorView>& active : activeViews) {
        if (active == view) {
            active->AttachPanel(infoPanel, infoPanelRect);
        } else {
            active->AttachPanel({}, {});
        }
    }
}

void MapPanel::ShowInfo(const std::string& title, const std::vector<MapActionData>& buttons) {
    if (infoTitle) {
        infoTitle->SetText(title);
    }
    const float spacing = static_cast<float>(ValueTextFormatter::kListSpacing);
    float height = RectTransform::Of(*buttonPrefab).SizeDelta().y;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        Ref<MapActionButton> button;
        // Rows already on show are used first, then pooled ones, and a copy is made only when both
        // run out.
        if (i < activeButtons.size()) {
            button = activeButtons[i];
        } else {
            if (!buttonPool.empty()) {
                button = buttonPool.back();
                buttonPool.pop_back();
            } else {
                button = Instantiate(buttonPrefab, Ref<Transform>(infoPanelRect.Get()));
            }
            activeButtons.push_back(button);
        }
        button->Show(buttons[i]);
        height = button->rect->SizeDelta().y;
        // With a spacing of 8 and rows 60 high, the rows stand at -8, -76 and so on, and two of
        // them make the panel 8 + 68 * 2 = 144 high.
        button->rect->SetAnchoredPosition({0.0f, -spacing - static_cast<float>(i) * (height + spacing)});
    }
    // Rows beyond the new count are hidden, which also drops the action they held, and go to the
    // pool. The resize below then takes them off the active list, or they would be in both.
    for (std::size_t i = buttons.size(); i < activeButtons.size(); ++i) {
        activeButtons[i]->Hide();
        buttonPool.push_back(activeButtons[i]);
    }
    activeButtons.resize(std::min(activeButtons.size(), buttons.size()));
    const float width = infoPanelRect->SizeDelta().x;
    const float n = static_cast<float>(buttons.size());
    // With no rows the inner rectangle shrinks to nothing, and just the title is left.
    infoPanelRect->SetSizeDelta({width, buttons.empty() ? 0.0f : spacing + (height + spacing) * n});
}

void MapPanel::ShowMachineInfo(const Ref<Machine>& machine) {
    std::vector<MapActionData> buttons;
    // A machine that cannot be taken still gets its panel, with the name and no row.
    if (IsTakeable(machine->GetControlKind())) {
        // The machine in use keeps its row, but disabled.
        const bool enabled = machine != FleetManager::GetCurrentMachine() && CanLeaveCurrent();
        buttons.push_back({Localization::GetText(text::kFleetTakeOver), IconId::Drive, enabled,
                           [machine] { SwitchToMachine(machine); }});
    }
    ShowInfo(MachineName(*machine), buttons);
}

void MapPanel::ShowLocationInfo(const Ref<Location>& location) {
    std::vector<MapActionData> buttons;
    // Chooses between showing the way and clearing it. The row keeps this answer until it is
    // pressed; either action then closes the panel, so the next opening works it out afresh.
    const bool isTarget = NavigationTarget() == location;
    // The row's action tests this reference before using it, since the panel may be gone by the
    // time it runs.
    Ref<MapPanel> self = this;
    buttons.push_back({Localization::GetText(isTarget ? text::kMapClearWay : text::kShowTheWay), IconId::MapOpenArea,
                       location->IsAvailable(), [self, location, isTarget] {
                           if (!self) {
                               return;
                           }
                           isTarget ? self->ClearNavigation() : self->NavigateToLocation(location);
                       }});
    const auto kind = static_cast<std::int32_t>(location->kind);
    // An open area offers just the way to it, with no travel and no page.
    if (location->kind != LocationKind::OpenArea) {
        buttons.push_back({Localization::GetText(text::kMapTravelHere), IconId::Drive, location->IsUnlocked(),
                           [location] { TeleportToLocation(location); }});
        if (HasLocationPage(kind)) {
            buttons.push_back({Localization::GetText(text::kMapOpenPlace), IconId::Open, location->IsUnlocked(),
                               [location] { OpenLocationPage(location); }});
        }
    }
    ShowInfo(location->GetDisplayName(), buttons);
}

void MapPanel::ShowMissionInfo(const std::shared_ptr<MissionData>& mission) {
    std::vector<MapActionData> buttons;
    if (MissionManager::IsMissionRunning()) {
        const Ref<Mission> running = MissionManager::GetCurrentMission();
        const Ref<Location> area = running ? running->GetArea() : Ref<Location>();
        // Without the test for area, two empty references would compare as equal when no way is
        // shown, and the row would offer to clear one.
        const bool isTarget = area && NavigationTarget() == area;
        Ref<MapPanel> self = this;
        buttons.push_back({Localization::GetText(isTarget ? text::kMapClearWay : text::kShowTheWay),
                           IconId::MapOpenArea, true, [self, area, isTarget] {
                               if (!self) {
                                   return;
                               }
                               isTarget ? self->ClearNavigation() : self->NavigateToLocation(area);
                           }});
        buttons.push_back(
            {Localization::GetText(text::kMapTravelHere), IconId::Drive, true, [area] { TeleportToLocation(area); }});
        buttons.push_back(
            {Localization::GetText(text::kMapJobPage), IconId::MapMission, true, &MapPanel::OpenMissionPage});
    } else {
        // An offer has a single row: the way and the travel belong to a running job.
        buttons.push_back({Localization::GetText(text::kMapBriefing), IconId::MapMachine, true,
                           [mission] { OpenMissionBriefing(mission); }});
    }
    ShowInfo(mission->GetTitle(), buttons);
}

void MapPanel::ShowStageAreaPopup(const MapStageArea& area) {
    PopupManager::ShowMessageWithButton(area.title, area.description, {}, Localization::GetText(text::kOk));
}

void MapPanel::ShowGroupInfo(const Target& group) {
    const WorldIndicatorTarget::Members& members = group->GetMembers();
    // The code below reads the first member to learn the kind, so there has to be one.
    if (members.empty()) {
        Log::Error(*this, "the map's group mark has no members");
        return;
    }
    std::vector<MapActionData> buttons;
    // Each row takes the member at its index when it is pressed: the group may have changed by then.
    const auto memberAt = [group](std::size_t index) -> Target {
        // The captured group lives as long as the row's action, even after MergeTargets has
        // dropped it from the list. An index past its present end gives an empty target, and the
        // row then does nothing.
        return index < group->GetMembers().size() ? group->GetMembers()[index] : Target();
    };
    if (members.front()->Kind() == IndicatorKind::Machine) {
        for (std::size_t i = 0; i < members.size(); ++i) {
            const auto* machine = std::get_if<Ref<Machine>>(&members[i]->Target());
            // Members without a row are skipped, but i remains the index of the member and not of
            // the row, as memberAt expects.
            if (!machine || !*machine || !IsTakeable((*machine)->GetControlKind())) {
                continue;
            }
            // Unlike on a single mark, the machine in use is enabled here: choosing it makes
            // SwitchToMachineRoutine leave the map.
            const bool enabled = *machine == FleetManager::GetCurrentMachine() || CanLeaveCurrent();
            buttons.push_back({MachineName(**machine), IconId::MapMachine, enabled, [memberAt, i] {
                                   if (const Target member = memberAt(i)) {
                                       if (const auto* m = std::get_if<Ref<Machine>>(&member->Target())) {
                                           SwitchToMachine(*m);
                                       }
                                   }
                               }});
        }
        ShowInfo(Localization::GetText(text::kHudMachines), buttons);
    } else if (members.front()->Kind() == IndicatorKind::Location) {
        for (std::size_t i = 0; i < members.size(); ++i) {
            const auto* location = std::get_if<Ref<Location>>(&members[i]->Target());
            if (!location || !*location) {
                continue;
            }
            // A row in a group travels at once; showing the way and opening the page are offered
            // on a single mark.
            buttons.push_back({(*location)->GetDisplayName(), IconId::MapStageYard, true, [memberAt, i] {
                                   if (const Target member = memberAt(i)) {
                                       if (const auto* l = std::get_if<Ref<Location>>(&member->Target())) {
                                           TeleportToLocation(*l);
                                       }
                                   }
                               }});
        }
        ShowInfo(Localization::GetText(text::kMapTravelHere), buttons);
    }
}

// ---- The actions --------------------------------------------------------------------------------------------------

void MapPanel::SwitchToMachine(Ref<Machine> machine) {
    LoadingScreen::Show(SwitchToMachineRoutine(machine), {}, {}, true, kSwitchOverlayElements, false);
}

// The machine is taken by value because the routine outlives the call that starts it, and a
// reference could be gone after the first wait.
Routine MapPanel::SwitchToMachineRoutine(Ref<Machine> machine) {
    co_await NextFrame();
    const Ref<FleetManager> fleet = FleetManager::Instance();
    const bool switched = fleet && machine && fleet->SwitchToMachine(machine, false, false);
    if (!switched && machine != FleetManager::GetCurrentMachine()) {
        // Refused: the map stays open, and the fleet said why.
        co_await NextFrame();
        co_return;
    }
    // Reached after a switch, and also when the chosen machine was the current one already,
    // whatever the fleet answered.
    co_await NextFrame();
    UIManager::LeaveMenuMode(true, true, true);
    co_await NextFrame();
    co_await NextFrame();
}

void MapPanel::NavigateToLocation(Ref<Location> location) {
    if (!location) {
        return;
    }
    UIManager::SetNavigationTarget(location, true);
    // A mark's colours depend on whether its target is the current one, so the views are read
    // again after the target has been set.
    RefreshViews();
    Select(false, {}, {});
}

void MapPanel::ClearNavigation() {
    // The announcement is the toast that says the way is no longer shown.
    UIManager::ClearNavigationTarget(true);
    // The marks are read again once the way is cleared, and the panel closes because its row still
    // offers to clear it.
    RefreshViews();
    Select(false, {}, {});
}

void MapPanel::TeleportToLocation(Ref<Location> location) {
    const Ref<Machine> machine = FleetManager::GetCurrentMachine();
    const Ref<LocationManager> locations = LocationManager::Instance();
    // A job site is reached through the plot it lies on, or at a free spot near it.
    const Ref<Location> destination = locations ? locations->FindTravelDestination(location) : location;
    // With no destination or no machine to move, nothing happens and the map stays open.
    if (!destination || !machine) {
        return;
    }
    // The machine's placement tells why when it refuses.
    if (machine->TryPlace(destination, destination->ArrivesNearby() ? 1 : 0, destination->ChargesTravelFee(), 0,
                          false)) {
        UIManager::LeaveMenuMode(true, true, true);
        // Counted after a successful placement only; a refused one leaves both the map and the
        // count as they were.
        AchievementManager::Get().AddProgress(AchievementId::Map, 1);
    }
}

bool MapPanel::HasLocationPage(std::int32_t kind) {
    return UIManager::HasLocationPage(kind);
}

void MapPanel::OpenLocationPage(Ref<Location> location) {
    if (!location) {
        return;
    }
    // The map mode is left before the page opens; the other way round, the page would open into
    // the mode that is about to be left.
    UIManager::LeaveMenuMode(false, false, false);
    UIManager::OpenLocationPage(*location);
}

void MapPanel::OpenMissionBriefing(std::shared_ptr<MissionData> mission) {
    if (!mission) {
        return;
    }
    // When first is true the map closes and the briefing opens. Otherwise the map stays open, and
    // just a project that still lacks machines gets a message.
    if (mission->BuildRequirementText(false, false).first) {
        UIManager::LeaveMenuMode(false, false, false);
        if (const Ref<UIManager> manager = UIManager::Instance()) {
            manager->OpenPageFor(*mission);
        }
        return;
    }
    // The count that the career menu's tile tells for the same project, and no message when the fleet lacks nothing.
    if (mission->missionKind == static_cast<std::int32_t>(MissionCategory::Project)) {
        if (const std::int32_t missing = mission->GetAvailability().MachinesStillNeeded(); missing > 0) {
            PopupManager::ShowMessage(Localization::GetText(text::kMissionLockedTitle),
                                      Localization::Format(text::kMissionLockedProject, missing));
        }
    }
}

void MapPanel::OpenMissionPage() {
    // The same order as in OpenLocationPage: out of the map first, then on to the page.
    UIManager::LeaveMenuMode(false, false, false);
    UIManager::OpenPage(UIManager::kPageFlagsAll, ToWindowId(CareerWindowId::RunningMission), 0);
}

void MapPanel::CloseMap() {
    UIManager::LeaveMenuMode(true, true, true);
}

} // namespace sitework
