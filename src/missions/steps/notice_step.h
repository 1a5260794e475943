/// A mission step that shows a line in the notice view, or closes whatever notice is open. The line stays until the
/// moment its close mode names, and always goes when the mission ends.
#pragma once

#include "missions/steps/mission_action.h"
#include "missions/steps/step_close_mode.h"

#include <cstdint>
#include <string>

namespace sitework {

class NoticeStep final : public MissionAction {
public:
    /// Closes the notice view instead of showing a line.
    bool closeOnly = false;
    bool useLiteralText = false;
    std::string literalText;
    bool useTextId = false;
    std::int32_t textId = 0;
    StepCloseMode closeMode = StepCloseMode::StepEnd;

    static void DescribeFields(FieldTable<NoticeStep>& fields);

    std::string GetText() override;
    void Close();
    bool IsShown() const { return shown; }

    bool RunsOnCancelByDefault() const override { return false; }
    bool RunsOnInstantSuccessByDefault() const override { return false; }
    bool RunsWhilePausedByDefault() const override { return true; }
    Routine Execute() override;
    void OnFinished() override;
    void OnObjectiveEnd(EndKind kind) override;
    Routine StageEndRoutine(EndKind kind) override;
    void OnMissionEnd(EndKind kind) override;
    Routine RestoreRoutine() override;

private:
    bool shown = false;
};

} // namespace sitework
