// A mission step that switches one of the player's control options: the control mode, or the second control option (the
// pedal lever in place of the pedals).
#include "missions/steps/control_option_step.h"

#include "data/config/game_options.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

void ControlOptionStep::DescribeFields(FieldTable<ControlOptionStep>& fields) {
    fields.Inherit<MissionAction>();
    fields.Add("optionChoice", &ControlOptionStep::optionChoice);
}

Routine ControlOptionStep::Execute() {
    switch (optionChoice) {
    case kTiltControl: GameOptions::SetControlMode(0); break;
    case kStickControl: GameOptions::SetControlMode(1); break;
    case kPedals: GameOptions::SetControlVariant(0); break;
    case kPedalLever: GameOptions::SetControlVariant(1); break;
    default: break;
    }
    co_return;
}

Routine ControlOptionStep::RestoreRoutine() {
    return ExecuteIfObjectiveActive();
}

SITEWORK_COMPONENT(ControlOptionStep);

} // namespace sitework
