// An objective with no condition of its own: it completes on its first evaluated frame, so that its end steps and its
// sub-objectives run.
#include "missions/objectives/group_objective.h"

#include "engine_api/resources/field_table.h"

namespace sitework {

void GroupObjective::DescribeFields(FieldTable<GroupObjective>& fields) {
    fields.Inherit<MissionObjective>();
    fields.Add("groupLabel", &GroupObjective::groupLabel);
}
SITEWORK_COMPONENT(GroupObjective);

} // namespace sitework
