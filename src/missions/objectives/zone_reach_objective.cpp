// A machine that passes a filter must come into a zone, or go out of it.
#include "missions/objectives/zone_reach_objective.h"

#include "audio/core/audio_manager.h"
#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/math/flat_vector.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/data/mission_record_types.h"
#include "missions/helpers/mission_helpers.h"
#include "missions/markers/mission_markers.h"
#include "missions/objectives/machine_filter_kind.h"
#include "missions/objectives/objective_labels.h"
#include "missions/objectives/zone_reach_objective_data.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_interface.h"
#include "texts/common.h"
#include "texts/mission_basics.h"
#include "texts/mission_objectives.h"
#include "texts/places.h"
#include "ui/popups/popup_manager.h"

namespace sitework {

namespace {
/// Teleport flags of a machine put back: decouple, reset, parts only.
constexpr int kPlaceBackFlags = 7;
/// The one value of `filterKind` that matches machines by type; every other matches them by feature.
constexpr std::int32_t kByType = static_cast<std::int32_t>(MachineFilterKind::ByType);

// PlaceMachineBack uses this to decide whether the objective has a pose to put the machine back to
// at all.
bool IsUnset(const Quaternion& rotation) {
    // A pose left at its default has no rotation at all, which is no turn a machine can take.
    const bool zero = rotation.x == 0 && rotation.y == 0 && rotation.z == 0 && rotation.w == 0;
    // An identity rotation counts as unset as well, so a pose whose position is filled in but
    // whose turn is below one degree is ignored. A turn of 0.5 degrees is unset, one of 2 degrees
    // is used.
    return zero || Quaternion::Angle(rotation, Quaternion::Identity()) < ZoneReachObjective::kUnsetPoseDegrees;
}
} // namespace

// The record and the live objective both go through the same static formatter, so a title made
// from stored values matches one made from the running objective.
std::string ZoneReachObjectiveData::GetDefaultTitle() const {
    return ZoneReachObjective::FormatDescription(reachMode, zoneSource, filterKind, machineTypeId, featureId,
                                                 featureLevel, locationName);
}

// The values carry no tags, so the order here must match Write exactly: six integers, the name,
// then the base record. A field added or moved in one method but not the other shifts every value
// read after it.
void ZoneReachObjectiveData::Read(BinaryReader& reader) {
    reachMode = reader.ReadInt32();
    zoneSource = reader.ReadInt32();
    filterKind = reader.ReadInt32();
    machineTypeId = reader.ReadInt32();
    featureId = reader.ReadInt32();
    featureLevel = reader.ReadInt32();
    locationName = reader.ReadString();
    MissionObjectiveData::Read(reader);
}

// The base part goes last, after this record's own fields, because Read takes it from that place.
void ZoneReachObjectiveData::Write(BinaryWriter& writer) const {
    writer.WriteInt32(reachMode);
    writer.WriteInt32(zoneSource);
    writer.WriteInt32(filterKind);
    writer.WriteInt32(machineTypeId);
    writer.WriteInt32(featureId);
    writer.WriteInt32(featureLevel);
    writer.WriteString(locationName);
    MissionObjectiveData::Write(writer);
}

SITEWORK_OBJECTIVE_DATA(ZoneReachObjectiveData);

// A new objective starts with the name of the own area, whereas a new record's `locationName` is
// empty until FillRecord or Read sets it.
ZoneReachObjective::ZoneReachObjective() : locationName(MissionHelpers::kOwnAreaName) {}

// The table holds the settings. Running state such as `conditionMet`, `stoppedMachine` and
// `zoneBuilt` is left out of it, being worked out anew by activation and events.
void ZoneReachObjective::DescribeFields(FieldTable<ZoneReachObjective>& fields) {
    fields.Inherit<MissionObjective>();
    fields.Add("reachMode", &ZoneReachObjective::reachMode);
    fields.Add("zoneSource", &ZoneReachObjective::zoneSource);
    fields.Add("pointsInWorld", &ZoneReachObjective::pointsInWorld);
    fields.Add("wholeMachineInside", &ZoneReachObjective::wholeMachineInside);
    fields.Add("filterKind", &ZoneReachObjective::filterKind);
    fields.Add("requireStopped", &ZoneReachObjective::requireStopped);
    fields.Add("offDecks", &ZoneReachObjective::offDecks);
    fields.Add("guide", &ZoneReachObjective::guide);
    fields.Add("machineTypeId", &ZoneReachObjective::machineTypeId);
    fields.Add("featureId", &ZoneReachObjective::featureId);
    fields.Add("featureLevel", &ZoneReachObjective::featureLevel);
    fields.Add("locationName", &ZoneReachObjective::locationName);
    fields.Add("resetPose", &ZoneReachObjective::resetPose);
    fields.Add("points", &ZoneReachObjective::points);
    fields.Add("showPointMarkers", &ZoneReachObjective::showPointMarkers);
}

// Takes plain integers rather than the enums because the record stores them that way; the
// objective casts its own values before calling.
std::string ZoneReachObjective::FormatDescription(std::int32_t reachMode, std::int32_t zoneSource,
                                                  std::int32_t filterKind, std::int32_t machineTypeId,
                                                  std::int32_t featureId, std::int32_t featureLevel,
                                                  const std::string& locationName) {
    std::string machine;
    if (filterKind != kByType) {
        machine = ObjectiveLabels::Feature(featureId, featureLevel);
    } else {
        machine = ObjectiveLabels::MachineType(machineTypeId, static_cast<int>(text::kAMachine));
    }
    const std::string zoneLabel = ValueTextFormatter::ZoneLabel();
    // Any value other than Enter is worded as leaving, the same two-way split the running goal
    // makes.
    const bool enter = reachMode == static_cast<std::int32_t>(ReachMode::Enter);
    switch (static_cast<ZoneSource>(zoneSource)) {
    case ZoneSource::Points:
        return Localization::Format(enter ? text::kZoneEnterTitle : text::kZoneLeaveTitle, zoneLabel, machine);
    case ZoneSource::NamedLocation:
        // The place name comes first here, which moves the zone label and the machine one position
        // on compared with the title for points. Texts with placeholders depend on that order.
        return Localization::Format(enter ? text::kZoneEnterPlaceTitle : text::kZoneLeavePlaceTitle,
                                    ObjectiveLabels::Place(locationName), zoneLabel, machine);
    // A preset zone has neither points nor a place name to speak of, so its description is empty.
    default: return {};
    }
}

// Copies what the title and the serialized form need. Points, reset pose, guidance and the stop
// conditions stay with the objective and are not in the record.
void ZoneReachObjective::FillRecord(ZoneReachObjectiveData& record) {
    record.reachMode = static_cast<std::int32_t>(reachMode);
    record.zoneSource = static_cast<std::int32_t>(zoneSource);
    record.filterKind = filterKind;
    record.machineTypeId = machineTypeId;
    record.featureId = featureId;
    record.featureLevel = featureLevel;
    record.locationName = locationName;
}

std::vector<MachineRequirement> ZoneReachObjective::GetRequiredFeatures() {
    // Feature 1 means none, so it asks for nothing even when the filter is by feature. The two
    // requirement methods exclude each other: a by-type goal answers through
    // GetRequiredMachineTypes instead.
    if (filterKind == kByType || featureId == 1) {
        return {};
    }
    return {MachineRequirement{featureId, featureLevel, 0.0f}};
}

std::vector<std::int32_t> ZoneReachObjective::GetRequiredMachineTypes() {
    if (filterKind != kByType) {
        return {};
    }
    return RequiredTypeList(machineTypeId);
}

std::string ZoneReachObjective::GetDefaultHeading() {
    return Localization::GetText(text::kZoneHeading);
}

std::string ZoneReachObjective::GetDefaultText() {
    return FormatDescription(static_cast<std::int32_t>(reachMode), static_cast<std::int32_t>(zoneSource), filterKind,
                             machineTypeId, featureId, featureLevel, locationName);
}

// Needs a guided, non-optional goal that also demands a careful position or a halt. `offDecks`
// alone does not bring the notice up.
bool ZoneReachObjective::ShowsCompletionNotice() const {
    return guide && (wholeMachineInside || requireStopped) && !IsOptional();
}

void ZoneReachObjective::ShowInformation() {
    // OK only closes and "Show the way" is the second answer, as in every objective's popup.
    PopupManager::ShowConfirm(GetHeading(), GetTitle(), {}, {this, &ZoneReachObjective::ShowTarget},
                              Localization::GetText(text::kOk), Localization::GetText(text::kShowTheWay));
}

void ZoneReachObjective::ShowTarget() {
    // The zone is empty before activation has found it and again after a built one was removed, so
    // the button then does nothing.
    if (const Ref<INavigationTarget> navigation = MissionInterface::GetNavigation(); navigation && zone) {
        navigation->SetNavigationTarget(zone, false);
    }
}

// Notes on the mission which machine met the goal. It is called for entering, not for leaving, and
// does nothing when the objective has no owner.
void ZoneReachObjective::SetMissionMachine(std::int32_t typeId) {
    if (const Ref<Mission> mission = GetOwner()) {
        mission->missionMachineId = typeId;
    }
}

// True means the goal is already met and nothing is left to wait for. False covers both a goal
// still running and one without a zone, where no marker, handler or navigation target has been set
// up.
bool ZoneReachObjective::OnActivate(const ObjectiveState* /*savedState*/) {
    const bool guiding = IsGuiding();
    // Must come first: the steps below dereference the zone without testing it again.
    if (!FindZone(guiding)) {
        Log::Warning("{}: no zone to reach", GetDebugText());
        return false;
    }
    // The zone's machines are brought up to date before the checks below ask which ones it
    // contains; a zone just built from points has had no earlier chance to learn them.
    if (const Ref<LocationManager> locations = LocationManager::Instance()) {
        locations->UpdateLocationMachines(*zone);
    }
    // Tests `guide` rather than `guiding`, so an optional guided goal still gets its marker but
    // not the navigation target.
    if (guide) {
        markerObject = MissionHelpers::SpawnMarker(&GetTransform(), zone->position + Vector3{0.0f, kMarkerHeight, 0.0f},
                                                   Quaternion::Identity());
    }
    // By type with type 0 names no machine, so the goal follows whichever one the player controls.
    if (filterKind == kByType && machineTypeId == 0) {
        useCurrentMachine = true;
    }
    const Ref<FleetManager> fleet = FleetManager::Instance();
    const bool enter = reachMode == ReachMode::Enter;
    // Both checks set `conditionMet` as a side effect. Their answer tells only whether a goal that
    // is met must still wait for its machine.
    const bool waitsForStop =
        useCurrentMachine ? CheckCurrentMachine(fleet.Get(), enter) : CheckFleet(fleet.Get(), enter);
    // Zone events are needed only while the condition is open. Once it is met with a machine to
    // wait for, EvaluateCompletion polls that machine and no event is required.
    if (!conditionMet) {
        if (guiding) {
            if (const Ref<INavigationTarget> navigation = MissionInterface::GetNavigation()) {
                navigation->SetNavigationTarget(zone, false);
            }
        }
        EventChannelRegistry::MachineLocationChanged += {this, &ZoneReachObjective::OnMachineZoneChanged};
    }
    if (conditionMet && !waitsForStop) {
        return true;
    }
    // Reached only by a goal that is still running, so one met at activation never creates
    // markers. World points are passed with an empty transform, local ones with the objective's
    // own.
    if (zoneSource == ZoneSource::Points && showPointMarkers) {
        pointMarkers =
            MissionMarkers::Create(points, pointsInWorld ? Ref<Transform>() : Ref<Transform>(&GetTransform()),
                                   !pointsInWorld, kPointMarkerColour, false);
    }
    return false;
}

// Leaves a preset zone as it is, since the default case assigns nothing, and the result then tells
// whether one was set.
bool ZoneReachObjective::FindZone(bool guiding) {
    switch (zoneSource) {
    case ZoneSource::NamedLocation: zone = MissionHelpers::FindLocation(locationName, GetOwner().Get()); break;
    case ZoneSource::Points:
        zone = MissionHelpers::CreateZoneFromPoints(
            points, pointsInWorld ? nullptr : &GetTransform(), wholeMachineInside ? 1 : 0,
            static_cast<std::int32_t>(guiding ? LocationKind::OpenArea : LocationKind::MissionZone), 1);
        // Marks the zone as this objective's own. RemoveBuiltZone relies on it to leave named and
        // preset locations alone.
        zoneBuilt = static_cast<bool>(zone);
        break;
    default: break;
    }
    return static_cast<bool>(zone);
}

bool ZoneReachObjective::CheckCurrentMachine(FleetManager* fleet, bool enter) {
    // Without a fleet or a current machine the record is empty, which counts as not being inside.
    const Ref<MachineRecord> current = fleet ? fleet->GetCurrentMachineRecord() : Ref<MachineRecord>();
    const bool inside = current && zone->ContainsMachine(*current);
    if (inside && enter) {
        conditionMet = true;
        SetMissionMachine(current->id);
        // The condition is already met here, but a machine still linked to a zone it stands on is
        // kept for EvaluateCompletion to watch.
        if (const Ref<Machine> instance = FleetManager::GetCurrentMachine();
            offDecks && instance && instance->HasLinkedZone()) {
            stoppedMachine = instance;
            return true;
        }
    } else if (!inside && !enter) {
        // This also holds with no current machine at all: a leave goal is then met at once.
        conditionMet = true;
    }
    return false;
}

bool ZoneReachObjective::CheckFleet(FleetManager* fleet, bool enter) {
    bool found = false;
    bool waitsForStop = false;
    // The fleet's own records: the zone knows its machines by record, so a copy would never be inside.
    static const std::vector<MachineRecord> kNoRecords;
    // A missing fleet gives the empty list, so an enter goal stays open and a leave goal counts as
    // met.
    for (const MachineRecord& record : fleet ? fleet->records : kNoRecords) {
        if (!record.IsOwned()) {
            continue;
        }
        const bool passes =
            filterKind == kByType ? record.id == machineTypeId : record.HasFeatureLevel(featureId, featureLevel);
        if (!passes || !zone->ContainsMachine(record)) {
            continue;
        }
        found = true;
        if (enter) {
            // A record that is not in the world has no instance to watch, so being listed in the
            // zone is enough for it.
            const Ref<Machine> instance = record.IsInWorld() ? fleet->GetMachineInstance(record.id) : Ref<Machine>();
            conditionMet = true;
            SetMissionMachine(record.id);
            // Already inside but still rolling, or still on a deck: no entry will come for it, so the goal is met
            // once it stands, or once it has come down.
            if (instance && ((requireStopped && instance->IsMoving()) || (offDecks && instance->HasLinkedZone()))) {
                stoppedMachine = instance;
                waitsForStop = true;
            }
        }
        // The first match settles the answer. Later machines in the zone are not looked at, even
        // if the first is still rolling and another already stands.
        break;
    }
    // A leave goal is met from the start only if no owned machine that passes the filter is in the
    // zone. One found inside keeps it open until an exit event arrives.
    if (!found && !enter) {
        conditionMet = true;
    }
    return waitsForStop;
}

void ZoneReachObjective::OnMachineZoneChanged(const MachineLocationChangedArgs& args) {
    // The channel reports changes for every location, so anything about another zone, or a machine
    // not in the world, is dropped first.
    if (!zone || args.location != zone || !args.record || !args.record->IsInWorld()) {
        return;
    }
    const Ref<FleetManager> fleet = FleetManager::Instance();
    const Ref<Machine> instance = fleet ? fleet->GetMachineInstance(args.record->id) : Ref<Machine>();
    bool passes = false;
    if (filterKind != kByType) {
        passes = args.record->HasFeatureLevel(featureId, featureLevel);
    } else if (useCurrentMachine) {
        // Compares with the machine controlled at the moment of the event, so the one that counts
        // changes when the player switches machines.
        passes = instance && FleetManager::GetCurrentMachine() == instance;
    } else {
        passes = args.record->id == machineTypeId;
    }
    if (!passes) {
        return;
    }
    const bool enter = reachMode == ReachMode::Enter;
    // Entering answers an enter goal and exiting a leave goal; the opposite movement changes
    // nothing, and it does not take back a condition already met.
    if (args.entered != enter) {
        return;
    }
    conditionMet = true;
    // Hands the machine to EvaluateCompletion, which decides when it has stopped or come down. A
    // later matching event replaces it with the newer machine.
    if (WatchesMachine()) {
        stoppedMachine = instance;
    }
    if (args.entered) {
        SetMissionMachine(args.record->id);
    }
}

// Returns 1 when done, 0 while waiting, and a fraction for the approach where that can be
// measured.
float ZoneReachObjective::EvaluateCompletion() {
    if (conditionMet && !WatchesMachine()) {
        return 1;
    }
    if (conditionMet) {
        // With no machine to watch, the met condition alone completes the goal.
        if (!stoppedMachine) {
            return 1;
        }
        Machine& machine = *stoppedMachine;
        // Tested on each evaluation, so a machine that starts rolling again falls back to 0.
        if ((requireStopped && machine.IsMoving()) || (offDecks && machine.HasLinkedZone())) {
            return 0;
        }
        // For an enter goal, having crossed the border once is not enough: the machine must be
        // inside now that it has stopped. The strict form tests all its local points under the
        // body's transform, the loose one asks the zone by record.
        if (wholeMachineInside) {
            return zone && zone->ContainsAllPoints(machine.GetLocalPoints(), &machine.GetBodyTransform()) ? 1.0f : 0.0f;
        }
        const Ref<MachineRecord> record = machine.GetRecord();
        return zone && record && zone->ContainsMachine(*record) ? 1.0f : 0.0f;
    }
    // Approach progress exists only for entering with a filter by type. A leave goal or a filter
    // by feature stays at 0 until its condition is met.
    if (reachMode != ReachMode::Enter || !zone || filterKind != kByType) {
        return 0;
    }
    const Ref<Machine> current = FleetManager::GetCurrentMachine();
    if (!current) {
        return 0;
    }
    // Driving some other type towards the zone earns no progress.
    if (!useCurrentMachine) {
        const Ref<MachineRecord> record = current->GetRecord();
        if (!record || record->id != machineTypeId) {
            return 0;
        }
    }
    const float distance = FlatVector::SqrDistanceXZ(zone->position, current->GetPosition());
    // The first evaluation with a suitable machine fixes the starting distance, which then holds
    // until OnReset clears the flag.
    if (!distanceKnown) {
        startDistance = distance;
        distanceKnown = true;
        return 0;
    }
    // Starting inside the zone's centre leaves nothing to measure the approach by.
    if (startDistance <= 0) {
        return 0;
    }
    // Both distances are squared, so progress runs ahead of the metres covered. Starting 100 m
    // away gives 10000; at 50 m the distance is 2500 and the result (10000 - 2500) / 10000 = 0.75,
    // not 0.5.
    return (startDistance - distance) / startDistance;
}

void ZoneReachObjective::RemoveHandler() {
    // Must name the same object and method as the subscription in OnActivate. It is also reached
    // when nothing was subscribed, as for a goal met at activation.
    EventChannelRegistry::MachineLocationChanged -= {this, &ZoneReachObjective::OnMachineZoneChanged};
}

void ZoneReachObjective::RemovePointMarkers() {
    MissionMarkers::DestroyAll(pointMarkers);
}

void ZoneReachObjective::RemoveBuiltZone() {
    if (zoneBuilt && zone) {
        // The name is copied because the reference to the zone is dropped before the location is
        // removed by that name. Clearing `zoneBuilt` afterwards makes a second call do nothing.
        const std::string name = zone->name;
        zone = {};
        LocationManager::RemoveLocation(name);
    }
    zoneBuilt = false;
}

void ZoneReachObjective::OnEnd(EndKind kind) {
    // An objective that never found its zone was never started: there is nothing to put back.
    const bool started = static_cast<bool>(zone);
    // Done while the zone is still held, as RemoveBuiltZone empties the reference further down. A
    // navigation target that is not this zone is left to its owner.
    if (zone) {
        if (const Ref<INavigationTarget> navigation = MissionInterface::GetNavigation()) {
            navigation->ClearNavigationTargetIf(zone, false);
        }
    }
    RemoveHandler();
    if (guide && markerObject) {
        Destroy(markerObject);
        markerObject = {};
    }
    // These two endings are not a success: no sound is played, and the machine goes back to its
    // reset pose.
    if (kind == EndKind::ObjectiveCancelled || kind == EndKind::StageEndedNow) {
        if (zoneSource == ZoneSource::Points) {
            RemovePointMarkers();
            RemoveBuiltZone();
        }
        // Uses the flag taken at the top, because for a zone built from points `zone` is already
        // empty by now.
        if (started) {
            PlaceMachineBack();
        }
        return;
    }
    // Every other ending plays the sound, provided the goal showed the player a guide or point
    // markers.
    if (guide || showPointMarkers) {
        if (const Ref<AudioManager> audio = AudioManager::Instance()) {
            audio->PlayUISound(kReachedSound);
        }
    }
    if (zoneSource == ZoneSource::Points) {
        RemovePointMarkers();
        RemoveBuiltZone();
    }
}

void ZoneReachObjective::PlaceMachineBack() {
    if (IsUnset(resetPose.rotation)) {
        return;
    }
    const Ref<FleetManager> fleet = FleetManager::Instance();
    if (!fleet) {
        return;
    }
    Ref<Machine> machine;
    // By feature, the owned machine with the highest level is chosen. The comparison is strict, so
    // the first of equals wins: with levels 2, 3 and 3 it is the second machine. Starting from -1
    // lets level 0 count.
    if (filterKind != kByType) {
        std::int32_t bestLevel = -1;
        for (MachineRecord& record : fleet->records) {
            if (record.IsOwned() && record.HasFeatureLevel(featureId, featureLevel) &&
                record.GetFeatureLevel(featureId) > bestLevel) {
                bestLevel = record.GetFeatureLevel(featureId);
                machine = fleet->GetMachineInstance(record.id);
            }
        }
    } else if (useCurrentMachine) {
        machine = FleetManager::GetCurrentMachine();
    } else {
        machine = fleet->GetMachineInstance(machineTypeId);
    }
    if (!machine) {
        Log::Error("{}: no machine to put back", GetDebugText());
        return;
    }
    const Transform& own = GetTransform();
    // The pose is local to the objective, so the position goes through its transform and the
    // rotation is multiplied onto its own, in that order.
    if (machine->PlaceAt(false, kPlaceBackFlags, own.TransformPoint(resetPose.position),
                         own.Rotation() * resetPose.rotation)) {
        return;
    }
    // If the pose cannot be taken, the machine goes to the location called `locationName`. This is
    // looked up for goals with points too, where the name is otherwise unused for finding the
    // zone.
    if (const Ref<Location> fallback = LocationManager::Lookup(locationName)) {
        machine->TryPlace(fallback, 0, false, kPlaceBackFlags, true);
    }
}

void ZoneReachObjective::OnStop(EndKind kind) {
    RemoveHandler();
    RemovePointMarkers();
    // Any other kind of stop keeps the built zone; it is then removed by OnEnd or, at the latest,
    // by OnDestroy.
    if (kind == EndKind::MissionAborted && zoneSource == ZoneSource::Points) {
        RemoveBuiltZone();
    }
}

void ZoneReachObjective::OnReset() {
    // Makes the next evaluation take a new starting distance; the old `startDistance` is
    // overwritten then.
    distanceKnown = false;
    if (guide && markerObject) {
        Destroy(markerObject);
        markerObject = {};
    }
    RemoveHandler();
    RemovePointMarkers();
    conditionMet = false;
    // Releases the watched machine together with the condition, so a new run cannot complete on
    // the machine from the last one.
    stoppedMachine = {};
}

void ZoneReachObjective::OnDestroy() {
    // The event channel would otherwise keep a handler pointing at a destroyed objective. The base
    // class is called last, after this class has given up what it holds.
    RemoveHandler();
    RemovePointMarkers();
    RemoveBuiltZone();
    MissionObjective::OnDestroy();
}

SITEWORK_COMPONENT(ZoneReachObjective);

} // namespace sitework
