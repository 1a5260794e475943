// The tap menu of one location: when the player taps the place, the context menu offers what suits its kind and the
// career now: expand the company to this plot (the only way to unlock an expansion stage), open the place, look around
// it, drive a machine that waits there.
#include "locations/menu/location_panel.h"

#include "career/achievements/achievement_manager.h"
#include "career/finance/economy_manager.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/math/color.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/physics/collider.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "foundation/events/event_channel_registry.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "locations/installations/site_dispenser.h"
#include "machines/core/i_gate_marker.h"
#include "machines/core/i_location_missions.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "machines/fleet/fleet_list.h"
#include "machines/fleet/fleet_manager.h"
#include "texts/common.h"
#include "texts/locations.h"
#include "ui/context_menu/context_menu.h"
#include "ui/icons/icon_id.h"
#include "ui/popups/popup_manager.h"
#include "world/highlight/highlight_key.h"
#include "world/highlight/highlight_view.h"

#include <algorithm>
#include <iterator>

namespace sitework {

namespace {

// The menu's button slots of the entries.
constexpr std::int32_t kMainSlot = 0;
// The slot also works as an identity: `GetContextEntries` finds the machine's entry in the list by
// this number, so no other entry of a panel may take it.
constexpr std::int32_t kMachineSlot = 1;
// The dispenser and the tour share this slot without a clash, because no single location kind
// makes both entries.
constexpr std::int32_t kSideSlot = 4;
// `GetContextEntries` looks for this slot before it adds the view entry, which keeps repeated
// queries from listing it twice.
constexpr std::int32_t kViewSlot = 7;
/// The amber of the interface, for the outline of a place.
constexpr Color32 kOutlineColor{255, 183, 64, 200};

GameState& Profile() {
    return SaveSlotManager::GetCurrentGameState();
}

} // namespace

// These delegates are static, so one assignment serves all panels. `LeadsSomewhere` tests them
// each time the menu is queried, and the actions then call them without a test of their own. An
// entry that skips that filter would lose this protection. `openLocationPage` and
// `hasLocationPage` belong together: once the first is set, the second is called.
EngineStatic<Delegate<void(const Location&)>> LocationPanel::openLocationPage;
EngineStatic<Delegate<bool(const Location&)>> LocationPanel::hasLocationPage;
EngineStatic<Action> LocationPanel::siteTour;
EngineStatic<Action> LocationPanel::missionMachineAction;

void LocationPanel::DescribeFields(FieldTable<LocationPanel>& fields) {
    fields.Add("locationName", &LocationPanel::locationName);
    fields.Add("waitingMachineIds", &LocationPanel::waitingMachineIds);
    fields.Add("buildOutline", &LocationPanel::buildOutline);
}
SITEWORK_COMPONENT(LocationPanel);

// Returns the price of one step, not the running total. With a unit of 1000, stage 2 costs 1000,
// stage 3 costs 2000 and stage 4 costs 3000, which makes 6000 for all three. Any other stage gives
// 0.
std::int32_t LocationPanel::GetStageCostStep(std::int32_t stage) {
    // The steps add up to the stage term of the periodic site costs: 1, 3 and 6 units.
    const std::int32_t unit = EconomyManager::Get().Tuning().stageCostUnit;
    switch (stage) {
    case 2: return unit;
    case 3: return unit * 2;
    case 4: return unit * 3;
    default: return 0;
    }
}

// Without a location the method returns early: nothing is registered or highlighted, and the query
// methods fall back to their empty answers. `TearDown` relies on the two flags set here to undo
// just what was done.
void LocationPanel::Init() {
    ManagedBehaviour::Init();
    tornDown = false;
    if (locationName.empty()) {
        Log::Error(*this, "a location panel names no location");
        return;
    }
    location = LocationManager::Lookup(locationName);
    if (!location) {
        Log::Error(*this, "the location panel of {} finds no such location", locationName);
        return;
    }
    if (const Ref<MeshFilter> filter = GetComponent<MeshFilter>()) {
        // The mesh has to be in the filter before the filter is handed to the highlight view
        // below.
        if (buildOutline) {
            BuildOutlineMesh(*filter);
        }
        if (const Ref<HighlightView> view = HighlightView::Instance()) {
            view->AddHighlightObject(filter, HighlightKey::Location);
            highlightMesh = filter;
            highlighted = true;
        }
    }
    tapTargets = GetComponentsInChildren<Collider>(true);
    ContextMenu::RegisterProvider(this);
    registered = true;
    entries.clear();
    MakeEntries();
}

// Builds the entries once per `Init`. Kinds whose menu stays the same put theirs into `entries`
// here. For the stage yard, the supplier and the company silo the entries are only prepared, since
// `GetContextEntries` clears the list and fills it again on each query.
void LocationPanel::MakeEntries() {
    const auto entry = [this](IconId icon, TextId label, std::int32_t slot, void (LocationPanel::*action)()) {
        ContextMenuEntry made(Action(this, action));
        made.iconId = icon;
        made.label = Localization::GetText(label);
        made.slot = slot;
        return made;
    };
    const LocationKind kind = location->kind;
    switch (kind) {
    case LocationKind::StageYard:
        // Both this entry and the open entry use the main slot. That works because
        // `GetContextEntries` lists one or the other, depending on the career's stage.
        entryUnlockStage = entry(IconId::Unlock, text::kUnlockStageEntry, kMainSlot, &LocationPanel::UnlockStage);
        entryOpen = entry(IconId::Open, text::kOpenPlace, kMainSlot, &LocationPanel::OpenPlace);
        entryKind0 = entry(IconId::SiteView, text::kSiteTourEntry, kSideSlot, &LocationPanel::PlaySiteTour);
        break;
    case LocationKind::Supplier:
    case LocationKind::CompanySilo:
        entryDispense = entry(IconId::Dispense, text::kDispenseEntry, kSideSlot, &LocationPanel::SwitchDispenser);
        if (kind == LocationKind::Supplier) {
            // The supplier's page is its cargo shop.
            entryOpen = entry(IconId::Open, text::kOpenPlace, kMainSlot, &LocationPanel::OpenPlace);
        }
        break;
    case LocationKind::Depot:
    case LocationKind::Workshop:
    case LocationKind::FuelStation:
    case LocationKind::Dealer:
        entryOpen = entry(IconId::Open, text::kOpenPlace, kMainSlot, &LocationPanel::OpenPlace);
        entries.push_back(*entryOpen);
        break;
    case LocationKind::MissionMachineStand:
        entryKind9 =
            entry(IconId::MissionMachine, text::kMissionMachineEntry, kMainSlot, &LocationPanel::UseMissionMachine);
        entries.push_back(*entryKind9);
        break;
    // These kinds have no main entry, but unlike the default case they go on to the view entry and
    // the waiting machine below.
    case LocationKind::JobSite:
    case LocationKind::MissionZone:
    case LocationKind::SpeedCamera: break;
    default: return; // the open areas and the undefined places offer nothing more
    }
    entryView = entry(IconId::View, text::kLookAtPlace, kViewSlot, &LocationPanel::LookAround);
    // Decided once, at `Init`: a gate marker that the location gains later does not enable the
    // entry until the panel is initialised again.
    entryView->enabled = static_cast<bool>(location->GetGateMarker());
    // The entry needs exactly one machine id, and not zero. A list of {5} passes, while {}, {0}
    // and {5, 7} leave `entryMachine` empty, which later code takes as "no machine here".
    if (waitingMachineIds.size() != 1 || waitingMachineIds.front() == 0) {
        return;
    }
    const Ref<FleetManager> fleet = FleetManager::Instance();
    const Ref<MachineRecord> record = fleet ? fleet->GetMachineRecord(waitingMachineIds.front()) : Ref<MachineRecord>();
    if (record && !record->hidden) {
        // The zero text id only fills the helper's parameter; the label is replaced at once by the
        // text found under the model's name.
        entryMachine = entry(IconId::LocationMachine, TextId{0}, kMachineSlot, &LocationPanel::UseWaitingMachine);
        entryMachine->label = LocalizationManager::GetTextByName(record->modelName);
        entries.push_back(*entryMachine);
    }
}

// May run after an `Init` that stopped early, or twice in a row, because each flag guards its own
// step and is cleared afterwards.
void LocationPanel::TearDown() {
    UnsubscribeAll();
    tornDown = true;
    if (registered) {
        ContextMenu::UnregisterProvider(*this);
        registered = false;
    }
    if (highlighted) {
        // The view may already be gone at this point; the flag is cleared either way.
        if (const Ref<HighlightView> view = HighlightView::Instance()) {
            view->RemoveHighlightObject(highlightMesh);
        }
        highlighted = false;
    }
}

// ---- The menu ----------------------------------------------------------------------------------------------------

bool LocationPanel::IsContextMenuAvailable() const {
    if (!location) {
        return false;
    }
    // A machine stand skips the unlock test, so its menu is available whatever stage the career is
    // at.
    if (location->kind == LocationKind::MissionMachineStand || location->IsUnlocked()) {
        return true;
    }
    // A plot opens to its menu once the company's building has reached the plot's stage, and stays open after the
    // building has gone on: a company that built on before it expanded could otherwise never expand at all.
    return location->IsPlotReached();
}

std::int32_t LocationPanel::GetContextKind() const {
    return location && location->kind == LocationKind::MissionMachineStand ? kContextSiteLocation : kContextLocation;
}

std::string LocationPanel::GetContextCaption() const {
    return location ? location->GetDisplayName() : std::string();
}

// Call it only while `entryMachine` is set; `MakeEntries` then guarantees that the id list has a
// front element. The entry is greyed out while the waiting machine is the one in use, and also
// while a special mission is loaded.
void LocationPanel::UpdateMachineEntry() {
    const Ref<FleetManager> fleet = FleetManager::Instance();
    entryMachine->enabled = !fleet || waitingMachineIds.front() != fleet->GetCurrentMachineTypeId();
    const Ref<ILocationMissions> missions = LocationManager::GetMissions();
    if (entryMachine->enabled && missions && missions->IsSpecialMissionLoaded()) {
        entryMachine->enabled = false;
    }
}

// Works in two steps: `entries` holds what the kind and the career offer, and `shownEntries` the
// part of it that leads somewhere now. The result is a reference to a member that the next call
// refills, so a caller that needs the list for longer must copy it.
const std::vector<ContextMenuEntry>& LocationPanel::GetContextEntries() {
    if (!location) {
        entries.clear();
        shownEntries.clear();
        return shownEntries;
    }
    const LocationKind kind = location->kind;
    if (kind == LocationKind::Supplier || kind == LocationKind::CompanySilo) {
        entries.clear();
        // Usable while a silo has a machine below it, or any silo pours (to switch it off).
        entryDispense->enabled = SiteDispenser::GetCurrent() != nullptr || SiteDispenser::AnyActive();
        entries.push_back(*entryDispense);
        if (entryOpen) {
            entries.push_back(*entryOpen);
        }
    } else if (kind == LocationKind::StageYard) {
        entries.clear();
        const std::int32_t stage = Profile().GetEvoStage();
        // Stages are bought in order. At stage 1 a plot that requires stage 2 shows an enabled
        // unlock entry, and one that requires stage 3 shows it disabled. From the required stage
        // on, the open and tour entries take its place.
        if (stage < location->requiredStage) {
            entryUnlockStage->enabled = location->requiredStage == stage + 1;
            entries.push_back(*entryUnlockStage);
        } else {
            entries.push_back(*entryOpen);
            entries.push_back(*entryKind0);
            if (entryMachine) {
                UpdateMachineEntry();
                entries.push_back(*entryMachine);
            }
        }
    } else if (entryMachine) {
        UpdateMachineEntry();
        // `entries` holds a copy made in `MakeEntries`, so the refreshed state has to be written
        // back into the list. This branch does not clear the list, which keeps the other entries
        // in their order.
        for (ContextMenuEntry& listed : entries) {
            if (listed.slot == kMachineSlot) {
                listed = *entryMachine;
            }
        }
    }
    // For the kinds whose list is not cleared, the view entry is still there from the previous
    // query. Without the slot test, each opening of the menu would add one more.
    if (entryView && entryView->enabled &&
        std::none_of(entries.begin(), entries.end(),
                     [](const ContextMenuEntry& listed) { return listed.slot == kViewSlot; })) {
        entries.push_back(*entryView);
    }
    shownEntries.clear();
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(shownEntries),
                 [this](const ContextMenuEntry& listed) { return LeadsSomewhere(listed); });
    return shownEntries;
}

// Compares the action rather than the slot, because opening, unlocking and the mission machine
// share the main slot. Entries with any other action are always kept.
bool LocationPanel::LeadsSomewhere(const ContextMenuEntry& entry) {
    if (entry.action == Action(this, &LocationPanel::OpenPlace)) {
        return *openLocationPage && (*hasLocationPage)(*location);
    }
    if (entry.action == Action(this, &LocationPanel::PlaySiteTour)) {
        return static_cast<bool>(*siteTour);
    }
    if (entry.action == Action(this, &LocationPanel::UseMissionMachine)) {
        return static_cast<bool>(*missionMachineAction);
    }
    return true;
}

// Reports the use of the menu on the gameplay channel, with the location's kind, its required
// stage and the given mask; the action itself is not run here.
void LocationPanel::OnContextActionUsed(std::int32_t mask) {
    if (!location) {
        return;
    }
    GameplayActionArgs action;
    action.kind = static_cast<int>(location->kind);
    action.value = location->requiredStage;
    action.code = mask;
    EventChannelRegistry::GameplayAction.Raise(nullptr, action);
}

// ---- The actions -------------------------------------------------------------------------------------------------

void LocationPanel::UnlockStage() {
    if (!location) {
        return;
    }
    // Copied into the confirmation's callback, so the stage that gets set is the one whose price
    // the popup showed. The location manager is looked up only when the player agrees.
    const std::int32_t stage = location->requiredStage;
    const std::string amount = ValueTextFormatter::FormatMoney(GetStageCostStep(stage));
    PopupManager::ShowConfirm(Localization::GetText(text::kUnlockStageTitle),
                              Localization::Format(text::kUnlockStageMessage, amount),
                              {this,
                               [stage] {
                                   if (const Ref<LocationManager> manager = LocationManager::Instance()) {
                                       manager->SetEvoStage(stage);
                                   }
                               }},
                              {}, Localization::GetText(text::kYes), Localization::GetText(text::kNotYet));
}

void LocationPanel::OpenPlace() {
    if (location) {
        (*openLocationPage)(*location);
    }
}

void LocationPanel::LookAround() {
    // An empty marker covers both a missing location and a location without a gate.
    const Ref<IGateMarker> marker = location ? location->GetGateMarker() : Ref<IGateMarker>();
    if (!marker) {
        return;
    }
    marker->SetTextKey(location->name + std::string(Location::kGateTextSuffix));
    marker->SetNoticeStyle(location->kind == LocationKind::StageYard);
    marker->Activate({});
}

// There are three outcomes: the machine already in use is left alone, an owned one is handed to
// the fleet's normal switch, and one not owned is spawned, placed at this location and then
// switched to.
void LocationPanel::UseWaitingMachine() {
    const Ref<FleetManager> fleet = FleetManager::Instance();
    if (!fleet || waitingMachineIds.empty()) {
        return;
    }
    const std::int32_t id = waitingMachineIds.front();
    if (fleet->GetCurrentMachineTypeId() == id) {
        return;
    }
    const Ref<MachineRecord> record = fleet->GetMachineRecord(id);
    if (!record) {
        return;
    }
    if (record->state != MachineRecord::kNotOwned) {
        fleet->UseMachine(id);
        return;
    }
    // The machine is spawned at the origin first, because the search for a free pose needs the
    // machine object itself. Its real place follows with the teleport.
    const Ref<MachineRecord> spawned =
        fleet->SpawnMachine(id, MachineRecord::kInUse, nullptr, false, Vector3::Zero(), Quaternion::Identity());
    const Ref<LocationManager> manager = LocationManager::Instance();
    if (!spawned || !spawned->machine || !manager) {
        return;
    }
    const PoseValue pose = manager->FindMachinePoseInLocation(*spawned->machine, locationName, true, false);
    if (pose.IsZero()) {
        // No room here: the machine that was brought goes again.
        bool farSwitch = false;
        fleet->SendAway(id, FleetList::kDismiss, farSwitch);
        return;
    }
    // The move comes before the switch, so that the player does not take over a machine still
    // standing at the origin.
    spawned->machine->Teleport(0, Machine::kMove, pose.position, pose.rotation);
    fleet->SwitchToMachine(spawned->machine, false, false);
}

void LocationPanel::SwitchDispenser() {
    SiteDispenser* current = SiteDispenser::GetCurrent();
    // Must be read before `DeactivateAll`, which would otherwise make each dispenser look idle. A
    // pouring current one thus ends up off, and an idle one ends up on while any other stops. With
    // no current dispenser the call just stops all of them.
    const bool wasOn = current && current->IsActive();
    SiteDispenser::DeactivateAll();
    if (current) {
        current->SetActive(!wasOn);
    }
}

void LocationPanel::PlaySiteTour() {
    // Progress counts when the tour is started, not when it has been watched to its end.
    AchievementManager::Get().AddProgress(AchievementId::SiteSequence, 1.0f);
    (*siteTour)();
}

void LocationPanel::UseMissionMachine() {
    (*missionMachineAction)();
}

// ---- The outline -------------------------------------------------------------------------------------------------

void LocationPanel::BuildOutlineMesh(MeshFilter& filter) const {
    const std::vector<Vector3>& outline = location->outline;
    // Fewer than three points enclose no area; the filter then keeps the mesh it has.
    if (outline.size() < 3) {
        return;
    }
    // A band along the inside of the outline, in the panel's own space, a little over the ground of each point.
    const Transform& transform = GetTransform();
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    const std::size_t count = outline.size();
    // Twice the signed area in x/z tells the turn of the outline, and so which side of an edge is inside.
    float area = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3& a = outline[i];
        const Vector3& b = outline[(i + 1) % count];
        // For the square (0,0), (4,0), (4,4), (0,4) in x/z the terms are 0, 16, 16 and 0. The sum
        // of 32 is twice the area of 16, and its positive sign gives a `side` of 1.
        area += a.x * b.z - b.x * a.z;
    }
    const float side = area > 0 ? 1.0f : -1.0f;
    const auto inwardOf = [&](const Vector3& from, const Vector3& to) {
        const Vector3 along = Vector3{to.x - from.x, 0, to.z - from.z}.Normalized();
        // A quarter turn of the edge's direction. In that square the edge from (0,0) to (4,0) runs
        // along +x, so the normal is +z, which points inside. For an outline that turns the other
        // way, `side` flips it.
        return Vector3{-along.z, 0, along.x} * side;
    };
    for (std::size_t i = 0; i < count; ++i) {
        // Adding `count` before subtracting keeps the unsigned index from wrapping below zero at
        // the first point.
        const Vector3& previous = outline[(i + count - 1) % count];
        const Vector3& point = outline[i];
        const Vector3& next = outline[(i + 1) % count];
        // The mitre of the two edges' inward normals keeps the band as wide at a corner as along an edge.
        const Vector3 first = inwardOf(previous, point);
        const Vector3 second = inwardOf(point, next);
        const Vector3 sum = first + second;
        const float along = Vector3::Dot(sum.Normalized(), first);
        // `along` is the cosine of half the angle between the two normals. At a right angle it is
        // about 0.707, so the offset grows to 1.414 widths and stays one width from both edges.
        // Where the outline nearly doubles back, the cosine nears zero and the corner would shoot
        // far out, so the plain normal of the first edge is used from 0.1 down.
        const Vector3 inward = along > 0.1f ? sum.Normalized() * (1 / along) : first;
        const Vector3 outer{point.x, point.y + kOutlineLift, point.z};
        // Each point adds its outer vertex and then its inner one, so point i owns the indices 2i
        // and 2i + 1. The triangles below depend on this order.
        vertices.push_back(transform.InverseTransformPoint(outer));
        vertices.push_back(transform.InverseTransformPoint(outer + inward * kOutlineWidth));
    }
    for (std::size_t i = 0; i < count; ++i) {
        const int a = static_cast<int>(2 * i);
        // The modulo closes the band: with four points the last quad joins vertices 6 and 7 to 0
        // and 1. Each edge gives two triangles, so a square has 8 vertices and 24 indices.
        const int b = static_cast<int>(2 * ((i + 1) % count));
        triangles.insert(triangles.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(vertices);
    mesh->SetColors32(std::vector<Color32>(vertices.size(), kOutlineColor));
    mesh->SetTriangles(triangles);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    filter.SetSharedMesh(mesh);
}

} // namespace sitework
