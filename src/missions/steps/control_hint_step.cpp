// A mission step that highlights one of the HUD's controls, by its control flag, with the control's hint in the notice
// view if asked.
#include "missions/steps/control_hint_step.h"

#include "engine_api/resources/field_table.h"
#include "missions/runtime/mission_interface.h"

namespace sitework {

void ControlHintStep::DescribeFields(FieldTable<ControlHintStep>& fields) {
    fields.Inherit<BesidePlayStep>();
    fields.Add("control", &ControlHintStep::control);
    fields.Add("withNotice", &ControlHintStep::withNotice);
}

void ControlHintStep::TakeDown() {
    if (const Ref<IInterfaceHints> hints = MissionInterface::GetHints()) {
        hints->HideControlHint(control, withNotice);
    }
}

Routine ControlHintStep::Execute() {
    const Ref<IInterfaceHints> hints = MissionInterface::GetHints();
    SetShown(hints && hints->ShowControlHint(control, withNotice));
    co_return;
}

SITEWORK_COMPONENT(ControlHintStep);

} // namespace sitework
