// A mission step that clears the mission's area around the step: machines that do not belong there are moved out.
#include "missions/steps/clear_area_step.h"

#include "engine_api/coroutines/routine.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "missions/runtime/mission.h"

namespace sitework {

void ClearAreaStep::DescribeFields(FieldTable<ClearAreaStep>& fields) {
    fields.Inherit<MissionAction>();
}

Routine ClearAreaStep::Execute() {
    if (const Ref<Mission> mission = GetOwner(); mission && mission->GetArea()) {
        mission->ClearArea(false, false, GetTransform().Position());
    }
    co_return;
}

SITEWORK_COMPONENT(ClearAreaStep);

} // namespace sitework
