// One watched objective of the running mission: its kind, state and progress, a button that forces it done and one that
// shows its target.
#include "devtools/menu/objective_debug_row.h"

#include "engine_api/canvas/image.h"
#include "engine_api/canvas/text.h"
#include "engine_api/resources/enum_names.h"
#include "engine_api/resources/field_table.h"
#include "missions/objectives/mission_objective.h"
#include "ui/controls/animated_button.h"

namespace sitework {

// Fills one line from an objective's state at the moment of Setup. The state decides both the
// force button and the bar, and the line does not follow later changes by itself: the mission page
// rebuilds its rows when an objective's state changes.
void ObjectiveDebugRow::DescribeFields(FieldTable<ObjectiveDebugRow>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("nameText", &ObjectiveDebugRow::nameText);
    fields.Require("stateText", &ObjectiveDebugRow::stateText);
    fields.Require("progressFill", &ObjectiveDebugRow::progressFill);
    fields.Require("forceButton", &ObjectiveDebugRow::forceButton);
    fields.Require("targetButton", &ObjectiveDebugRow::targetButton);
}

void ObjectiveDebugRow::Setup(MissionObjective& objective) {
    // The click handlers keep this Ref and test it, since the objective may be gone before a
    // click.
    const Ref<MissionObjective> target(&objective);
    nameText->SetText(objective.GetName());
    const ObjectiveRunState state = objective.GetState();
    stateText->SetText(std::string(EnumName(state)));
    // Only an active objective can be forced and has a completion worth reading. An idle one shows
    // an empty bar, and any other state a full one, whatever completion it reached.
    if (state == ObjectiveRunState::Active) {
        forceButton->GetClickEvent().Add({this, [target] {
                                              if (target) {
                                                  target->CompleteNow();
                                              }
                                          }});
        progressFill->SetFillAmount(objective.GetCompletion());
    } else {
        forceButton->SetEnabled(false, false);
        progressFill->SetFillAmount(state == ObjectiveRunState::Idle ? 0.0f : 1.0f);
    }
    targetButton->GetClickEvent().Add({this, [target] {
                                           if (target) {
                                               target->ShowTarget();
                                           }
                                       }});
}

SITEWORK_COMPONENT(ObjectiveDebugRow);

} // namespace sitework
