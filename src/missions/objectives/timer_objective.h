/// Paces a stage: completes a number of seconds of unscaled time after it was first evaluated, so time spent paused
/// counts, but the count only starts once the objective is updated.
#pragma once

#include "missions/objectives/mission_objective.h"

namespace sitework {

class TimerObjective : public MissionObjective {
public:
    std::int32_t durationSeconds = 5;

    static void DescribeFields(FieldTable<TimerObjective>& fields);

    float EvaluateCompletion() override;
    void OnReset() override;
    /// A pause in a stage is no task of the player's: it is neither listed, nor counted, nor reopened.
    bool IsListedByDefault() const override { return false; }
    bool CountsTowardProgressByDefault() const override { return false; }
    bool CanReshowInfoByDefault() const override { return false; }

private:
    /// Unscaled seconds since start-up at the first evaluation; 0 before it.
    float startTime = 0;
};

} // namespace sitework
