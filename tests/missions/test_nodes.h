/// Objective and step types for the tests: their condition and their work are set by the test.
#pragma once

#include "missions/objectives/mission_objective.h"
#include "missions/steps/mission_action.h"

#include <string>
#include <vector>

namespace sitework::test {

/// Completes as far as the test says; reports true at activation when `completeAtStart` is set.
class ScriptedObjective : public MissionObjective {
public:
    float target = 0;
    bool completeAtStart = false;
    std::vector<std::string> calls;

    static void DescribeFields(FieldTable<ScriptedObjective>& fields);

    float EvaluateCompletion() override { return target; }
    bool OnActivate(const ObjectiveState* savedState) override;
    void OnEnd(EndKind kind) override;
    void OnStop(EndKind kind) override;
};

/// Runs for `frames` frames and counts what it is told.
class RecordingStep : public MissionAction {
public:
    int frames = 1;
    int executions = 0;
    int finishes = 0;
    int restores = 0;

    static void DescribeFields(FieldTable<RecordingStep>& fields);

    Routine Execute() override;
    void OnFinished() override { ++finishes; }
    Routine RestoreRoutine() override;
};

} // namespace sitework::test
