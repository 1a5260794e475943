/// A mission step that shows its objective's information popup again, or points the navigation at its target.
#pragma once

#include "missions/steps/mission_action.h"

namespace sitework {

class ObjectiveInfoStep final : public MissionAction {
public:
    /// The objective's information; off, its target.
    bool showInfo = true;

    static void DescribeFields(FieldTable<ObjectiveInfoStep>& fields);

    bool RunsOnCancelByDefault() const override { return false; }
    bool RunsOnInstantSuccessByDefault() const override { return false; }
    bool RunsWhilePausedByDefault() const override { return true; }
    Routine Execute() override;
    Routine RestoreRoutine() override;

private:
    Routine ShowOnceLoaded();
    void Show();
};

} // namespace sitework
