/// A mission step that sets the time of day, at once or by running the clock there, and can stop the day clock until
/// the moment its restore mode names.
#pragma once

#include "missions/steps/mission_action.h"
#include "missions/steps/step_close_mode.h"

#include <cstdint>

namespace sitework {

class TimeOfDayStep final : public MissionAction {
public:
    /// Change at once; off, run the clock there.
    bool instant = true;
    bool useExplicitTime = false;
    /// The environment's presets: 0 morning, 1 noon, 3 evening, 4 midnight; 2 changes nothing.
    std::int32_t preset = 1;
    /// The time of day, 0 to 1, with `useExplicitTime`.
    float targetTime = 0;
    bool stopClock = false;
    StepCloseMode restoreMode = StepCloseMode::StageEnd;

    static void DescribeFields(FieldTable<TimeOfDayStep>& fields);

    /// Starts the clock again when this step stopped it.
    void RestartClock();
    bool HasStoppedClock() const { return clockStopped; }

    Routine Execute() override;
    void OnFinished() override;
    void OnObjectiveEnd(EndKind kind) override;
    Routine StageEndRoutine(EndKind kind) override;
    void OnMissionEnd(EndKind kind) override;
    Routine RestoreRoutine() override;

private:
    bool clockStopped = false;
};

} // namespace sitework
