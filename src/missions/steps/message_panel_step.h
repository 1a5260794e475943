/// A mission step that puts a message in the HUD's message panel and waits until the panel has opened. The message
/// stays beside the game until the moment its close mode names, and always goes when the mission ends.
#pragma once

#include "missions/steps/beside_play_step.h"

#include <cstdint>
#include <string>

namespace sitework {

class MessagePanelStep final : public BesidePlayStep {
public:
    /// Off: the panel shows without a text.
    bool showText = true;
    bool useLiteralText = false;
    std::string literalText;
    bool useTextId = false;
    std::int32_t textId = 0;

    static void DescribeFields(FieldTable<MessagePanelStep>& fields);

    std::string GetText() override;
    Routine Execute() override;
    Routine RestoreRoutine() override;

protected:
    void TakeDown() override;

private:
    void Show();
    void OnPanelOpened() { SetShown(true); }
};

} // namespace sitework
