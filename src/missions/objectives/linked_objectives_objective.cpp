// Completes when all, or any, of a list of other objectives of its stage are done; in any-mode it can skip the others
// when the first one to finish did not succeed.
#include "missions/objectives/linked_objectives_objective.h"

#include "engine_api/coroutines/routine.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "missions/runtime/mission_stage.h"

#include <algorithm>

namespace sitework {

// Combines the run states of other objectives in the same stage into one result. Activation turns
// the target names into references; a name not found yet starts a coroutine that searches again
// every frame, and evaluation returns 0 until the list is resolved. After that, each evaluation
// computes the result anew. In any-mode with skipOthers, the first target seen Done or Closed
// triggers a one-time choice of objectives to skip, which OnReset rearms.
void LinkedObjectivesObjective::DescribeFields(FieldTable<LinkedObjectivesObjective>& fields) {
    fields.Inherit<MissionObjective>();
    fields.Add("targetNames", &LinkedObjectivesObjective::targetNames);
    fields.Add("anyMode", &LinkedObjectivesObjective::anyMode);
    fields.Add("skipOthers", &LinkedObjectivesObjective::skipOthers);
}

bool LinkedObjectivesObjective::OnActivate(const ObjectiveState* /*savedState*/) {
    ResolveTargets();
    return false;
}

void LinkedObjectivesObjective::OnReset() {
    triggered = false;
    result = false;
}

// Keeps the targets free of duplicates, so one objective named twice is held once.
void LinkedObjectivesObjective::AddTarget(const Ref<MissionObjective>& target) {
    if (target && std::find(targets.begin(), targets.end(), target) == targets.end()) {
        targets.push_back(target);
    }
}

void LinkedObjectivesObjective::ResolveTargets() {
    // Assumes success; a single missing name sets it back to false.
    resolved = true;
    const Ref<MissionStage> ownStage = GetStage();
    for (const std::string& name : targetNames) {
        if (name.empty()) {
            continue;
        }
        const Ref<MissionObjective> found = ownStage ? ownStage->FindObjectiveByName(name) : Ref<MissionObjective>();
        if (found) {
            AddTarget(found);
            continue;
        }
        resolved = false;
        Log::Info("{}: no objective named {} in the stage yet", GetDebugText(), name);
        StartCoroutine(RetryRoutine(name));
    }
}

// Takes the name by value because the coroutine outlives the loop that started it, and a reference
// could dangle after the first wait.
Routine LinkedObjectivesObjective::RetryRoutine(std::string name) {
    // Waits for the whole list, not just its own name: with A and B missing, A's routine keeps
    // running until B is found too.
    while (targets.size() < targetNames.size()) {
        if (const Ref<MissionStage> ownStage = GetStage()) {
            const Ref<MissionObjective> found = ownStage->FindObjectiveByName(name);
            if (found && std::find(targets.begin(), targets.end(), found) == targets.end()) {
                targets.push_back(found);
            }
        }
        co_await NextFrame();
    }
    resolved = true;
}

float LinkedObjectivesObjective::EvaluateCompletion() {
    if (!resolved) {
        return 0;
    }
    // The neutral start for each mode: true for "and", false for "or". With no targets, all-mode
    // is therefore complete at once and any-mode is not.
    result = !anyMode;
    skipList.clear();
    for (const Ref<MissionObjective>& target : targets) {
        if (!target) {
            continue;
        }
        const ObjectiveRunState targetState = target->GetState();
        const bool done = targetState == ObjectiveRunState::Done;
        if (anyMode && skipOthers && !triggered && (done || targetState == ObjectiveRunState::Closed)) {
            triggered = true;
            for (const Ref<MissionObjective>& other : targets) {
                if (other && other != target && other->GetState() != ObjectiveRunState::Done &&
                    std::find(skipList.begin(), skipList.end(), other) == skipList.end()) {
                    skipList.push_back(other);
                }
            }
        }
        if (anyMode) {
            result = result || done;
        } else {
            result = result && done;
        }
    }
    // If A is Closed while B and C still run, B and C are skipped and only A stays a target. Had A
    // been Done, the result would be true and nothing would be skipped.
    if (anyMode && !result) {
        for (const Ref<MissionObjective>& skipped : skipList) {
            if (skipped) {
                skipped->Skip({});
            }
            // Erasing here, after the loop over the targets, keeps that loop's iterators valid.
            std::erase(targets, skipped);
        }
    }
    return result ? 1.0f : 0.0f;
}

SITEWORK_COMPONENT(LinkedObjectivesObjective);

} // namespace sitework
