/// The base of every script step of a mission: a component in an objective's list of start or end steps. The
/// objective starts its steps, ticks them strictly one after another, tells them how it ends or stops, and asks them
/// to clean up when the stage ends, to replay themselves when a saved mission is restored, and to reset.
///
/// A step type derives from this, supplies its work as the coroutine `Execute`, overrides the hooks where it leaves
/// something behind, and registers itself with `SITEWORK_COMPONENT` like any component.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "missions/objectives/option_mode.h"
#include "missions/runtime/end_kind.h"
#include "missions/runtime/mission_node.h"
#include "missions/steps/step_state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sitework {

class MissionAction : public MissionNode {
public:
    /// Generated step identifiers start with this.
    static constexpr std::string_view kIdentifierPrefix = "step";

    // Set in the prefab.

    /// Runs when its objective is cancelled or closed early (end kinds 3 and 5).
    OptionMode cancelMode = OptionMode::Default;
    /// Runs when its objective is complete at activation (end kind 7).
    OptionMode instantSuccessMode = OptionMode::Default;
    OptionMode pausedMode = OptionMode::Default;
    /// Seconds of real time the step stays running after its routine has finished.
    float delayAfter = 0;
    std::string identifier;

    static void DescribeFields(FieldTable<MissionAction>& fields);

    std::string GetName() override { return identifier; }
    MissionNodeKind GetNodeKind() const override { return MissionNodeKind::Step; }

    /// Records the parent and decides, by the kind and the step's settings, whether it runs or is skipped.
    void Launch(Ref<MissionObjective> parentObjective, EndKind kind);
    /// Once a frame while the step is the first unfinished one of its list.
    void Tick();
    void Reset();
    void AssignIdentifier(bool force);

    StepState GetState() const { return state; }
    void SetState(StepState newState) { state = newState; }
    bool IsUnfinished() const { return state != StepState::Finished && state != StepState::Skipped; }
    bool RunsOnCancel() const { return ResolveOption(cancelMode, RunsOnCancelByDefault()); }
    bool RunsOnInstantSuccess() const { return ResolveOption(instantSuccessMode, RunsOnInstantSuccessByDefault()); }
    bool RunsWhilePaused() const { return ResolveOption(pausedMode, RunsWhilePausedByDefault()); }

    // What a step type overrides.

    virtual bool RunsOnCancelByDefault() const { return true; }
    virtual bool RunsOnInstantSuccessByDefault() const { return true; }
    virtual bool RunsWhilePausedByDefault() const { return false; }
    /// Machine ids the step needs; the objective adds them to its record's machine types.
    virtual std::vector<std::int32_t> GetMarkedMachines() { return {}; }
    /// Machine ids the step lends for the mission when the company has none: no requirement of the mission.
    virtual std::vector<std::int32_t> GetLentMachines() { return {}; }
    /// The step's work.
    virtual Routine Execute() = 0;
    virtual void OnStarted() {}
    /// The step has become finished through `Tick`, or skipped through `Launch`.
    virtual void OnFinished() {}
    virtual void OnObjectiveEnd(EndKind /*kind*/) {}
    virtual void OnObjectiveStop(EndKind /*kind*/) {}
    /// Run, and awaited, when the stage ends.
    virtual Routine StageEndRoutine(EndKind /*kind*/) { co_return; }
    /// The mission is ending with kind 1 (abort) or 2 (complete).
    virtual void OnMissionEnd(EndKind /*kind*/) {}
    virtual void OnReset() {}
    /// Replays the step's lasting effect when its objective is restored from a save.
    virtual Routine RestoreRoutine() { co_return; }

protected:
    /// Whether the objective above the step is running, as it must be for a step to show itself again on a restore.
    bool IsParentObjectiveActive();
    /// The restore of a step that shows something: it runs again while its objective is running.
    Routine ExecuteIfObjectiveActive();

private:
    Routine RunRoutine();

    StepState state = StepState::Pending;
    bool started = false;
    bool routineRunning = false;
    bool routineDone = false;
    float finishTime = 0; // on the game clock, so that a pause holds the delay
};

} // namespace sitework
