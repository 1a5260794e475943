// The window of a save slot that holds a game: its company, cash, level, play time and cloud state, with a button that
// plays it.
#include "screens/slot_summary_window.h"

#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/text.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "screens/main_menu_panel.h"
#include "screens/slot_info_panel.h"
#include "texts/menus.h"
#include "ui/controls/animated_button.h"

#include <array>

namespace sitework {

namespace {

// Fills the card's texts from the selected slot's game state and turns a press on Play into an
// event. Populate needs a selected slot; it writes captions and values, shows the slot in the menu
// panel's preview and then shows either the play button or a notice. OnPlay checks the selection
// again and raises PlayRequested, a static event, so a listener needs no reference to the window.
// ClearContent empties the preview and hides the button again.
constexpr std::array kLabelTexts = {text::kCompanyNameCaption, text::kCompanyNoteCaption, text::kMoneyCaption,
                                    text::kPlayTimeCaption,    text::kLevelCaption,       text::kCloudCopyCaption};

// The value texts are optional fields, so a layout may leave one out and the rest are still
// filled.
void Show(const Ref<Text>& label, std::string_view value) {
    if (label) {
        label->SetText(value);
    }
}

/// The game scene comes with the construction site; until it is in the build, Play would lead nowhere.
bool CanEnterGame() {
    // Asks only whether the scene file can be found; nothing is loaded.
    return Resources::FindFile("scenes/game.scene.yaml").has_value();
}

} // namespace

void SlotSummaryWindow::Initialize() {
    if (!menuPanel) {
        menuPanel = GetComponentInParent<MainMenuPanel>(true);
    }
    playButton->GetClickEvent().Add({this, &SlotSummaryWindow::OnPlay});
    backButton->GetClickEvent().Add({this, [this] { OpenBackWindow(); }});
}

void SlotSummaryWindow::Populate() {
    const int slot = SaveSlotManager::GetCurrentSlot();
    // Leaves before any text is written. The play button is not touched either, so it stays hidden
    // if ClearContent ran before.
    if (slot == 0) {
        Log::Info("the slot summary opened with no slot selected");
        return;
    }
    // Caption i is split over labels 2i and 2i + 1: play time, at i = 3, fills 6 and 7, and the
    // last, at i = 5, fills 10 and 11. A seventh caption would need two more labels, as the array
    // ends at 11.
    for (std::size_t i = 0; i < kLabelTexts.size(); ++i) {
        MainMenuPanel::SetSplitLabel(Localization::GetText(kLabelTexts[i]), labels[2 * i].Get(),
                                     labels[2 * i + 1].Get());
    }
    // Read after the slot check, since the state belongs to the selected slot.
    GameState& profile = SaveSlotManager::GetCurrentGameState();
    Show(nameLine1Text, profile.name);
    Show(nameLine2Text, profile.note);
    Show(moneyText, ValueTextFormatter::FormatMoney(profile.GetMoney()));
    Show(playTimeText, ValueTextFormatter::FormatPlayTime(profile.GetTotalPlayTime()));
    Show(levelText, std::to_string(profile.GetLevel()));
    if (menuPanel && menuPanel->GetSlotPreview()) {
        SlotInfoPanel& preview = *menuPanel->GetSlotPreview();
        preview.ShowSlot(slot, true, true);
        preview.SetHighlighted(true);
    }
    Show(cloudText, Localization::GetText(profile.cloudSync ? text::kCloudOn : text::kCloudOff));
    // One answer drives both the button and the notice, so exactly one of them is meant to be
    // seen.
    const bool playable = CanEnterGame();
    playButton->SetVisible(playable);
    if (noticeText) {
        noticeText->GetGameObject().SetActive(!playable);
        noticeText->SetText(Localization::GetText(text::kMenuGameComing));
    }
}

void SlotSummaryWindow::ClearContent() {
    if (menuPanel && menuPanel->GetSlotPreview()) {
        menuPanel->GetSlotPreview()->Clear();
        menuPanel->GetSlotPreview()->SetHighlighted(false);
    }
    playButton->SetVisible(false);
}

// Both refusals are logged and change nothing on the screen. The listener test comes before the
// raise, so that a press nobody would handle leaves a trace in the log.
void SlotSummaryWindow::OnPlay() {
    if (SaveSlotManager::GetCurrentSlot() == 0) {
        Log::Info("Play was pressed with no slot selected");
        return;
    }
    if (!PlayRequested().HasListeners()) {
        Log::Info("slot {}: the game scene is not part of this build", SaveSlotManager::GetCurrentSlot());
        return;
    }
    // The event carries no slot, so a listener has to ask SaveSlotManager for the selected one.
    PlayRequested().Raise();
}

// The holder is a local static, created at the first call and shared by all windows of this type.
// A listener can therefore subscribe before any window exists.
Event<>& SlotSummaryWindow::PlayRequested() {
    static EngineStatic<Event<>> requested;
    return *requested;
}

// The two buttons are required because they are used without a test. The panel, the value texts
// and the notice may be missing.
void SlotSummaryWindow::DescribeFields(FieldTable<SlotSummaryWindow>& fields) {
    fields.Inherit<UIWindow>();
    fields.Add("menuPanel", &SlotSummaryWindow::menuPanel);
    fields.Require("playButton", &SlotSummaryWindow::playButton);
    fields.Require("backButton", &SlotSummaryWindow::backButton);
    fields.Add("labels", &SlotSummaryWindow::labels);
    fields.Add("nameLine1Text", &SlotSummaryWindow::nameLine1Text);
    fields.Add("nameLine2Text", &SlotSummaryWindow::nameLine2Text);
    fields.Add("moneyText", &SlotSummaryWindow::moneyText);
    fields.Add("playTimeText", &SlotSummaryWindow::playTimeText);
    fields.Add("levelText", &SlotSummaryWindow::levelText);
    fields.Add("cloudText", &SlotSummaryWindow::cloudText);
    fields.Add("noticeText", &SlotSummaryWindow::noticeText);
}

SITEWORK_COMPONENT(SlotSummaryWindow);

} // namespace sitework
