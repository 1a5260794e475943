/// The window of a save slot that holds a game: its company, cash, level, play time and cloud state, with a button
/// that plays it.
#pragma once

#include "engine_api/objects/event.h"
#include "ui/windows/ui_window.h"

#include <array>

namespace sitework {

class AnimatedButton;
class MainMenuPanel;
class Text;

class SlotSummaryWindow : public UIWindow {
public:
    /// The panel whose windows this one leads to; found above it when not set.
    Ref<MainMenuPanel> menuPanel;

    Ref<AnimatedButton> playButton;
    Ref<AnimatedButton> backButton;
    /// Six pairs of caption texts.
    std::array<Ref<Text>, 12> labels;
    Ref<Text> nameLine1Text;
    Ref<Text> nameLine2Text;
    Ref<Text> moneyText;
    Ref<Text> playTimeText;
    Ref<Text> levelText;
    Ref<Text> cloudText;
    /// Said in place of the play button while the construction site cannot be entered yet.
    Ref<Text> noticeText;

    /// Raised when the player starts the selected slot's game; the game's load listens.
    static Event<>& PlayRequested();

    void OnPlay();

    static void DescribeFields(FieldTable<SlotSummaryWindow>& fields);

protected:
    void Initialize() override;
    void Populate() override;
    void ClearContent() override;
};

} // namespace sitework
