/// A mission step that does nothing: it holds its list for its delay after.
#pragma once

#include "missions/steps/mission_action.h"

namespace sitework {

class WaitStep final : public MissionAction {
public:
    static void DescribeFields(FieldTable<WaitStep>& fields);

    Routine Execute() override { co_return; }
};

} // namespace sitework
