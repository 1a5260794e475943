// One entry of a machine's context menu that sends a set of two-position parts (flaps, gates, legs) to their other
// position at once.
#include "machines/parts/part_toggle_action.h"

#include "engine_api/resources/field_table.h"
#include "machines/joints/jointed_machine_part.h"

namespace sitework {

void PartToggleAction::Execute() {
    for (const Ref<JointedMachinePart>& part : parts) {
        if (part) {
            part->ToggleBetweenPositions(nullptr, thisPartOnly);
        }
    }
}

void PartToggleAction::DescribeFields(FieldTable<PartToggleAction>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("parts", &PartToggleAction::parts);
    fields.Add("thisPartOnly", &PartToggleAction::thisPartOnly);
    fields.Add("labelTextId", &PartToggleAction::labelTextId);
    fields.Add("iconId", &PartToggleAction::iconId);
}

SITEWORK_MACHINE_PART(PartToggleAction);

} // namespace sitework
