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
    void Close();
    bool IsShown() const { return shown; }

    bool RunsOnCancelByDefault() const override { return false; }
    bool RunsOnInstantSuccessByDefault() const override { return false; }
    bool RunsWhilePausedByDefault() const override { return true; }
    void OnFinished() override;
    void OnObjectiveEnd(EndKind kind) override;
    Routine StageEndRoutine(EndKind kind) override;
    void OnMissionEnd(EndKind kind) override;
    Routine RestoreRoutine() override;

protected:
    /// Takes down what the step put up; `Close` asks only while it is shown.
    virtual void TakeDown() = 0;
    /// Whether what the step put up is on screen now.
    void SetShown(bool now) { shown = now; }

private:
    bool shown = false;
};

} // namespace sitework
