/// The base of the mission steps that leave something on screen beside the play: a message, a notice, a control's
/// highlight. It comes down at the moment its close mode names, at every stage end unless kept to the mission's end,
/// and always when the mission ends; a restored mission shows it again while its objective is active.
#pragma once

#include "missions/steps/mission_action.h"
#include "missions/steps/step_close_mode.h"

namespace sitework {

class BesidePlayStep : public MissionAction {
public:
    StepCloseMode closeMode = StepCloseMode::StepEnd;

    static void DescribeFields(FieldTable<BesidePlayStep>& fields);

    /// Takes down what this step shows; nothing when it shows nothing.
    virtual void Close() = 0;

    bool RunsOnCancelByDefault() const override { return false; }
    bool RunsOnInstantSuccessByDefault() const override { return false; }
    bool RunsWhilePausedByDefault() const override { return true; }
    void OnFinished() override;
    void OnObjectiveEnd(EndKind kind) override;
    Routine StageEndRoutine(EndKind kind) override;
    void OnMissionEnd(EndKind kind) override;
    Routine RestoreRoutine() override;
};

} // namespace sitework
