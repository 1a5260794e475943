// The base of the mission steps that leave something on screen beside the play: a message, a notice, a control's
// highlight.
#include "missions/steps/beside_play_step.h"

#include "engine_api/resources/field_table.h"

namespace sitework {

void BesidePlayStep::DescribeFields(FieldTable<BesidePlayStep>& fields) {
    fields.Inherit<MissionAction>();
    fields.Add("closeMode", &BesidePlayStep::closeMode);
}

void BesidePlayStep::Close() {
    if (!shown) {
        return;
    }
    TakeDown();
    shown = false;
}

void BesidePlayStep::OnFinished() {
    if (closeMode == StepCloseMode::StepEnd) {
        Close();
    }
}

void BesidePlayStep::OnObjectiveEnd(EndKind /*kind*/) {
    if (closeMode == StepCloseMode::ObjectiveEnd) {
        Close();
    }
}

Routine BesidePlayStep::StageEndRoutine(EndKind /*kind*/) {
    if (closeMode != StepCloseMode::MissionEnd) {
        Close();
    }
    co_return;
}

void BesidePlayStep::OnMissionEnd(EndKind /*kind*/) {
    Close();
}

Routine BesidePlayStep::RestoreRoutine() {
    return ExecuteIfObjectiveActive();
}

} // namespace sitework
