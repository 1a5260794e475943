/// A mission step that puts a message in the HUD's message panel and waits until the panel has opened. The message
/// stays beside the game until the moment its close mode names, and always goes when the mission ends.
#pragma once

#include "missions/steps/mission_action.h"
#include "missions/steps/step_close_mode.h"

#include <cstdint>
#include <string>

namespace sitework {

class MessagePanelStep final : public MissionAction {
public:
    /// Off: the panel shows without a text.
    bool showText = true;
    bool useLiteralText = false;
    std::string literalText;
    bool useTextId = false;
    std::int32_t textId = 0;
    StepCloseMode closeMode = StepCloseMode::StepEnd;

    static void DescribeFields(FieldTable<MessagePanelStep>& fields);

    std::string GetText() override;
    /// Takes the message down when this step shows it.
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
    void Show();
    void OnPanelOpened() { shown = true; }

    bool shown = false;
};

} // namespace sitework
