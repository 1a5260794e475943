// The base of a fixed installation of a location, such as a silo or a place that buys material: its per-frame work runs
// only while a machine is inside its location, which it learns from the machines' location events.
#include "locations/installations/location_bound_behaviour.h"

#include "engine_api/resources/field_table.h"
#include "foundation/events/event_channel_registry.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"

namespace sitework {

void LocationBoundBehaviour::Init() {
    ManagedBehaviour::Init();
    if (!listening) {
        EventChannelRegistry::MachineLocationChanged.Add({this, &LocationBoundBehaviour::HandleLocationEvent});
        listening = true;
    }
}

bool LocationBoundBehaviour::IsOwnLocation(const MachineLocationChangedArgs& args) const {
    return args.location && args.location->name == locationName;
}

void LocationBoundBehaviour::OnLocationEvent(const MachineLocationChangedArgs& args) {
    if (!IsOwnLocation(args)) {
        return;
    }
    if (args.entered) {
        SubscribeUpdate(LocationManager::Instance());
    } else if (args.location->GetMachinesInside().empty()) {
        UnsubscribeUpdate();
    }
}

void LocationBoundBehaviour::Teardown() {
    UnsubscribeAll();
}

void LocationBoundBehaviour::OnDestroy() {
    if (listening) {
        EventChannelRegistry::MachineLocationChanged.Remove({this, &LocationBoundBehaviour::HandleLocationEvent});
        listening = false;
    }
    Teardown();
    ManagedBehaviour::OnDestroy();
}

void LocationBoundBehaviour::DescribeFields(FieldTable<LocationBoundBehaviour>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("locationName", &LocationBoundBehaviour::locationName);
}

} // namespace sitework
