// A mission step that does nothing: it holds its list for its delay after.
#include "missions/steps/wait_step.h"

#include "engine_api/resources/field_table.h"

namespace sitework {

void WaitStep::DescribeFields(FieldTable<WaitStep>& fields) {
    fields.Inherit<MissionAction>();
}

SITEWORK_COMPONENT(WaitStep);

} // namespace sitework
