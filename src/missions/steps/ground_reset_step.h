/// A mission step that puts every tile of the mission site back to its floor, in one frame.
#pragma once

#include "missions/steps/mission_action.h"

namespace sitework {

class GroundResetStep final : public MissionAction {
public:
    /// False also clears each cell's flags.
    bool keepCellState = true;

    static void DescribeFields(FieldTable<GroundResetStep>& fields);

    Routine Execute() override;
};

} // namespace sitework
