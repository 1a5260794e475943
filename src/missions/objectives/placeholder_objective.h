/// An objective that never completes by itself: it stays active until the stage ends it, it is skipped, or the
/// developer tools complete it. Useful where a mission is still being written, and in tests.
#pragma once

#include "missions/objectives/mission_objective.h"

namespace sitework {

class PlaceholderObjective : public MissionObjective {
public:
    static void DescribeFields(FieldTable<PlaceholderObjective>& fields);

    float EvaluateCompletion() override { return 0.0f; }
    /// Nothing to reward: it only ever ends from outside.
    bool ShowsCompletionNotice() const override { return false; }
    std::string GetDefaultText() override;
    void ShowInformation() override;
};

} // namespace sitework
