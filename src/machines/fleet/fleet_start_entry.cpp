// One machine that a game starts with when its save holds none: which machine and where it stands.
#include "machines/fleet/fleet_start_entry.h"

#include "engine_api/resources/field_table.h"

namespace sitework {

void FleetStartEntry::DescribeFields(FieldTable<FleetStartEntry>& fields) {
    fields.Add("placement", &FleetStartEntry::placement);
    fields.Add("id", &FleetStartEntry::id);
    fields.Add("position", &FleetStartEntry::position);
    fields.Add("euler", &FleetStartEntry::euler);
    fields.Add("locationName", &FleetStartEntry::locationName);
}

void MachineIdName::DescribeFields(FieldTable<MachineIdName>& fields) {
    fields.Add("id", &MachineIdName::id);
    fields.Add("name", &MachineIdName::name);
}

} // namespace sitework
