// A mission step that starts the highlight view, which brings forward the places, the machines and the mission's target
// for a few seconds, as the Highlight key does.
#include "missions/steps/highlight_step.h"

#include "engine_api/resources/field_table.h"
#include "world/highlight/highlight_view.h"

namespace sitework {

void HighlightStep::DescribeFields(FieldTable<HighlightStep>& fields) {
    fields.Inherit<MissionAction>();
}

Routine HighlightStep::Execute() {
    // The view itself declines during a scripted camera focus or while a highlight already runs.
    if (const Ref<HighlightView> view = HighlightView::Instance()) {
        view->ShowHighlightGroups();
    }
    co_return;
}

SITEWORK_COMPONENT(HighlightStep);

} // namespace sitework
