// The career menu's window of the achievements: a row for every tier reached so far of every achievement, how many
// tiers of all are done, and a button to the game service's own achievement screen.
#include "screens/career/achievements_window.h"

#include "career/achievements/achievement.h"
#include "career/achievements/achievement_manager.h"
#include "data/config/app_config.h"
#include "data/localization/localization.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "screens/career/achievement_row.h"
#include "services/game_services/game_services_manager.h"
#include "texts/career.h"
#include "texts/menus.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/popup_manager.h"
#include "ui/widgets/scroll_list_view.h"
#include "ui/windows/window_picture.h"

#include <algorithm>

namespace sitework {

namespace {
// Lists the achievements tier by tier and recycles the row objects between openings. Populate
// takes a row from TakeRow for each tier, fills it, shows it and records it in activeRows;
// ClearContent hides those rows and moves them to pooledRows, where the next TakeRow finds them.
// Populate only appends, so ClearContent has to run between two fills or the tiers would be listed
// twice. The service button works apart from this through a static handler that needs no window.
constexpr float kSignInFailedSeconds = 2.0f;
}

// Passes itself to SignIn as the follow-up, so that one press both signs in and, on the second
// run, takes the branch above that shows the achievements. A failed sign-in ends in a toast
// instead.
void AchievementsWindow::OnServicesButton() {
    if (GameServicesManager::IsSignedIn()) {
        GameServicesManager::ShowAchievements();
        return;
    }
    GameServicesManager::SignIn(&AchievementsWindow::OnServicesButton, [] {
        PopupManager::ShowToastById(text::kSignInFailed, 0, true, kSignInFailedSeconds, 0.0f);
    });
}

void AchievementsWindow::Initialize() {
    rowList->Initialize();
    if (servicesButton) {
        servicesButton->GetClickEvent().Add(&AchievementsWindow::OnServicesButton);
    }
}

// Takes from the back of the pool. A pooled reference that has become empty is dropped and a new
// row is made in its place. A reused row is still hidden and holds its former name and data, so
// the caller must set all of these.
Ref<AchievementRow> AchievementsWindow::TakeRow() {
    if (!pooledRows.empty()) {
        const Ref<AchievementRow> row = pooledRows.back();
        pooledRows.pop_back();
        if (row) {
            return row;
        }
    }
    const Ref<GameObject> made =
        Instantiate(Ref<GameObject>(&rowPrefab->GetGameObject()), rowPrefab->GetTransform().Parent());
    return made->GetComponent<AchievementRow>();
}

void AchievementsWindow::Populate() {
    if (servicesButton && AppConfig::IsTestBuild()) {
        servicesButton->SetEnabled(false);
    }
    AchievementManager& manager = AchievementManager::Get();
    for (const Achievement& achievement : manager.GetAchievements()) {
        // Limits the rows to tiers that exist: with 3 tiers, a current tier of 2 gives rows 1 and
        // 2, and a current tier of 4 gives rows 1 to 3. A tier of 0 gives no row.
        const std::int32_t shown = std::min(achievement.GetTierCount(), achievement.GetTier());
        for (std::int32_t tier = 1; tier <= shown; ++tier) {
            const Ref<AchievementRow> row = TakeRow();
            row->GetGameObject().SetName("Achievement " +
                                         std::to_string(static_cast<std::int32_t>(achievement.GetId())) + " " +
                                         std::to_string(tier));
            row->SetData(achievement, tier);
            row->SetVisible(true);
            rowList->AddItem(row->GetGameObject().GetComponent<RectTransform>(), true);
            activeRows.push_back(row);
        }
    }
    // Counts tiers, not achievements: 12 done of 40 reads as the caption followed by ": 12 / 40".
    progressLabel->SetText(Localization::GetText(text::kAchievementsProgressCaption) + ": " +
                           std::to_string(manager.CountCompletedTiers()) + std::string(kProgressSeparator) +
                           std::to_string(manager.CountTiers()));
    if (picture) {
        picture->Load();
    }
    if (servicesButton) {
        servicesButton->SetLabel(Localization::GetText(text::kAchievementsServices));
    }
}

void AchievementsWindow::ClearContent() {
    // From the last row back, so that the pool hands the first row out first: the list shows its rows in the order of
    // their objects, and the next opening lists the achievements in the same order again.
    while (!activeRows.empty()) {
        const Ref<AchievementRow> row = activeRows.back();
        activeRows.pop_back();
        if (row) {
            row->SetVisible(false);
            pooledRows.push_back(row);
        }
    }
    // The rows just pooled must outlive this call, because TakeRow hands the same objects out
    // again.
    rowList->Clear(false);
    if (picture) {
        picture->Unload();
    }
}

void AchievementsWindow::DescribeFields(FieldTable<AchievementsWindow>& fields) {
    fields.Inherit<UIWindow>();
    fields.Require("rowPrefab", &AchievementsWindow::rowPrefab);
    fields.Require("rowList", &AchievementsWindow::rowList);
    fields.Add("servicesButton", &AchievementsWindow::servicesButton);
    fields.Require("progressLabel", &AchievementsWindow::progressLabel);
    fields.Add("picture", &AchievementsWindow::picture);
}

SITEWORK_COMPONENT(AchievementsWindow);

} // namespace sitework
