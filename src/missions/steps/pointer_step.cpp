// A mission step that stands the tutorial pointer over a point of the world: a point of its own or one in the step
// object's space.
#include "missions/steps/pointer_step.h"

#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "missions/runtime/mission_interface.h"

namespace sitework {

void PointerStep::DescribeFields(FieldTable<PointerStep>& fields) {
    fields.Inherit<MissionAction>();
    fields.Add("closeMode", &PointerStep::closeMode);
    fields.Add("worldPoint", &PointerStep::worldPoint);
    fields.Add("point", &PointerStep::point);
    fields.Add("autoHide", &PointerStep::autoHide);
}

Vector3 PointerStep::GetPosition() const {
    return worldPoint ? point : GetTransform().TransformPoint(point);
}

void PointerStep::Hide() {
    if (autoHide) {
        return;
    }
    if (const Ref<IInterfaceHints> hints = MissionInterface::GetHints()) {
        hints->HidePointer();
    }
}

Routine PointerStep::Execute() {
    if (const Ref<IInterfaceHints> hints = MissionInterface::GetHints()) {
        hints->ShowPointer(autoHide, kPointerStyle, GetPosition());
    }
    co_return;
}

void PointerStep::OnFinished() {
    if (closeMode == StepCloseMode::StepEnd) {
        Hide();
    }
}

void PointerStep::OnObjectiveEnd(EndKind /*kind*/) {
    if (closeMode == StepCloseMode::ObjectiveEnd) {
        Hide();
    }
}

Routine PointerStep::StageEndRoutine(EndKind /*kind*/) {
    if (closeMode == StepCloseMode::StageEnd) {
        Hide();
        co_await NextFrame();
    }
}

void PointerStep::OnMissionEnd(EndKind /*kind*/) {
    if (closeMode == StepCloseMode::MissionEnd) {
        Hide();
    }
}

SITEWORK_COMPONENT(PointerStep);

} // namespace sitework
