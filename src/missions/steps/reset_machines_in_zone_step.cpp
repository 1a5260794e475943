// A mission step that puts every machine standing in a zone back to its default state, its parts at their saved poses:
// the start of a lesson that must not depend on how the player left the arm.
#include "missions/steps/reset_machines_in_zone_step.h"

#include "engine_api/coroutines/routine.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "locations/core/location.h"
#include "locations/core/location_kind.h"
#include "locations/core/location_manager.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "missions/helpers/mission_helpers.h"

namespace sitework {

ResetMachinesInZoneStep::ResetMachinesInZoneStep() : locationName(MissionHelpers::kOwnAreaName) {}

void ResetMachinesInZoneStep::DescribeFields(FieldTable<ResetMachinesInZoneStep>& fields) {
    fields.Inherit<MissionAction>();
    fields.Add("zoneMode", &ResetMachinesInZoneStep::zoneMode);
    fields.Add("points", &ResetMachinesInZoneStep::points);
    fields.Add("pointsInWorld", &ResetMachinesInZoneStep::pointsInWorld);
    fields.Add("locationName", &ResetMachinesInZoneStep::locationName);
}

void ResetMachinesInZoneStep::OnStarted() {
    if (zoneMode == kNamedLocation) {
        zone = MissionHelpers::FindLocation(locationName, GetOwner().Get());
    } else if (zoneMode == kFromPoints) {
        RemoveOwnZone();
        zone = MissionHelpers::CreateZoneFromPoints(points, pointsInWorld ? nullptr : &GetTransform(), 0,
                                                    static_cast<std::int32_t>(LocationKind::MissionZone),
                                                    Location::kTrackMachines);
    }
    const Ref<LocationManager> locations = LocationManager::Instance();
    if (zone && locations) {
        locations->UpdateLocationMachines(*zone);
    }
}

Routine ResetMachinesInZoneStep::Execute() {
    if (zone) {
        // A copy: a reset machine may leave the zone's list while it is walked.
        const std::vector<Ref<MachineRecord>> records = zone->GetMachinesInside();
        for (const Ref<MachineRecord>& record : records) {
            if (record && record->IsInWorld() && record->machine) {
                record->machine->ResetState();
            }
        }
    }
    co_return;
}

void ResetMachinesInZoneStep::OnFinished() {
    if (zoneMode == kFromPoints) {
        RemoveOwnZone();
    }
}

void ResetMachinesInZoneStep::OnObjectiveEnd(EndKind /*kind*/) {
    OnFinished();
}

void ResetMachinesInZoneStep::OnObjectiveStop(EndKind /*kind*/) {
    OnFinished();
}

void ResetMachinesInZoneStep::OnReset() {
    OnFinished();
}

void ResetMachinesInZoneStep::OnDestroy() {
    OnFinished();
    MissionAction::OnDestroy();
}

void ResetMachinesInZoneStep::RemoveOwnZone() {
    if (zone) {
        LocationManager::RemoveLocation(zone->name);
        zone = nullptr;
    }
}

SITEWORK_COMPONENT(ResetMachinesInZoneStep);

} // namespace sitework
