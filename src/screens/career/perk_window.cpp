// The career menu's window in which the player spends the points of the levels on the perks: a row for every perk, the
// points still free and those spent against the limit.
#include "screens/career/perk_window.h"

#include "career/perks/perk_tree.h"
#include "career/profile/game_state.h"
#include "career/profile/player_level_config.h"
#include "career/profile/player_level_settings.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "screens/career/perk_node_row.h"
#include "texts/career.h"
#include "texts/common.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/popup_manager.h"
#include "ui/sound/ui_sound_player.h"
#include "ui/widgets/scroll_list_view.h"
#include "ui/windows/game_session.h"
#include "ui/windows/window_picture.h"

namespace sitework {

// Keeps two running counts beside the saved game: the free points shown to the player and the
// pending ones chosen since the last Apply. Populate builds the rows and reads the free points
// from the current save; ChangeFreePoints then moves both counts and enables the button while
// something is pending. Apply hands over to the rows, redraws the spent figure and sets the
// pending count back to zero. OpenBackWindow relies on that same count to decide whether to ask.
void PerkWindow::Initialize() {
    rows.clear();
    nodeList->Initialize();
    if (stateAnimator) {
        stateAnimator->Initialize();
    }
    pendingPoints = 0;
    appliedSteps = 0;
    applyButton->GetClickEvent().Add({this, &PerkWindow::Apply});
}

void PerkWindow::Populate() {
    if (picture) {
        picture->Load();
    }
    ShowSpent();
    for (PerkNode& node : PerkTree::GetNodes()) {
        const Ref<GameObject> made =
            Instantiate(Ref<GameObject>(&rowPrefab->GetGameObject()), rowPrefab->GetTransform().Parent());
        // Node indices start at 0, so the first row is named "Perk 1".
        made->SetName("Perk " + std::to_string(node.GetIndex() + 1));
        const Ref<PerkNodeRow> row = made->GetComponent<PerkNodeRow>();
        // The row is filled while its copy is still inactive, like the template, so it does not
        // appear before it has its content.
        row->Setup(node, this);
        rows.push_back(row);
        nodeList->AddItem(made->GetComponent<RectTransform>(), true);
        made->SetActive(true);
    }
    freePoints = SaveSlotManager::GetCurrentGameState().GetData().GetFreePerkPoints();
    ShowFreePoints();
    applyButton->SetEnabled(false);
}

void PerkWindow::ClearContent() {
    rows.clear();
    nodeList->Clear(true);
    StopEffects();
    if (picture) {
        picture->Unload();
    }
    pendingPoints = 0;
}

void PerkWindow::ShowFreePoints() {
    // With 0 points or fewer the number takes kNoPointsColour, from 1 up kPointsColour.
    const int colour = freePoints <= 0 ? kNoPointsColour : kPointsColour;
    freePointsText->SetText(
        ValueTextFormatter::Colorize(std::to_string(freePoints), ValueTextFormatter::PaletteColor(colour)));
}

void PerkWindow::ShowSpent() {
    if (!spentText) {
        return;
    }
    spentText->SetText(std::to_string(SaveSlotManager::GetCurrentGameState().GetData().GetSpentPerkPoints()) +
                       std::string(kSpentSeparator) +
                       std::to_string(PlayerLevelConfig::Settings().GetPerkPointLimit()));
}

// A negative delta spends points, a positive one gives them back. With 3 free and none pending, a
// delta of -1 leaves 2 free and 1 pending and enables the button; a delta of 1 then returns to 3
// and 0 and disables it. Pending is held at zero or above, so giving back more than is pending
// still raises the free points by the full delta.
void PerkWindow::ChangeFreePoints(std::int32_t delta) {
    freePoints += delta;
    pendingPoints = std::max(0, pendingPoints - delta);
    ShowFreePoints();
    applyButton->SetEnabled(pendingPoints > 0);
}

void PerkWindow::SelectNode(std::int32_t nodeId) {
    for (const Ref<PerkNodeRow>& row : rows) {
        // Empty rows and rows without a node are passed over. The row of nodeId itself is left as
        // it is, not expanded here.
        if (row && row->GetNode() && row->GetNode()->GetIndex() != nodeId) {
            row->SetExpanded(false);
        }
    }
}

void PerkWindow::PulseFreePoints() {
    // A pulse still running must end first. Otherwise, at 1.5 seconds, a pulse started at 0 would
    // switch a second one, started at 1, back to Normal after only half a second.
    StopEffects();
    StartCoroutine(PulseRoutine(pulseSeconds));
}

void PerkWindow::StopEffects() {
    if (stateAnimator) {
        stateAnimator->SetState(UIState::Normal, true);
    }
    // Ends all coroutines of this window, not just the pulse. A stopped pulse does not reach its
    // own last line, which is why the animator is set to Normal here.
    StopAllCoroutines();
}

Routine PerkWindow::PulseRoutine(float seconds) {
    if (!stateAnimator) {
        co_return;
    }
    stateAnimator->StartPulsing();
    co_await RealSeconds(seconds);
    stateAnimator->SetState(UIState::Normal);
}

void PerkWindow::Apply() {
    for (const Ref<PerkNodeRow>& row : rows) {
        row->Apply();
    }
    // Read again from the save, so it has to follow the rows' Apply; the window keeps no count of
    // spent points itself.
    ShowSpent();
    if (GameFlags::IsInGame()) {
        GameSession::RequestSave(true);
    }
    pendingPoints = 0;
    applyButton->SetEnabled(false);
    PlayUISound(UISoundId::Achievement);
}

bool PerkWindow::LeaveWithoutAsking() {
    // Calls the base class directly: the pending count is still above zero here, so this class's
    // own OpenBackWindow would ask again.
    return UIWindow::OpenBackWindow();
}

bool PerkWindow::OpenBackWindow() {
    const std::int32_t pending = pendingPoints;
    StopEffects();
    if (pending <= 0) {
        return UIWindow::OpenBackWindow();
    }
    PopupManager::ShowConfirm(Localization::GetText(text::kPerkLeaveTitle), Localization::GetText(text::kPerkLeaveText),
                              {this, [this] { LeaveWithoutAsking(); }}, {}, Localization::GetText(text::kYes),
                              Localization::GetText(text::kNo));
    // Returns true although the window is still open: it is left later, from the popup's callback,
    // if the player agrees.
    return true;
}

// The references listed with Require are used above without a null check, those listed with Add
// are checked first. Moving one from Require to Add means adding checks where it is used.
void PerkWindow::DescribeFields(FieldTable<PerkWindow>& fields) {
    fields.Inherit<UIWindow>();
    fields.Require("nodeList", &PerkWindow::nodeList);
    fields.Require("rowPrefab", &PerkWindow::rowPrefab);
    fields.Require("freePointsText", &PerkWindow::freePointsText);
    fields.Require("applyButton", &PerkWindow::applyButton);
    fields.Add("spentText", &PerkWindow::spentText);
    fields.Add("pulseSeconds", &PerkWindow::pulseSeconds);
    fields.Add("stateAnimator", &PerkWindow::stateAnimator);
    fields.Add("picture", &PerkWindow::picture);
}

SITEWORK_COMPONENT(PerkWindow);

} // namespace sitework
