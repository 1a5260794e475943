// A fleet of one machine for the world's tests.
#include "world/current_machine_fleet.h"

#include "engine_api/resources/field_table.h"

namespace sitework::test {

void CurrentMachineFleet::DescribeFields(FieldTable<CurrentMachineFleet>& fields) {
    fields.Inherit<ManagerBase>();
}

SITEWORK_COMPONENT(CurrentMachineFleet);

} // namespace sitework::test
