/// A mission step that takes the town's convoy over and drives it from a phase for some seconds, as a scene of the
/// mission's script; the convoy drives itself again once the step, its objective, its stage or the mission ends.
#pragma once

#include "missions/steps/mission_action.h"

namespace sitework {

class ConvoyStep final : public MissionAction {
public:
    /// Where along its path the convoy starts, 0 to 1.
    float startPhase = 0.5f;
    /// Seconds of driving.
    float duration = 10;

    static void DescribeFields(FieldTable<ConvoyStep>& fields);

    float GetElapsed() const { return elapsed; }

    bool RunsOnCancelByDefault() const override { return false; }
    bool RunsOnInstantSuccessByDefault() const override { return false; }
    bool RunsWhilePausedByDefault() const override { return true; }
    Routine Execute() override;
    void OnFinished() override { HandBack(); }
    void OnObjectiveEnd(EndKind /*kind*/) override { HandBack(); }
    Routine StageEndRoutine(EndKind kind) override;
    void OnMissionEnd(EndKind /*kind*/) override { HandBack(); }
    /// A restarted stage drives the convoy again.
    void OnReset() override { elapsed = 0; }

private:
    void HandBack();

    float elapsed = 0;
};

} // namespace sitework
