// The manager of the machine catalogue and of the player's fleet: it spawns the owned machines when a game loads,
// writes them into the save, hands control from one machine to another, sends machines away and clears the fleet when
// the game is left.
#include "machines/fleet/fleet_manager.h"

#include "career/hints/scheduled_task.h"
#include "career/hints/tick_scheduler.h"
#include "career/save/save_file_store.h"
#include "data/datafile/data_file_section.h"
#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "data/save/save_section_writers.h"
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/math/mathf.h"
#include "engine_api/math/matrix4x4.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/graphics.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/events/game_state_events.h"
#include "foundation/events/machine_events.h"
#include "machines/core/i_coupling_point.h"
#include "machines/core/i_machine_hud.h"
#include "machines/core/i_machine_locations.h"
#include "machines/core/machine.h"
#include "machines/core/machine_services.h"
#include "machines/coupling/coupling_point.h"
#include "machines/coupling/host_coupling_point.h"
#include "machines/fleet/fleet_economy_bridge.h"
#include "machines/fleet/machine_progress_service.h"
#include "services/analytics/analytics_events.h"
#include "texts/machines.h"
#include "ui/popups/popup_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace sitework {

namespace {

// The coupling markers bob between -0.1 and 0.3 m over their point, at half size.
constexpr float kMarkerBobSpeed = 0.1f;
constexpr float kMarkerBobRange = 0.4f;
constexpr float kMarkerBobDepth = 0.1f;
constexpr float kMarkerScale = 0.5f;

// One of the two flags is enough, whatever other flags are set.
bool IsSwitchTarget(const MachineRecord& record) {
    return (record.kindFlags & (MachineRecord::kDrivableA | MachineRecord::kDrivableB)) != 0;
}

/// A machine in use that the player could take over: not an implement.
bool IsOtherUsable(const MachineRecord& record) {
    // Rented and mission machines do not count, even if they can be driven; `MayLeaveWorld` and
    // `NearestOtherInUse` both rest on this.
    return record.state == MachineRecord::kInUse && (record.kindFlags & MachineRecord::kNotDriven) == 0;
}

} // namespace

FleetManager::FleetManager() = default;
FleetManager::~FleetManager() = default;

// Rents the machine. The limit is asked for here with a message, as the check inside `Acquire`
// refuses without a word.
bool FleetManager::SpawnMachineAt(std::int32_t id, std::string_view place) {
    if (!fleetList.CanAddMachine(true) || !fleetList.Acquire(id, FleetList::kRent, place, false)) {
        return false;
    }
    // Comes after `Acquire` has succeeded, so the job offers find the new machine in the fleet.
    FleetList::RefreshMachineJobs();
    return true;
}

// Buys the machine; `Acquire` books the price once the machine has its spot.
bool FleetManager::DeliverMachineTo(std::int32_t id, std::string_view place) {
    if (!fleetList.CanAddMachine(true) || !fleetList.Acquire(id, FleetList::kPurchase, place, false)) {
        return false;
    }
    FleetList::RefreshMachineJobs();
    return true;
}

// `ignoreLimit` decides about the check with its message alone, since `Acquire` itself does not
// hold mission machines to the limit. The place flag is set, so the placement is made with
// `Machine::kDecouple`.
bool FleetManager::AssignMissionMachine(std::int32_t id, std::string_view place, bool ignoreLimit) {
    if (!ignoreLimit && !fleetList.CanAddMachine(true)) {
        return false;
    }
    return fleetList.Acquire(id, FleetList::kMission, place, true);
}

// Works for two starting states: a machine not yet owned is acquired, and one already at a site is
// moved to the new place.
bool FleetManager::AcquireSiteMachine(std::int32_t id, std::string_view place) {
    const Ref<MachineRecord> record = fleetList.FindRecord(id);
    if (!record || (record->state != MachineRecord::kNotOwned && record->state != MachineRecord::kAtSite)) {
        Log::Error("machine {} cannot be set up at a site", id);
        return false;
    }
    const Ref<Location> location = FleetList::FindPlace(place, id);
    if (!location) {
        return false;
    }
    // Unlike a failed acquisition, a failed move does not remove the machine or change its state.
    if (record->state == MachineRecord::kAtSite) {
        const bool placed =
            record->machine && record->machine->TryPlace(location, FleetList::kSitePlacement, false, 0, false);
        if (!placed) {
            Log::Info("the site machine {} found no spot at '{}'", id, place);
        }
        return placed;
    }
    return fleetList.Acquire(id, FleetList::kSite, place, false);
}

// Brings a machine from the depot into the world. Nothing is charged here, and each failure ends
// with false.
bool FleetManager::RequestMachineAt(std::int32_t id, std::string_view place, bool ignoreLimit, bool placeFlag) {
    const Ref<MachineRecord> record = fleetList.FindRecord(id);
    if (!record || record->state != MachineRecord::kAtDepot) {
        return false;
    }
    if (!ignoreLimit && !fleetList.CanAddMachine(true)) {
        return false;
    }
    const Ref<Location> location = FleetList::FindPlace(place, id);
    if (!location) {
        return false;
    }
    // The place was found, so the places are there.
    const Ref<IMachineLocations> locations = MachineServices::Get().locations;
    if (record->kindFlags == MachineRecord::kDrivableB) {
        // A stationary machine needs a free box of its own footprint.
        const std::optional<PoseValue> pose =
            locations->FindBoxInLocation(place, false, record->footprintSize, record->footprintCenter);
        // Nothing has been spawned yet, so the machine simply stays at the depot and there is
        // nothing to undo.
        if (!pose) {
            PopupManager::ShowToastById(text::kDepotNoSpace, 0, true, FleetList::kToastSeconds, 0.0f);
            return false;
        }
        // Not an exact pose: the position found is taken as the footprint's centre, and `Spawn`
        // works out the machine's origin from it.
        if (!fleetList.Spawn(id, MachineRecord::kInUse, nullptr, false, pose->position, pose->rotation)) {
            return false;
        }
    } else {
        // As in `Acquire`, the machine is spawned at the origin first, because the spot search
        // below needs a live instance.
        if (!fleetList.Spawn(id, MachineRecord::kInUse, nullptr, false, Vector3::Zero(), Quaternion::Identity())) {
            return false;
        }
        // Back to the depot: the request did not happen.
        if (!fleetList.PlaceOrRemove(*record, location, placeFlag, FleetList::kToDepot)) {
            return false;
        }
    }
    AnalyticsEvents::MachineRequested(record->modelName);
    locations->UpdateMachineLocation(*record, *location);
    PopupManager::ShowToast(Localization::Format(text::kDepotMachineOnItsWay, record->GetDisplayName()), 0, true,
                            FleetList::kToastSeconds);
    return true;
}

// A point is listed once however often it is added, so it gets one marker, and a single removal
// takes it off again.
void FleetManager::AddCouplingMarker(const Ref<ICouplingPoint>& point) {
    if (point && std::find(markerPoints.begin(), markerPoints.end(), point) == markerPoints.end()) {
        markerPoints.push_back(point);
    }
}

void FleetManager::RemoveCouplingMarker(const Ref<ICouplingPoint>& point) {
    std::erase(markerPoints, point);
}

// The comparison pairs each registration with one removal: a second call with the same value would
// otherwise add the drawing twice.
void FleetManager::SetCouplingMarkersActive(bool active) {
    if (active == markersActive) {
        return;
    }
    markersActive = active;
    if (active) {
        AddLateUpdate({this, &FleetManager::DrawCouplingMarkers});
    } else {
        RemoveLateUpdate({this, &FleetManager::DrawCouplingMarkers});
    }
}

// Runs in the late update while the markers are active and draws the meshes directly, so there are
// no marker objects to create or clean up.
void FleetManager::DrawCouplingMarkers() {
    if (!markersActive || !markerMaterial) {
        return;
    }
    // `PingPong` runs between 0 and 0.4 and the depth shifts that down by 0.1. At 2 s the value is
    // 0.2 and the marker stands at 0.1; at 4 s it is at its top of 0.3, and after 8 s the movement
    // repeats.
    markerOffset.y = Mathf::PingPong(Time::Now() * kMarkerBobSpeed, kMarkerBobRange) - kMarkerBobDepth;
    // Normalised each frame, since the rounding errors of repeated multiplication would add up and
    // distort the rotation.
    markerRotation = (markerRotation * markerSpinStep).Normalized();
    // References to points that no longer exist are dropped first, so the loop below meets live
    // points only.
    std::erase_if(markerPoints, [](const Ref<ICouplingPoint>& point) { return !point; });
    for (const Ref<ICouplingPoint>& entry : markerPoints) {
        // Points that are not a `CouplingPoint` give null here and are skipped, as are coupled
        // ones, which need no marker.
        const auto* point = dynamic_cast<const CouplingPoint*>(entry.Get());
        if (!point || point->IsCoupled()) {
            continue;
        }
        const Ref<CouplingPoint> candidate = point->HasCandidate() ? point->GetCandidate() : Ref<CouplingPoint>{};
        if (candidate) {
            const Ref<Machine> own = point->OwnerMachine();
            const Ref<Machine> other = candidate->OwnerMachine();
            // A pair of matching points is marked only if one of the two machines is active. A
            // point without a candidate does not pass this test and is drawn regardless.
            if (!(own && own->IsActive()) && !(other && other->IsActive())) {
                continue;
            }
        }
        // The bob is added in the point's own space, so on a tilted machine the marker moves along
        // the tilted axis.
        Vector3 position = point->PointTransform().TransformPoint(markerOffset + point->GetLocalPosition());
        // With a host as candidate the marker stands 1 above the host's marker position instead,
        // and the bob plays no part. The cast gives null for an unset candidate, so a free point
        // keeps the position above.
        if (const auto* host = dynamic_cast<const HostCouplingPoint*>(candidate.Get())) {
            position = host->GetMarkerPosition() + Vector3{0.0f, 1.0f, 0.0f};
        }
        // The choice of mesh shows the player whether a partner is in reach.
        const std::shared_ptr<Mesh>& mesh = candidate ? markerMeshCandidate : markerMeshFree;
        if (mesh) {
            // A sign over the hitch, not a part of it: it throws no shadow.
            Graphics::DrawMesh(mesh, Matrix4x4::TRS(position, markerRotation, Vector3::One() * kMarkerScale),
                               markerMaterial, {.shadows = ShadowCastingMode::Off});
        }
    }
}

// Makes the manager reachable for the machines through `MachineServices`; `OnDestroy` takes the
// entry back.
void FleetManager::Awake() {
    Manager<FleetManager>::Awake();
    MachineServices::Get().fleet = this;
}

// The running routine is stopped first in both directions: two at once would add the time of every
// machine twice.
void FleetManager::OnInGameChanged(const InGameChangedArgs& args) {
    accounting.Stop();
    if (args.inGame) {
        accounting = StartCoroutine(AccountingRoutine());
    }
}

// Waits before it counts, so a record is credited after a full interval has passed; a remainder
// cut off by leaving the game is not counted.
Routine FleetManager::AccountingRoutine() {
    while (true) {
        co_await Seconds(accountingInterval);
        UpdateAllRecords();
    }
}

// Compares stage, level, kind and price in that order, and a later value matters only when the
// earlier ones are equal: stage 1, level 3 comes before stage 2, level 1, whatever the prices.
// Kinds follow the ranks below, not their flag values.
bool FleetManager::IsListedBefore(const MachineRecord& a, const MachineRecord& b) {
    const auto kindRank = [](std::int32_t kind) {
        switch (kind) {
        case MachineRecord::kDrivableA: return 0;
        case MachineRecord::kNotDriven: return 1;
        case MachineRecord::kDrivableB: return 2;
        default: return 3;
        }
    };
    return std::tuple(a.requiredStage, a.requiredLevel, kindRank(a.kindFlags), a.price) <
           std::tuple(b.requiredStage, b.requiredLevel, kindRank(b.kindFlags), b.price);
}

// Sorting moves records inside the vector, while the fleet lists refer to its elements. With
// machines owned, those references would end up on other machines' records, so the sort is
// refused.
bool FleetManager::SortRecords() {
    if (std::ranges::any_of(records, [](const MachineRecord& record) { return record.IsOwned() || record.machine; })) {
        Log::Warning("the machine catalogue is not sorted while machines are owned");
        return false;
    }
    // Stable, so records that compare equal keep the order they had in the catalogue.
    std::stable_sort(records.begin(), records.end(), &FleetManager::IsListedBefore);
    return true;
}

// Looks at machines in the world alone; those at the depot may stand unused for as long as they
// like.
bool FleetManager::HasIdleMachines() const {
    return std::ranges::any_of(fleetList.inWorld, [](const Ref<MachineRecord>& record) {
        return record && record->GetTimeSinceControlled() > kIdleSeconds;
    });
}

// Sets up one task and keeps it, so repeated calls do not add a second prompt.
void FleetManager::ScheduleIdlePrompt() {
    if (idlePromptTask) {
        return;
    }
    // The first function is the condition, the second the prompt. Confirming opens the fleet page,
    // provided that a HUD is there at that moment.
    idlePromptTask = std::make_shared<ScheduledTask>(
        [this] { return HasIdleMachines(); },
        [] {
            PopupManager::ShowConfirm(
                Localization::GetText(text::kIdleMachinesTitle), Localization::GetText(text::kIdleMachinesText),
                [] {
                    if (const Ref<IMachineHud> hud = MachineServices::Get().hud) {
                        hud->OpenFleetPage();
                    }
                },
                {}, Localization::GetText(text::kIdleMachinesOpen), Localization::GetText(text::kIdleMachinesLater));
        },
        kIdlePromptInterval, false, false);
    if (const Ref<TickScheduler> scheduler = TickScheduler::Instance()) {
        scheduler->AddTask(idlePromptTask);
    }
}

// Adds the nominal interval rather than measured time, so it must be called once per
// `accountingInterval`, as the accounting routine does. Depot machines are counted too.
void FleetManager::UpdateAllRecords() {
    for (MachineRecord& record : records) {
        if (record.state != MachineRecord::kNotOwned) {
            record.AccumulateTime(accountingInterval);
        }
    }
}

void FleetManager::ReportAllUsage() {
    for (MachineRecord& record : records) {
        record.ReportUsage();
    }
}

// Stage 0 releases the machines of all stages; another number releases exactly that stage, so 2
// does not bring those of stage 1 along. Owned, hidden and site machines are passed over. The
// machines go to the depot without being bought.
void FleetManager::ReleaseMachine(std::int32_t stage) {
    for (MachineRecord& record : records) {
        if (record.IsOwned() || record.hidden || record.isSiteMachine) {
            continue;
        }
        if (stage == 0 || record.requiredStage == stage) {
            fleetList.AddToDepot(record);
        }
    }
}

void FleetManager::RepairMachine(std::int32_t id, float amount) {
    fleetList.Repair(id, amount);
}

// The bridge goes first, because its connection reads this manager's records and lists. After that
// the manager withdraws from the late update, the event and the services.
void FleetManager::OnDestroy() {
    economyBridge.reset();
    progressService.reset();
    SetCouplingMarkersActive(false);
    EventChannelRegistry::InGameChanged.Remove({this, &FleetManager::OnInGameChanged});
    // Leaves the entry alone if another fleet has taken it over in the meantime.
    if (MachineServices::Get().fleet.Get() == static_cast<IMachineFleet*>(this)) {
        MachineServices::Get().fleet = {};
    }
}

Routine FleetManager::OnInitialize() {
    // The list gets a pointer to `records` and functions that call back into this manager, so it
    // works only as long as the manager lives. It is built before the bridge, whose views read it.
    fleetList = FleetList(
        &records, [this](std::int32_t id) { return LoadPrefab(id); }, [this] { return GetMachineContainer(); });
    // Removed before it is added, so that a repeated initialisation does not subscribe twice and
    // start the accounting twice per event.
    EventChannelRegistry::InGameChanged.Remove({this, &FleetManager::OnInGameChanged});
    EventChannelRegistry::InGameChanged.Add({this, &FleetManager::OnInGameChanged});
    economyBridge = std::make_unique<FleetEconomyBridge>(*this);
    progressService = std::make_unique<MachineProgressService>();
    // The writer is called when the section is saved and reads the fleet as it is at that time.
    saveWriter = SaveSectionWriters::Register(SaveSection::Machines,
                                              [this](DataFileSection& section) { WriteFleetSection(section); });
    co_return;
}

Routine FleetManager::Deactivate() {
    // Leaving the game: control ends, the machines go and their container with them, one step a frame.
    if (fleetList.current) {
        // Control has to end while the machine still exists; `ResetAll` just despawns it. No
        // change of the current machine is announced on this path.
        fleetList.current->Deactivate();
    }
    fleetList.current = {};
    // The coupling points that kept the markers up go with their machines.
    SetCouplingMarkersActive(false);
    co_await NextFrame();
    fleetList.ResetAll();
    co_await NextFrame();
    // Destroyed after the machines in it have been despawned. The reference is cleared, so the
    // next spawn creates a new container.
    if (container) {
        Destroy(&container->GetGameObject());
    }
    container = {};
}

// Looks up the name for the id and joins it to the folder without a separator, so `prefabFolder`
// has to end with its own. An unknown id gives an unset prefab, which `FleetList::Spawn` reports.
Ref<GameObject> FleetManager::LoadPrefab(std::int32_t id) {
    for (const MachineIdName& entry : machineIdNames) {
        if (entry.id == id) {
            return Resources::LoadPrefab(prefabFolder + entry.name);
        }
    }
    return {};
}

// Created on first use, so the object exists once a machine has been spawned.
Ref<Transform> FleetManager::GetMachineContainer() {
    if (!container) {
        container = &GameObject::Create(std::string(kContainerName)).GetTransform();
    }
    return container;
}

Ref<MachineRecord> FleetManager::GetCurrentMachineRecord() {
    return fleetList.current ? fleetList.current->GetRecord() : Ref<MachineRecord>{};
}

// 0 stands for no current machine, which is why no record should use it as its id.
int FleetManager::GetCurrentMachineTypeId() {
    const Ref<MachineRecord> record = GetCurrentMachineRecord();
    return record ? record->id : 0;
}

int FleetManager::GetCurrentMachineState() {
    return fleetList.current ? fleetList.current->GetState() : 0;
}

Ref<Machine> FleetManager::GetMachineInstance(std::int32_t id) {
    const Ref<MachineRecord> record = fleetList.FindRecord(id);
    return record ? record->machine : Ref<Machine>{};
}

// Checks the normal start fleet; the alternative one is not considered.
bool FleetManager::IsPresetMachine(int machineId) {
    return std::any_of(startFleet.begin(), startFleet.end(),
                       [machineId](const FleetStartEntry& entry) { return entry.id == machineId; });
}

Ref<MachineRecord> FleetManager::SpawnMachine(std::int32_t id, std::int32_t state, MachineSaveState* saveRecord,
                                              bool exactPose, const Vector3& position, const Quaternion& rotation) {
    return fleetList.Spawn(id, state, saveRecord, exactPose, position, rotation);
}

// Fills the world and picks the machine to start with. The alternative fleet skips the save
// altogether.
Routine FleetManager::CreateSpawnRoutine(bool alternative) {
    const bool restored = !alternative && RestoreSavedFleet();
    // A save from which no machine reached the world counts as not restored, even if it filled the
    // depot. The start fleet then comes on top, and `SpawnStartFleet` passes over what is already
    // owned.
    if (!restored) {
        SpawnStartFleet(alternative ? alternativeFleet : startFleet);
    }
    co_await NextFrame();
    // Control goes to the machine that had it when the game was saved; a saved fleet without one gives it to the
    // last machine spawned that can be driven, a new fleet to the first.
    Ref<Machine> chosen;
    for (const Ref<MachineRecord>& record : fleetList.inWorld) {
        if (!record || !record->machine) {
            continue;
        }
        // Ends the search at once, so the saved choice wins over drivable machines found earlier.
        if (restored && record->saveRecord.wasActive) {
            chosen = record->machine;
            break;
        }
        // With drivable A, then drivable B, then an implement in the list, a restored fleet ends
        // on B, because later finds replace earlier ones; a new fleet stays with A.
        if (IsSwitchTarget(*record) && (restored || !chosen)) {
            chosen = record->machine;
        }
    }
    // Just records the choice: the machine is not activated here and no event is raised, unlike in
    // `SetCurrentMachine`.
    fleetList.current = chosen;
    if (!chosen) {
        Log::Warning("the fleet has no machine that the player can drive");
    }
}

// Each entry is judged on its own, so one that cannot be used costs a single machine and not the
// whole fleet. The answer tells whether at least one machine stands in the world.
bool FleetManager::RestoreSavedFleet() {
    const std::vector<StoredValue> entries = SaveFileStore::ReadSectionValues<StoredValue>(SaveSection::Machines);
    bool anyInWorld = false;
    for (const StoredValue& entry : entries) {
        MachineSaveState saved;
        try {
            // In the layout of the save's version: an older save's records lack the fields added since.
            BinaryReader reader(entry.bytes, entry.version);
            saved.Read(reader);
        } catch (const std::exception& error) {
            Log::Warning("a saved machine could not be read and is left out: {}", error.what());
            continue;
        }
        const Ref<MachineRecord> record = fleetList.FindRecord(saved.id);
        if (!record) {
            Log::Warning("the save holds machine {}, which the catalogue does not have: it is left out", saved.id);
            continue;
        }
        // Depends on the states being not owned at the start; a record that an earlier entry has
        // already filled is not overwritten.
        if (record->IsOwned()) {
            Log::Warning("the save holds machine {} twice: the second is left out", saved.id);
            continue;
        }
        // Set before the spawn, so that depot entries, which never reach it, get their condition
        // and times as well.
        record->SetCondition(saved.condition);
        record->SetDrivenTime(saved.timers[MachineSaveState::kDrivenTime]);
        record->SetInUseTime(saved.timers[MachineSaveState::kInUseTime]);
        record->SetRepairTime(saved.timers[MachineSaveState::kRepairTime]);
        record->SetDepotTime(saved.timers[MachineSaveState::kDepotTime]);
        record->SetTimeSinceControlled(saved.timers[MachineSaveState::kTimeSinceControlled]);
        if (saved.state == MachineRecord::kAtDepot) {
            fleetList.AddToDepot(*record);
            continue;
        }
        // Not owned, or a state beyond the last one known here: there is no machine to spawn.
        if (saved.state == MachineRecord::kNotOwned || saved.state > MachineRecord::kAtSite) {
            continue;
        }
        // The record keeps its own copy, since `saved` ends with this pass of the loop.
        // `CreateSpawnRoutine` later reads `wasActive` from it.
        record->saveRecord = saved;
        // A position exactly at the origin counts as unknown, just like one with an infinite or
        // NaN part. Such a machine is spawned at the origin and then looks for a free spot.
        const bool poseKnown = saved.position.IsFinite() && !(saved.position == Vector3{});
        if (!poseKnown) {
            record->saveRecord.position = {};
            record->saveRecord.rotation = Quaternion::Identity();
        }
        // The stored pose is used as it is; the footprint shift of a free placement would move the
        // machine at each load.
        const Ref<MachineRecord> spawned = fleetList.SpawnFromRecord(record->saveRecord, true);
        if (!spawned) {
            continue;
        }
        if (!poseKnown && spawned->machine) {
            spawned->machine->PlaceAtFreeSpot();
        } else if (saved.wasActive && spawned->machine) {
            // The machine in the player's hands comes back into play where it stood, on its own ground.
            spawned->machine->KeepGroundAtNextActivation();
        }
        anyInWorld = true;
    }
    return anyInWorld;
}

// Three placements are possible: to the depot, at the exact pose given, or, for other values, near
// the given position on a free spot.
void FleetManager::SpawnStartFleet(const std::vector<FleetStartEntry>& entries) {
    for (const FleetStartEntry& entry : entries) {
        const Ref<MachineRecord> record = fleetList.FindRecord(entry.id);
        // Catches an id listed twice and a machine that the save has already put at the depot.
        if (!record || record->IsOwned()) {
            Log::Warning("the start fleet names machine {}, which is unknown or there already", entry.id);
            continue;
        }
        if (entry.placement == FleetStartEntry::kToDepot) {
            fleetList.AddToDepot(*record);
            continue;
        }
        const bool exact = entry.placement == FleetStartEntry::kExactPose;
        const Ref<MachineRecord> spawned = fleetList.Spawn(entry.id, MachineRecord::kInUse, nullptr, exact,
                                                           entry.position, Quaternion::Euler(entry.euler));
        if (spawned && !exact && spawned->machine) {
            spawned->machine->PlaceAtFreeSpot();
        }
    }
}

// Writes one entry for each owned record, those at the depot included. A record missing from the
// section comes back as not owned.
void FleetManager::WriteFleetSection(DataFileSection& section) {
    for (MachineRecord& record : records) {
        if (record.state == MachineRecord::kNotOwned) {
            continue;
        }
        // Has to come before the write, because `saveRecord` otherwise still holds what was last
        // loaded or saved.
        record.CreateSaveRecord();
        BinaryWriter writer;
        record.saveRecord.Write(writer);
        section.Add(writer.TakeBytes());
    }
}

// True means that the switch is done or has been handed to the loading screen. `onDone` runs after
// control has passed to the target; when the answer is false it does not run at all.
bool FleetManager::SwitchToMachine(Ref<Machine> target, bool force, bool skipDistanceCheck,
                                   std::function<void()> onDone) {
    const Ref<Machine> current = fleetList.current;
    if (!target || target == current) {
        return false;
    }
    if (!force) {
        Ref<Machine> blocker;
        // The machine being left is asked first, so its reason is the one shown when both refuse.
        // Without a current machine just the target is asked.
        if (current && !current->CanBeLeft()) {
            blocker = current;
        } else if (!target->CanBeEntered()) {
            blocker = target;
        }
        if (blocker) {
            if (const Ref<IMachineHud> hud = MachineServices::Get().hud) {
                hud->ShowToast(blocker->GetBlockReason(), -2, IMachineHud::kSoundStyle, 2.0f);
            }
            return false;
        }
    }
    if (!skipDistanceCheck && current) {
        const Vector3 offset = current->GetPosition() - target->GetPosition();
        // The squares are compared, which gives the same answer as the distances and needs no
        // root.
        const float squared = offset.x * offset.x + offset.y * offset.y + offset.z * offset.z;
        // Also NaN goes the long way.
        if (!(squared < kSwitchDistance * kSwitchDistance)) {
            // Without a HUD there is no loading screen, and a far switch continues on the direct
            // way below.
            if (const Ref<IMachineHud> hud = MachineServices::Get().hud) {
                // `onDone` is moved in a branch that returns, so the direct way still finds it.
                // The true is given before the switch may have happened.
                hud->RunBehindLoadingScreen(SwitchRoutine(target, std::move(onDone)), 10, 0);
                return true;
            }
        }
    }
    SetCurrentMachine(target);
    if (onDone) {
        onDone();
    }
    return true;
}

// Takes the same two steps as the direct way, then lets one frame pass before the routine ends.
Routine FleetManager::SwitchRoutine(Ref<Machine> target, std::function<void()> onDone) {
    SetCurrentMachine(target);
    if (onDone) {
        onDone();
    }
    co_await NextFrame();
}

// The one place where control changes hands in play. An unset target is allowed and leaves the
// player without a machine.
void FleetManager::SetCurrentMachine(Ref<Machine> target) {
    // A carried machine is freed from its carrier before it is activated.
    if (target && target->IsCarried()) {
        target->ReleaseFromCarrier();
    }
    const Ref<Machine> previous = fleetList.current;
    // The previous machine is shut down before the next one starts, so the two are not in control
    // together.
    if (previous) {
        previous->Deactivate();
    }
    fleetList.current = target;
    if (target) {
        target->Activate();
    }
    // Raised last, so that listeners find the new machine current and already activated.
    EventChannelRegistry::CurrentMachineChanged.Raise(this, {previous, target});
}

// Passes control to the next machine in spawn order, starting after the one the player drives now.
bool FleetManager::UseMachineOfRecord(bool force, bool skipDistanceCheck) {
    const int currentId = GetCurrentMachineTypeId();
    int found = -1;
    for (int i = 0; i < static_cast<int>(fleetList.inWorld.size()); ++i) {
        const MachineRecord& record = *fleetList.inWorld[i];
        // A mission machine is not taken as a starting point: if the player drives one, the search
        // begins at the front of the list.
        if (!IsSwitchTarget(record) || record.state == MachineRecord::kOnMission) {
            continue;
        }
        if (record.id == currentId) {
            found = i;
            break;
        }
    }
    const int next = found >= 0 ? FindNextSwitchable(found) : FindNextSwitchable(-1);
    // With nothing to switch to, the search gives back its start value, here -1. If it comes back
    // to the current machine, `SwitchToMachine` refuses it as no change.
    if (next < 0 || next >= static_cast<int>(fleetList.inWorld.size())) {
        return false;
    }
    return SwitchToMachine(fleetList.inWorld[next]->machine, force, skipDistanceCheck);
}

// With four machines and index 2 the order is 3, 0, 1, 2; with -1 it is 0, 1, 2, 3. The start
// itself is tried last, and the given index comes back when nothing fits.
int FleetManager::FindNextSwitchable(int index) const {
    // One pass over the list after the index, wrapping round, with the same test for every record.
    const int count = static_cast<int>(fleetList.inWorld.size());
    if (count == 0) {
        return index;
    }
    for (int step = 1; step <= count; ++step) {
        // A remainder in C++ can be negative, so the count is added and the remainder taken again
        // to stay inside the list.
        const int i = ((index + step) % count + count) % count;
        const Ref<MachineRecord>& record = fleetList.inWorld[i];
        if (!record || !record->machine || record->machine->hideInFleetList) {
            continue;
        }
        if (IsSwitchTarget(*record)) {
            return i;
        }
    }
    return index;
}

// Dismisses the machine with that id. Both the answer and the far-switch result are dropped, so
// the caller does not learn whether it worked.
void FleetManager::UseMachine(int machineId) {
    bool farSwitch = false;
    SendAway(machineId, FleetList::kDismiss, farSwitch);
}

// Checks, uncouples and then removes. `farSwitch` tells the caller that control goes to a machine
// beyond the switch distance.
bool FleetManager::SendAway(std::int32_t id, std::int32_t mode, bool& farSwitch, std::int32_t delay) {
    farSwitch = false;
    const Ref<MachineRecord> record = fleetList.FindRecord(id);
    if (!record || record->state < MachineRecord::kRented || record->state > MachineRecord::kAtSite) {
        Log::Warning("machine {} is not the player's: it cannot be sent away", id);
        return false;
    }
    // The rules for leaving the world do not apply to a machine at the depot, which can be sold
    // from there.
    if (record->IsInWorld() && !MayLeaveWorld(record, mode)) {
        return false;
    }
    // Done before control passes on and before the removal, while both sides of each coupling
    // still exist.
    LeaveCouplings(*record, mode);
    // Id, mode and delay are captured by value, because the removal may run after this method has
    // returned, behind the loading screen.
    auto removal = [this, id, mode, delay] {
        if (delay == kRemoveNow) {
            fleetList.Remove(id, mode);
        } else {
            StartCoroutine(RemoveLater(id, mode, delay == kRemoveAtEndOfFrame));
        }
    };
    // Control leaves only the machine that the player drives; a dismissed implement or follower simply goes.
    const Ref<Machine> machine = record->machine;
    if (record->IsInWorld() && machine && machine == fleetList.current) {
        // Stays infinite when no other machine is found; the unset target then makes
        // `SwitchToMachine` answer false, and nothing is removed.
        float nearestDistance = std::numeric_limits<float>::infinity();
        const Ref<Machine> nearest = NearestOtherInUse(record, machine->GetPosition(), nearestDistance);
        farSwitch = nearestDistance > kSwitchDistance;
        // The removal is passed as the follow-up of the switch: control has to be with the next
        // machine before this one goes. Forced, so neither machine can object, and the distance
        // check is skipped when the distance is already known to be short.
        return SwitchToMachine(nearest, true, nearestDistance < kSwitchDistance, removal);
    }
    removal();
    return true;
}

// The rules are tested in order and the first that fails decides. Most refusals tell the player
// why through the HUD, if there is one.
bool FleetManager::MayLeaveWorld(const Ref<MachineRecord>& record, std::int32_t mode) {
    const Ref<IMachineHud> hud = MachineServices::Get().hud;
    auto toast = [&hud](std::string_view text, float seconds) {
        if (hud) {
            hud->ShowToast(std::string(text), 0, IMachineHud::kSoundStyle, seconds);
        }
    };
    // Holds for every mode and kind of machine: at least one other usable machine has to be left,
    // so that the player does not end up without one.
    const bool otherInUse =
        std::any_of(fleetList.inWorld.begin(), fleetList.inWorld.end(), [&record](const Ref<MachineRecord>& other) {
            return other && other != record && IsOtherUsable(*other);
        });
    if (!otherInUse) {
        toast(LocalizationManager::GetText(TextId{200}), 2.0f);
        return false;
    }
    if (mode == FleetList::kToDepot && record->state == MachineRecord::kOnMission) {
        toast(LocalizationManager::GetText(TextId{1518}), 3.0f);
        Log::Info("machine {} is on a mission and stays", record->id);
        return false;
    }
    // A rented machine cannot be stored at the depot; it leaves by being returned or dismissed.
    if (mode == FleetList::kToDepot && record->state == MachineRecord::kRented) {
        toast(LocalizationManager::GetText(TextId{204}), 3.0f);
        return false;
    }
    // This refusal is only logged, without a toast.
    if (mode == FleetList::kReturnRented && record->state != MachineRecord::kRented) {
        Log::Error("machine {} is not rented and cannot be returned", record->id);
        return false;
    }
    // Since the depot has been ruled out above, this mainly stops the sale of a rented machine.
    if (mode != FleetList::kDismiss && mode != FleetList::kReturnRented && record->state == MachineRecord::kRented) {
        toast(LocalizationManager::GetText(TextId{203}), 3.0f);
        return false;
    }
    return true;
}

// Does nothing for a machine that does not stand in the world, as it has no live couplings to
// open.
void FleetManager::LeaveCouplings(const MachineRecord& record, std::int32_t mode) {
    // A machine that goes leaves no coupling behind: its host lets it go, and its implement stays where it stands.
    const Ref<Machine> leaving = record.machine;
    if (!leaving || !record.IsInWorld()) {
        return;
    }
    if (leaving->IsAttachedToHost()) {
        if (const Ref<ICouplingPoint> host = leaving->GetHostCoupling()) {
            host->Decouple(true);
        }
    }
    if (leaving->HasImplement()) {
        // Fetched before the uncoupling, because afterwards the machine may no longer know its
        // implement.
        const Ref<Machine> implement = leaving->GetImplement();
        if (const Ref<ICouplingPoint> point = leaving->GetImplementCoupling()) {
            point->Decouple(true);
        }
        // On a dismissal the implement is left where it is; in the other modes it is moved to a
        // free spot.
        if (implement && mode != FleetList::kDismiss) {
            implement->PlaceAtFreeSpot();
        }
    }
}

// `nearestDistance` is written only when a machine is found; otherwise it keeps the caller's
// value. The first match is taken whatever that value is, and of two equally near ones the earlier
// in the list stays.
Ref<Machine> FleetManager::NearestOtherInUse(const Ref<MachineRecord>& record, const Vector3& from,
                                             float& nearestDistance) const {
    Ref<Machine> nearest;
    for (const Ref<MachineRecord>& other : fleetList.inWorld) {
        if (!other || other == record || !other->machine || !IsOtherUsable(*other)) {
            continue;
        }
        const Vector3 offset = other->machine->GetPosition() - from;
        const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
        if (!nearest || distance < nearestDistance) {
            nearest = other->machine;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// Carries the id, not the record, and `Remove` looks it up again after the wait.
Routine FleetManager::RemoveLater(std::int32_t id, std::int32_t mode, bool atEndOfFrame) {
    if (atEndOfFrame) {
        co_await EndOfFrame();
    } else {
        co_await NextFrame();
    }
    fleetList.Remove(id, mode);
}

// Lists the fields that come from data. The fleet list, the bridge and the other running state are
// left out because `OnInitialize` and play build them.
void FleetManager::DescribeFields(FieldTable<FleetManager>& fields) {
    fields.Inherit<ManagerBase>();
    fields.Add("startFleet", &FleetManager::startFleet);
    fields.Add("alternativeFleet", &FleetManager::alternativeFleet);
    fields.Add("records", &FleetManager::records);
    fields.Add("machineIdNames", &FleetManager::machineIdNames);
    fields.Add("prefabFolder", &FleetManager::prefabFolder);
    fields.Add("accountingInterval", &FleetManager::accountingInterval);
    fields.Add("markerMeshFree", &FleetManager::markerMeshFree);
    fields.Add("markerMeshCandidate", &FleetManager::markerMeshCandidate);
    fields.Add("markerMaterial", &FleetManager::markerMaterial);
}

SITEWORK_COMPONENT(FleetManager);

} // namespace sitework
