// The machines' view of the locations: each question a machine asks, answered by the location manager.
#include "locations/core/machine_location_service.h"

#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "locations/menu/location_panel.h"

namespace sitework {
namespace {

// Turns the manager's sign for "nothing found", the zero pose, into an empty optional, so that a
// machine can't drive off to the world's origin by mistake. A spot whose pose really were all zero
// would count as not found too.
std::optional<PoseValue> Found(const PoseValue& pose) {
    return pose.IsZero() ? std::nullopt : std::optional<PoseValue>(pose);
}

} // namespace

// Only mode 1 counts the coupled implement into the box: modes 0 and 2 both measure the machine
// alone. The height of `near` is dropped, since the spots are ranked by ground distance.
std::optional<PoseValue> MachineLocationService::FindMachineSpawnPose(Machine& machine, int mode, const Vector3& near) {
    return Found(manager.FindMachineSpawnPose(machine, mode == 1, near.x, near.z));
}

std::optional<PoseValue> MachineLocationService::FindFreeMachinePose(const Ref<Location>& location, Machine& machine,
                                                                     int mode, bool withCoupling) {
    // Mode 0 searches the location's poses alone; any other falls back to spots near it.
    return location ? Found(location->FindFreeMachinePose(machine, mode != 0, withCoupling)) : std::nullopt;
}

std::optional<PoseValue> MachineLocationService::FindFreePoseAtDefault(Machine& machine) {
    // The first flag allows the fallback, the second leaves the coupling out of the box.
    return Found(manager.FindMachinePoseAtStageLocation(machine, true, false));
}

std::optional<PoseValue> MachineLocationService::FindFreePoseInLocation(Machine& machine, const std::string& name,
                                                                        int fallback, int withCoupling) {
    // Any non-zero number means yes, so 2 or -1 acts like 1.
    return Found(manager.FindMachinePoseInLocation(machine, name, fallback != 0, withCoupling != 0));
}

bool MachineLocationService::IsPoseFree(Machine& machine, const PoseValue& pose, bool withCoupling) {
    return manager.CanPlaceMachineAt(machine, pose, withCoupling);
}

std::string MachineLocationService::LocationName(const Ref<Location>& location) {
    return location ? location->name : "";
}

bool MachineLocationService::ContainsPoint(const Ref<Location>& location, const Vector3& point) {
    return location && location->ContainsPoint(point);
}

// Goes through the static look-up, so the answer comes from the running manager and not from the
// reference held here.
Ref<Location> MachineLocationService::Lookup(std::string_view name) {
    return LocationManager::Lookup(name);
}

std::optional<PoseValue> MachineLocationService::FindBoxInLocation(std::string_view name, bool fallback,
                                                                   const Vector3& size, const Vector3& centre) {
    const PoseValue pose = manager.FindPoseInLocation(name, fallback, size, centre);
    return Location::IsNoPose(pose) ? std::nullopt : std::optional<PoseValue>(pose);
}

void MachineLocationService::UpdateMachineLocation(MachineRecord& record, Location& location) {
    manager.UpdateMachineLocation(record, location);
}

// Walks the main locations only, so a quiet location never makes this true. The kind is compared
// first, which spares the outline test for places of other kinds.
bool MachineLocationService::IsInJobSite(const Vector3& point) {
    for (const auto& location : manager.GetMainLocations().Values()) {
        if (location->kind == LocationKind::JobSite && location->ContainsPoint(point.x, point.y, point.z)) {
            return true;
        }
    }
    return false;
}

// A null location answers false, the same as a stage yard.
bool MachineLocationService::RequiresPayment(const Ref<Location>& location) {
    return location && location->kind != LocationKind::StageYard;
}

std::vector<int> MachineLocationService::MachineIdsAt(const Ref<Location>& location) {
    // The panel is found by the location's name. Without a location or a panel the list is empty,
    // so callers need no null check.
    const Ref<LocationPanel> panel = location ? manager.FindPanel(location->name) : Ref<LocationPanel>();
    return panel ? panel->GetWaitingMachineIds() : std::vector<int>{};
}

// Re-tests the record against every location; no stage is changed here.
void MachineLocationService::ApplyStagesToMachine(MachineRecord& record) {
    manager.UpdateMachineLocations(record);
}

} // namespace sitework
