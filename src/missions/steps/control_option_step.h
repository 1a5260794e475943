/// A mission step that switches one of the player's control options: the control mode, or the second control
/// option (the pedal lever in place of the pedals).
#pragma once

#include "missions/steps/mission_action.h"

#include <cstdint>

namespace sitework {

class ControlOptionStep final : public MissionAction {
public:
    /// What is set.
    enum Choice : std::int32_t { kTiltControl = 0, kStickControl = 1, kPedals = 2, kPedalLever = 3 };

    /// Any other value changes nothing.
    std::int32_t optionChoice = kTiltControl;

    static void DescribeFields(FieldTable<ControlOptionStep>& fields);

    bool RunsOnInstantSuccessByDefault() const override { return false; }
    Routine Execute() override;
    Routine RestoreRoutine() override;
};

} // namespace sitework
