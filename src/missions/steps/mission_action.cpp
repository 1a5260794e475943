// The base of every script step of a mission: a component in an objective's list of start or end steps.
#include "missions/steps/mission_action.h"

#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "missions/data/mission_data.h"
#include "missions/objectives/mission_objective.h"
#include "missions/runtime/mission.h"

namespace sitework {

// Launch sets the parent and settles by the end kind whether the step runs or is skipped, and Tick
// then carries a running step to its end over several calls. Tick starts RunRoutine, which awaits
// the step type's Execute and clears `routineRunning`; later ticks see that, wait out `delayAfter`
// and finish the step. Reset puts the flags back for another launch.
void MissionAction::DescribeFields(FieldTable<MissionAction>& fields) {
    fields.Inherit<MissionNode>();
    fields.Add("cancelMode", &MissionAction::cancelMode);
    fields.Add("instantSuccessMode", &MissionAction::instantSuccessMode);
    fields.Add("pausedMode", &MissionAction::pausedMode);
    fields.Add("delayAfter", &MissionAction::delayAfter);
    fields.Add("identifier", &MissionAction::identifier);
}

void MissionAction::Launch(Ref<MissionObjective> parentObjective, EndKind kind) {
    SetParent(parentObjective);
    bool runs = false;
    switch (kind) {
    case EndKind::StageEndedNow:
    case EndKind::ObjectiveCancelled: runs = RunsOnCancel(); break;
    case EndKind::InstantSuccess: runs = RunsOnInstantSuccess(); break;
    case EndKind::Success: runs = true; break;
    // Other kinds leave the state as it was, so a pending step stays unfinished and Tick passes
    // over it.
    default: return;
    }
    if (runs) {
        state = StepState::Running;
        OnStarted();
    } else {
        state = StepState::Skipped;
        OnFinished();
    }
}

void MissionAction::Tick() {
    if (state != StepState::Running) {
        return;
    }
    if (routineDone) {
        // With a delay of 2 and a routine seen as ended at 10, the step finishes on the first tick
        // at 12 or later.
        if (delayAfter > 0 && Time::Now() < finishTime + delayAfter) {
            return;
        }
        state = StepState::Finished;
        OnFinished();
    } else if (!started) {
        started = true;
        // Set before the start, because a routine that ends at once clears it; set afterwards, it
        // would stay true and the step would never finish.
        routineRunning = true;
        StartCoroutine(RunRoutine());
    } else if (!routineRunning) {
        if (delayAfter > 0) {
            finishTime = Time::Now();
        }
        routineDone = true;
    }
}

bool MissionAction::IsParentObjectiveActive() {
    const Ref<MissionObjective> objective = GetParentObjective();
    return objective && objective->GetState() == ObjectiveRunState::Active;
}

Routine MissionAction::ExecuteIfObjectiveActive() {
    if (IsParentObjectiveActive()) {
        co_await Execute();
    }
}

Routine MissionAction::RunRoutine() {
    const Coroutine work = StartCoroutine(Execute());
    co_await work;
    routineRunning = false;
}

// Launch leaves the progress flags alone: without this, a step launched again would find
// `routineDone` still set and finish without running Execute.
void MissionAction::Reset() {
    state = StepState::Pending;
    routineDone = false;
    started = false;
    routineRunning = false;
    finishTime = 0;
    OnReset();
}

void MissionAction::AssignIdentifier(bool force) {
    // An identifier without the prefix is replaced even when not forced. With `nextStepNumber` at
    // 7 the step becomes "step7" and the next one gets 8.
    if (!identifier.empty() && !force && identifier.starts_with(kIdentifierPrefix)) {
        return;
    }
    MissionData& definition = *GetOwner()->data;
    identifier = std::string(kIdentifierPrefix) + std::to_string(definition.nextStepNumber);
    ++definition.nextStepNumber;
}

} // namespace sitework
