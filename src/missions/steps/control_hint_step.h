/// A mission step that highlights one of the HUD's controls, by its control flag, with the control's hint in the
/// notice view if asked. The highlight stays until the moment its close mode names, and goes when the mission ends.
#pragma once

#include "missions/steps/beside_play_step.h"

#include <cstdint>

namespace sitework {

class ControlHintStep final : public BesidePlayStep {
public:
    /// The HUD control's flag: its kind bit (2 the gas pedal, 16 the steering, 256 the left arm stick, ...).
    std::int32_t control = 1;
    /// 1 also shows the hint's text in the notice view.
    std::int32_t withNotice = 0;

    static void DescribeFields(FieldTable<ControlHintStep>& fields);

    /// The step counts as shown only when the HUD showed the hint: not while the HUD is hidden, nor for a control
    /// without a hint, and then nothing is taken down.
    Routine Execute() override;

protected:
    void TakeDown() override;
};

} // namespace sitework
