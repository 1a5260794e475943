// The career menu's page of the company: its profile at the top, a row for every career level, and once the last level
// is reached the row of the bonus levels.
#include "screens/career/profile_window.h"

#include "career/profile/game_state.h"
#include "career/profile/player_level_config.h"
#include "career/profile/player_level_settings.h"
#include "career/save/save_slot_manager.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "screens/career/level_panel.h"
#include "screens/career/profile_summary_panel.h"
#include "services/game_services/game_services_manager.h"
#include "texts/menus.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/popup_manager.h"
#include "ui/widgets/scroll_list_view.h"

namespace sitework {

namespace {
// Populate refreshes the profile panel and then makes one row per level from a template, while
// ClearContent empties the list and the panel again. The number of rows comes from the level
// settings, and the saved level decides whether the bonus part is switched on. The leaderboard
// button works apart from all this, through static functions that use no member of the window.
constexpr float kSignInFailedSeconds = 2.0f;
}

void ProfileWindow::Initialize() {
    if (levelList) {
        levelList->Initialize();
    }
    if (leaderboardButton) {
        leaderboardButton->GetClickEvent().Add(&ProfileWindow::OnLeaderboardButton);
    }
}

void ProfileWindow::Populate() {
    if (profilePanel) {
        profilePanel->Refresh();
    }
    const std::int32_t maxLevel = PlayerLevelConfig::Settings().GetMaxLevel();
    // Levels count from 1 and the last one is included: a maximum of 30 gives rows 1 to 30, and a
    // maximum of 0 gives none.
    for (std::int32_t level = 1; level <= maxLevel; ++level) {
        const Ref<GameObject> made =
            Instantiate(Ref<GameObject>(&rowPrefab->GetGameObject()), rowPrefab->GetTransform().Parent());
        const Ref<LevelPanel> row = made->GetComponent<LevelPanel>();
        // The level is set before the row is made visible, since the copy starts out inactive like
        // its template.
        row->SetLevel(level);
        row->SetVisible(true);
        levelList->AddItem(made->GetComponent<RectTransform>(), true);
    }
    // With a maximum of 30, a player at 29 skips this block and one at 30 enters it. When it is
    // skipped, the bonus objects are not touched and keep the state they had, so they have to
    // start out hidden.
    if (SaveSlotManager::GetCurrentGameState().GetData().GetLevel() >= maxLevel) {
        if (bonusHeader) {
            bonusHeader->SetActive(true);
        }
        if (bonusFrame) {
            bonusFrame->SetActive(true);
        }
        if (bonusLevelRow) {
            bonusLevelRow->SetBonusLevel(SaveSlotManager::GetCurrentGameState().GetData().GetBonusLevel());
            bonusLevelRow->SetVisible(true);
        }
    }
}

void ProfileWindow::ClearContent() {
    if (levelList) {
        levelList->Clear(true);
    }
    if (profilePanel) {
        profilePanel->Clear();
    }
}

// Runs up to twice for one click. When the player is not signed in, it passes itself to SignIn as
// the first callback, and on that second run it finds the player signed in and shows the
// leaderboard.
void ProfileWindow::OnLeaderboardButton() {
    if (GameServicesManager::IsSignedIn()) {
        GameServicesManager::ShowLeaderboard();
        return;
    }
    // Both callbacks are static, so a sign-in that ends after the window has closed does not reach
    // into a window that is gone.
    GameServicesManager::SignIn(&ProfileWindow::OnLeaderboardButton, &ProfileWindow::ShowSignInFailed);
}

void ProfileWindow::ShowSignInFailed() {
    PopupManager::ShowToastById(text::kSignInFailed, 0, true, kSignInFailedSeconds, 0.0f);
}

// The optional parts, listed with Add, are checked before use, so a layout may leave out the
// profile panel, the button or any piece of the bonus part.
void ProfileWindow::DescribeFields(FieldTable<ProfileWindow>& fields) {
    fields.Inherit<UIWindow>();
    fields.Require("rowPrefab", &ProfileWindow::rowPrefab);
    fields.Require("levelList", &ProfileWindow::levelList);
    fields.Add("profilePanel", &ProfileWindow::profilePanel);
    fields.Add("leaderboardButton", &ProfileWindow::leaderboardButton);
    fields.Add("bonusHeader", &ProfileWindow::bonusHeader);
    fields.Add("bonusFrame", &ProfileWindow::bonusFrame);
    fields.Add("bonusLevelRow", &ProfileWindow::bonusLevelRow);
}

SITEWORK_COMPONENT(ProfileWindow);

} // namespace sitework
