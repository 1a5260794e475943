/// An objective that waits for the game to report its goal on an event channel: it subscribes when it starts,
/// notes the goal as met when the report comes, and hands the channel back (with any hint it showed) once the
/// objective ends, its stage ends at once, the mission is aborted, the stage restarts or the objective goes.
#pragma once

#include "missions/objectives/mission_objective.h"

namespace sitework {

class IInterfaceHints;

class ListeningObjective : public MissionObjective {
public:
    /// All or nothing: whether the report has come. It first makes a hint that waits for the game's interface.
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

    /// Has the game's interface show the objective's hint through `MakeHint`: at once, or, when the interface takes no
    /// hints yet, on the first evaluated frame while listening that it does.
    void RequestHint();
    /// Leaves the hint to the first evaluated frame while listening whose game interface takes hints.
    void DeferHint() { hintDeferred = true; }
    /// Shows the objective's hint; called once for each request.
    virtual void MakeHint(IInterfaceHints& /*hints*/) {}

    bool conditionMet = false;

private:
    bool listening = false;
    /// A hint asked for while the game's interface took none: a mission restored with the game comes back before it.
    bool hintDeferred = false;
};

} // namespace sitework
