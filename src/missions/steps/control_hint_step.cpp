#include "missions/steps/control_hint_step.h"

#include "engine_api/resources/field_table.h"
#include "missions/objectives/mission_objective.h"
#include "missions/runtime/mission_interface.h"

namespace sitework {

void ControlHintStep::DescribeFields(FieldTable<ControlHintStep>& fields) {
    fields.Inherit<MissionAction>();
    fields.Add("control", &ControlHintStep::control);
    fields.Add("withNotice", &ControlHintStep::withNotice);
    fields.Add("closeMode", &ControlHintStep::closeMode);
}

void ControlHintStep::Close() {
    if (!shown) {
        return;
    }
    if (const Ref<IInterfaceHints> hints = MissionInterface::GetHints()) {
        hints->HideControlHint(control, withNotice);
    }
    shown = false;
}

Routine ControlHintStep::Execute() {
    const Ref<IInterfaceHints> hints = MissionInterface::GetHints();
    shown = hints && hints->ShowControlHint(control, withNotice);
    co_return;
}

void ControlHintStep::OnFinished() {
    if (closeMode == StepCloseMode::StepEnd) {
        Close();
    }
}

void ControlHintStep::OnObjectiveEnd(EndKind /*kind*/) {
    if (closeMode == StepCloseMode::ObjectiveEnd) {
        Close();
    }
}

Routine ControlHintStep::StageEndRoutine(EndKind /*kind*/) {
    if (closeMode != StepCloseMode::MissionEnd) {
        Close();
    }
    co_return;
}

void ControlHintStep::OnMissionEnd(EndKind /*kind*/) {
    Close();
}

Routine ControlHintStep::RestoreRoutine() {
    const Ref<MissionObjective> objective = GetParentObjective();
    if (objective && objective->GetState() == ObjectiveRunState::Active) {
        co_await Execute();
    }
}

SITEWORK_COMPONENT(ControlHintStep);

} // namespace sitework
