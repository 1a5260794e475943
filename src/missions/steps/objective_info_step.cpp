// A mission step that shows its objective's information popup again, or points the navigation at its target.
#include "missions/steps/objective_info_step.h"

#include "engine_api/resources/field_table.h"
#include "missions/objectives/mission_objective.h"

namespace sitework {

void ObjectiveInfoStep::DescribeFields(FieldTable<ObjectiveInfoStep>& fields) {
    fields.Inherit<MissionAction>();
    fields.Add("showInfo", &ObjectiveInfoStep::showInfo);
}

Routine ObjectiveInfoStep::Execute() {
    if (const Ref<MissionObjective> objective = GetParentObjective()) {
        if (showInfo) {
            objective->ShowInformation();
        } else {
            objective->ShowTarget();
        }
    }
    co_return;
}

Routine ObjectiveInfoStep::RestoreRoutine() {
    return ExecuteIfObjectiveActive();
}

SITEWORK_COMPONENT(ObjectiveInfoStep);

} // namespace sitework
