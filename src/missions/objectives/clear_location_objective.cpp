// An objective that asks for a place to be emptied: the player's machines, the cargo pieces, or both must leave a named
// place or a zone made of points.
#include "missions/objectives/clear_location_objective.h"

#include "cargo/piece/cargo_instance.h"
#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/events/machine_events.h"
#include "foundation/events/site_events.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "machines/core/i_located_cargo.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "missions/data/mission_data.h"
#include "missions/helpers/mission_helpers.h"
#include "missions/markers/ground_mark_strip.h"
#include "missions/markers/mission_markers.h"
#include "missions/runtime/mission.h"
#include "missions/zones/mission_machine_slot.h"
#include "texts/missions_cargo.h"
#include "ui/popups/popup_manager.h"

#include <fmt/format.h>

#include <algorithm>

namespace sitework {

// A node that sets no location name therefore means the mission's own area.
ClearLocationObjective::ClearLocationObjective() : locationName(MissionHelpers::kOwnAreaName) {}

void ClearLocationObjective::DescribeFields(FieldTable<ClearLocationObjective>& fields) {
    fields.Inherit<MissionObjective>();
    fields.Add("zoneKind", &ClearLocationObjective::zoneKind);
    fields.Add("clearMachines", &ClearLocationObjective::clearMachines);
    fields.Add("clearCargo", &ClearLocationObjective::clearCargo);
    fields.Add("ignoreMissionMachine", &ClearLocationObjective::ignoreMissionMachine);
    fields.Add("locationName", &ClearLocationObjective::locationName);
    fields.Add("pointsWorld", &ClearLocationObjective::pointsWorld);
    fields.Add("zonePoints", &ClearLocationObjective::zonePoints);
    fields.Add("showMarkers", &ClearLocationObjective::showMarkers);
}

std::string ClearLocationObjective::GetDefaultHeading() {
    return Localization::GetText(text::kClearPlaceHeading);
}

// The list is a snapshot of what is inside at the moment of the call. Before an area is resolved,
// the place is looked up by name; if none is found, the list stays empty and only the place's name
// fills the sentence.
std::string ClearLocationObjective::GetDefaultText() {
    Ref<Location> place = area;
    if (!place) {
        place = LocationManager::Lookup(locationName);
    }
    std::string list;
    if (place && clearMachines) {
        list += "\n";
        for (const Ref<MachineRecord>& record : place->GetMachinesInside()) {
            // Empty records are passed over here just as `CountMachines` leaves them out.
            if (record) {
                list += fmt::format("{}{}\n", kListPrefix, ValueTextFormatter::EnumLabel(record->modelName));
            }
        }
    }
    if (place && clearCargo) {
        list += "\n";
        for (const Ref<ILocatedCargo>& cargo : place->GetCargoInside()) {
            // Only pieces that are a `CargoInstance` can be named, whereas the cargo count takes
            // every entry, so the list may be shorter than the count.
            if (const Ref<CargoInstance> piece = cargo.As<CargoInstance>()) {
                list += fmt::format("{}{}\n", kListPrefix, ValueTextFormatter::NameLabel(piece->GetName()));
            }
        }
    }
    return Localization::Format(text::kClearPlaceTitle, list, ValueTextFormatter::NameLabelOrDefault(locationName));
}

void ClearLocationObjective::PrepareData() {
    MissionObjective::PrepareData();
    // The name is written only if the record has the expected type; an unset or different record
    // is left alone.
    if (const auto record = std::dynamic_pointer_cast<ClearLocationObjectiveData>(data)) {
        record->locationName = locationName;
    }
}

void ClearLocationObjective::ShowInformation() {
    PopupManager::ShowMessage(GetHeading(), GetTitle());
}

// ---- The area and its counts ---------------------------------------------------------------------------------------

void ClearLocationObjective::ResolveArea() {
    // A named location is borrowed and `ownsZone` is not set for it. Only a zone made from points
    // is marked as owned. With an empty point list, `area` keeps its former value.
    if (zoneKind == kNamedLocation) {
        area = MissionHelpers::FindLocation(locationName, GetOwner().Get());
    } else if (zoneKind == kFromPoints && !zonePoints.empty()) {
        // The new zone is asked to track just the kinds this objective clears: both bits when
        // machines and cargo are wanted, one when only one is.
        const std::int32_t tracking =
            (clearMachines ? Location::kTrackMachines : 0) | (clearCargo ? Location::kTrackCargo : 0);
        // The points are local to this object unless `pointsWorld` is set. The markers below must
        // follow the same choice, or the outline and the zone would part.
        area = MissionHelpers::CreateZoneFromPoints(zonePoints, pointsWorld ? nullptr : &GetTransform(), 0,
                                                    static_cast<std::int32_t>(LocationKind::MissionZone), tracking);
        ownsZone = static_cast<bool>(area);
        if (area && showMarkers) {
            const Ref<Mission> mission = GetOwner();
            const bool followGround = mission && mission->data && mission->data->needsArea;
            // Earlier markers are destroyed before the list is overwritten; otherwise their
            // objects would stay in the scene with nothing here referring to them.
            MissionMarkers::DestroyAll(markers);
            markers =
                MissionMarkers::Create(zonePoints, pointsWorld ? Ref<Transform>() : Ref<Transform>(&GetTransform()),
                                       !pointsWorld, kMarkerColour, followGround);
        }
    }
}

// Gives the machine held in the mission's own zone, or null as soon as one link is absent: no
// mission, zone switched off, no machine, no record, or a machine type of 0.
Ref<MachineRecord> ClearLocationObjective::FindMissionMachine() {
    const Ref<Mission> mission = GetOwner();
    if (!mission || !mission->zoneEnabled || !mission->zone || !mission->zone->HasMachine()) {
        return nullptr;
    }
    const Ref<Machine> machine = mission->zone->GetMachine();
    const Ref<MachineRecord> record = machine ? machine->GetRecord() : nullptr;
    return record && record->machineType != 0 ? record : nullptr;
}

// `area` must be set; the callers test it first. With two valid records and one empty one, the
// count is 2, or 1 if the mission's machine is among them and is to be ignored.
std::int32_t ClearLocationObjective::CountMachines(bool withoutIgnored) {
    const auto& inside = area->GetMachinesInside();
    auto count = static_cast<std::int32_t>(
        std::count_if(inside.begin(), inside.end(), [](const Ref<MachineRecord>& record) { return bool(record); }));
    if (withoutIgnored && ignoreMissionMachine) {
        // The machine is subtracted only if it is in the area. One standing elsewhere was never
        // counted, and taking it off would make an occupied place look clear.
        if (const Ref<MachineRecord> own = FindMissionMachine(); own && area->ContainsMachine(*own)) {
            --count;
        }
    }
    return count;
}

// An earlier zone of its own is removed first, so a repeated activation does not pile up zones and
// markers. Without an area the result is false and nothing is subscribed.
bool ClearLocationObjective::OnActivate(const ObjectiveState* /*savedState*/) {
    RemoveOwnZone();
    ResolveArea();
    if (!area) {
        return false;
    }
    const bool machinesClear = !clearMachines || CountMachines(true) == 0;
    const bool cargoClear = !clearCargo || area->GetCargoInside().empty();
    // A place that is already clear returns true before any handler is added, so there is nothing
    // to unsubscribe in that case.
    if (machinesClear && cargoClear) {
        return true;
    }
    if (clearMachines) {
        startMachines = CountMachines(false);
        currentMachines = CountMachines(true);
        EventChannelRegistry::MachineLocationChanged.Add({this, &ClearLocationObjective::OnMachineLocationChanged});
    }
    if (clearCargo) {
        startCargo = static_cast<std::int32_t>(area->GetCargoInside().size());
        currentCargo = startCargo;
        EventChannelRegistry::CargoLocationChanged.Add({this, &ClearLocationObjective::OnCargoLocationChanged});
    }
    listening = true;
    return false;
}

// The count is taken afresh from the area instead of being stepped by one, so a repeated event
// cannot make it drift. Events of other locations are ignored.
void ClearLocationObjective::OnMachineLocationChanged(const MachineLocationChangedArgs& args) {
    if (!area || args.location != area) {
        return;
    }
    currentMachines = CountMachines(true);
    // Machines that drive in later raise the starting count, which keeps the remaining share from
    // exceeding the whole.
    if (startMachines < currentMachines) {
        startMachines = CountMachines(false);
    }
}

void ClearLocationObjective::OnCargoLocationChanged(const CargoLocationChangedArgs& args) {
    if (!area || args.location != area) {
        return;
    }
    currentCargo = static_cast<std::int32_t>(area->GetCargoInside().size());
    // The starting count is a high-water mark. From 4 pieces with 2 left, the arrival of 3 more
    // gives 5 current and 5 at the start, so progress falls back to zero instead of going
    // negative.
    startCargo = std::max(startCargo, currentCargo);
}

// Machines and cargo weigh the same. With 3 machines and 2 pieces at the start and 2 things left,
// the result is 1 - 2/5 = 0.6. A start of zero, as after a reset, gives 0 and avoids the division.
float ClearLocationObjective::EvaluateCompletion() {
    const std::int32_t start = startMachines + startCargo;
    if (start <= 0) {
        return 0.0f;
    }
    const float left = static_cast<float>(currentMachines + currentCargo);
    return std::clamp(1.0f - left / static_cast<float>(start), 0.0f, 1.0f);
}

// ---- Ends
// ------------------------------------------------------------------------------------------------------------

void ClearLocationObjective::OnEnd(EndKind kind) {
    // Only these two ends empty the place by force; every other kind goes straight to the clean-up
    // below.
    if (kind == EndKind::ObjectiveCancelled || kind == EndKind::StageEndedNow) {
        // The objective can end without an area, for instance if it was never activated. It is
        // resolved now so that there is a place to clear, and a zone made here is removed again at
        // the end of this method.
        if (!area) {
            ResolveArea();
        }
        if (area) {
            if (const Ref<LocationManager> locations = LocationManager::Instance()) {
                // The update comes before the list is read, so that the loop does not work from an
                // older one.
                locations->UpdateLocationMachines(*area);
            }
            const Ref<MachineRecord> own = FindMissionMachine();
            if (clearMachines) {
                // A copy, because moving a machine out can change the area's own list while the
                // loop runs.
                const std::vector<Ref<MachineRecord>> records = area->GetMachinesInside();
                for (const Ref<MachineRecord>& record : records) {
                    // A record can exist without a machine object in the world; only one with an
                    // object and a bounds collider can be moved.
                    if (!record || !record->IsInWorld() || !record->machine || !record->machine->boundsCollider) {
                        continue;
                    }
                    // The mission's machine is never pushed out with the others: it is released
                    // from the mission's zone, or left where it is when it is to be ignored. A
                    // match implies that `FindMissionMachine` found both mission and zone, so they
                    // are not tested again.
                    if (record == own) {
                        if (!ignoreMissionMachine) {
                            GetOwner()->zone->ReleaseHeldMachine();
                        }
                        continue;
                    }
                    record->machine->MoveNear(kMoveOutFlags, area->position);
                }
            }
            if (clearCargo) {
                const Ref<Mission> mission = GetOwner();
                const std::int32_t stage = mission ? mission->GetLocationKind() : 0;
                const Ref<LocationManager> locations = LocationManager::Instance();
                // Copied for the same reason as the machine records.
                const std::vector<Ref<ILocatedCargo>> pieces = area->GetCargoInside();
                for (const Ref<ILocatedCargo>& cargo : pieces) {
                    const Ref<CargoInstance> piece = cargo.As<CargoInstance>();
                    if (!piece || !locations) {
                        continue;
                    }
                    CargoSlot slot =
                        locations->GetCargoSpawnPose(piece->GetName(), LocationManager::GetLocationNameForKind(stage));
                    // A position of exactly zero is taken as no pose found. The stage's usual
                    // location is tried first, then its alternate; if both give zero, the piece
                    // stays where it is.
                    if (slot.position == Vector3::Zero()) {
                        slot = locations->GetCargoSpawnPose(piece->GetName(),
                                                            LocationManager::GetAlternateLocationNameForKind(stage));
                    }
                    if (slot.position != Vector3::Zero()) {
                        piece->SetPose(true, slot.position, slot.rotation);
                    }
                }
            }
        }
    }
    // The own zone goes last, since the loops above still read `area`.
    RemoveOwnZone();
    StopListening();
}

// Stopping moves nothing out of the place, unlike a cancelled end.
void ClearLocationObjective::OnStop(EndKind /*kind*/) {
    StopListening();
    RemoveOwnZone();
}

void ClearLocationObjective::OnMissionEnd(EndKind /*kind*/) {
    StopListening();
}

void ClearLocationObjective::OnReset() {
    StopListening();
    RemoveOwnZone();
    // With the counts at zero, `EvaluateCompletion` reports 0 until the next activation counts
    // again.
    startMachines = currentMachines = startCargo = currentCargo = 0;
}

// The event channels hold handlers bound to this object, so they must be removed before it goes;
// an event raised later would otherwise reach a destroyed objective.
void ClearLocationObjective::OnDestroy() {
    StopListening();
    RemoveOwnZone();
    MissionObjective::OnDestroy();
}

void ClearLocationObjective::StopListening() {
    // The flag makes repeated calls harmless, which matters because several endings can follow one
    // another. Both handlers are removed even if only one kind was subscribed.
    if (!listening) {
        return;
    }
    EventChannelRegistry::MachineLocationChanged.Remove({this, &ClearLocationObjective::OnMachineLocationChanged});
    EventChannelRegistry::CargoLocationChanged.Remove({this, &ClearLocationObjective::OnCargoLocationChanged});
    listening = false;
}

void ClearLocationObjective::RemoveOwnZone() {
    RemoveOwnedZone(markers, area, ownsZone);
}

SITEWORK_COMPONENT(ClearLocationObjective);

} // namespace sitework
