/// Completes when all, or any, of a list of other objectives of its stage are done; in any-mode it can skip the
/// others when the first one to finish did not succeed.
#pragma once

#include "missions/objectives/mission_objective.h"

namespace sitework {

class LinkedObjectivesObjective : public MissionObjective {
public:
    /// Identifiers (record names) of objectives of the same stage.
    std::vector<std::string> targetNames;
    bool anyMode = false;
    /// In any-mode: skip the other targets when the first target to finish has not succeeded.
    bool skipOthers = false;

    static void DescribeFields(FieldTable<LinkedObjectivesObjective>& fields);

    float EvaluateCompletion() override;
    bool OnActivate(const ObjectiveState* savedState) override;
    /// A restarted stage decides about skipping afresh.
    void OnReset() override;
    /// It only repeats what its targets show: not listed and not counted.
    bool IsListedByDefault() const override { return false; }
    bool CountsTowardProgressByDefault() const override { return false; }

    /// Finds the targets by name; a name not found yet is looked up again every frame.
    void ResolveTargets();
    const std::vector<Ref<MissionObjective>>& GetTargets() const { return targets; }

private:
    Routine RetryRoutine(std::string name);
    void AddTarget(const Ref<MissionObjective>& target);

    std::vector<Ref<MissionObjective>> targets;
    std::vector<Ref<MissionObjective>> skipList;
    bool triggered = false;
    bool result = false;
    bool resolved = false;
};

} // namespace sitework
