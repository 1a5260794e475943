/// An objective that waits for the game to report its goal on an event channel: it subscribes when it starts,
/// notes the goal as met when the report comes, and hands the channel back (with any hint it showed) once the
/// objective ends, its stage ends at once, the mission is aborted, the stage restarts or the objective goes.
#pragma once

#include "missions/objectives/mission_objective.h"

namespace sitework {

class ListeningObjective : public MissionObjective {
public:
    /// All or nothing: whether the report has come.
    float EvaluateCompletion() override;
    void OnEnd(EndKind kind) override;
    Routine EndRoutine(EndKind kind) override;
    void OnMissionEnd(EndKind kind) override;
    /// A restarted stage asks for the goal again.
    void OnReset() override;

    bool IsConditionMet() const { return conditionMet; }
    bool IsListening() const { return listening; }

protected:
    void OnDestroy() override;

    /// After subscribing: `StopListening` then unsubscribes once.
    void StartListening() { listening = true; }
    void StopListening();
    /// Takes the handler off its channel and withdraws what was shown meanwhile.
    virtual void Unsubscribe() = 0;

    bool conditionMet = false;

private:
    bool listening = false;
};

} // namespace sitework
