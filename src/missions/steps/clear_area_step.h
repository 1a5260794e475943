/// A mission step that clears the mission's area around the step: machines that do not belong there are moved out.
/// It belongs only in missions that have an area.
#pragma once

#include "missions/steps/mission_action.h"

namespace sitework {

class ClearAreaStep final : public MissionAction {
public:
    static void DescribeFields(FieldTable<ClearAreaStep>& fields);

    Routine Execute() override;
};

} // namespace sitework
