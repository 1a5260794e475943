// A mission step that shows its objective's information popup again, or points the navigation at its target.
#include "missions/steps/objective_info_step.h"

#include "data/config/game_flags.h"
#include "engine_api/resources/field_table.h"
#include "missions/objectives/mission_objective.h"

namespace sitework {

void ObjectiveInfoStep::DescribeFields(FieldTable<ObjectiveInfoStep>& fields) {
    fields.Inherit<MissionAction>();
    fields.Add("showInfo", &ObjectiveInfoStep::showInfo);
}

Routine ObjectiveInfoStep::Execute() {
    // A job starts, and a saved one is restored, behind the loading screen: the task's popup waits for the screen to
    // lift, so that it opens over the site. The step goes on at once, as the loading screen's routine may wait for it.
    if (showInfo && GameFlags::IsBusy()) {
        StartCoroutine(ShowOnceLoaded());
    } else {
        Show();
    }
    co_return;
}

Routine ObjectiveInfoStep::ShowOnceLoaded() {
    while (GameFlags::IsBusy()) {
        co_await NextFrame();
    }
    if (IsParentObjectiveActive()) {
        Show();
    }
}

void ObjectiveInfoStep::Show() {
    if (const Ref<MissionObjective> objective = GetParentObjective()) {
        if (showInfo) {
            objective->ShowInformation();
        } else {
            objective->ShowTarget();
        }
    }
}

Routine ObjectiveInfoStep::RestoreRoutine() {
    return ExecuteIfObjectiveActive();
}

SITEWORK_COMPONENT(ObjectiveInfoStep);

} // namespace sitework
