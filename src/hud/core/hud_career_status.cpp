// The player's standing on the HUD: it fills the level badge (a number, or a star past the last level), swaps the
// mission button's icon as missions start and end, fills the mission's, the stage's and the finance period's bars,
// and opens the career pages from those buttons.
#include "hud/core/hud_career_status.h"

#include "career/profile/profile_events.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/image.h"
#include "engine_api/math/mathf.h"
#include "hud/core/hud_controller.h"
#include "hud/interface/ui_manager.h"
#include "missions/data/mission_manager.h"
#include "screens/career/career_window_id.h"
#include "texts/hud.h"
#include "ui/controls/animated_button.h"
#include "ui/controls/ui_text.h"
#include "ui/popups/popup_data.h"
#include "ui/popups/popup_manager.h"

#include <string>

namespace sitework {
namespace {

constexpr float kNoMissionToastSeconds = 2.0f;

} // namespace

void HudCareerStatus::OpenMap() {
    UIManager::SetMapMode(true, true, true, true);
}

void HudCareerStatus::OpenMenuPage() {
    UIManager::OpenPage(UIManager::kPageFlagsAll, ToWindowId(CareerWindowId::Home), 0);
}

void HudCareerStatus::OpenProfilePage() {
    // The mission is asked at the moment of the press, so the button opens the profile again once
    // the introduction is no longer active, with nothing to switch back on.
    if (MissionManager::IsIntroMissionActive()) {
        return;
    }
    UIManager::OpenPage(UIManager::kPageFlagsAll, ToWindowId(CareerWindowId::Profile), 0);
}

void HudCareerStatus::OpenMissionPage() {
    // The page follows the mission's state when the button is pressed, not the icon that
    // RefreshMissionButton last set.
    const CareerWindowId page =
        MissionManager::IsMissionRunning() ? CareerWindowId::RunningMission : CareerWindowId::Jobs;
    UIManager::OpenPage(UIManager::kPageFlagsAll, ToWindowId(page), 0);
}

// Each bar is optional on its own. The shares reach the images as given, without the clamping
// ShowPeriodFill does, so a caller has to keep them in range.
void HudCareerStatus::SetMissionProgress(float progress, float stageRatio) {
    if (hud.missionProgressBar) {
        hud.missionProgressBar->SetFillAmount(progress);
    }
    if (hud.stageProgressBar) {
        hud.stageProgressBar->SetFillAmount(stageRatio);
    }
}

void HudCareerStatus::RefreshMissionButton() {
    if (!hud.missionButton) {
        return;
    }
    if (MissionManager::IsMissionRunning()) {
        hud.missionButton->SetIcon(hud.missionRunningIcon);
        return;
    }
    hud.missionButton->SetIcon(hud.missionIdleIcon);
    // With no mission running the bars would keep the last mission's shares, so both are emptied.
    // The running branch above leaves them alone, as their values come through SetMissionProgress.
    SetMissionProgress(0, 0);
}

void HudCareerStatus::ShowMissionHints() {
    if (MissionManager::IsMissionRunning()) {
        MissionManager::ShowObjectiveHints();
    } else {
        PopupManager::ShowToastById(text::kHudNoMissionRunning, PopupData::kPlayNoticeId, true, kNoMissionToastSeconds,
                                    0.0f);
    }
}

void HudCareerStatus::ShowPeriodFill(float fill) {
    if (hud.periodBar) {
        // A share out of range still gives a valid bar: 1.2 fills it as 1, and -0.1 as 0.
        hud.periodBar->SetFillAmount(Mathf::Clamp01(fill));
    }
}

// A bonus bar drops the level number, since SetLevelBarFinal writes a fixed mark in its place.
void HudCareerStatus::ShowLevelBar(const LevelBar& bar) {
    if (bar.bonus) {
        SetLevelBarFinal(bar.progress);
    } else {
        SetLevelBar(bar.level, bar.progress);
    }
}

void HudCareerStatus::SetLevelBar(std::int32_t level, float fill) {
    if (!hud.levelButton) {
        return;
    }
    if (hud.levelFill) {
        // The colour here and the font size below are set on each call because SetLevelBarFinal
        // leaves its own behind: a profile with a numbered level, shown after one past the last
        // level, would otherwise keep the look of the final badge.
        hud.levelFill->SetColor(ValueTextFormatter::PaletteTint(HudController::kLevelColour));
        hud.levelFill->SetFillAmount(fill);
    }
    hud.levelButton->SetLabel(std::to_string(level));
    if (hud.levelButton->label) {
        hud.levelButton->label->SetFontSize(hud.levelFontSize);
    }
}

void HudCareerStatus::SetLevelBarFinal(float fill) {
    if (!hud.levelButton) {
        return;
    }
    if (hud.levelFill) {
        hud.levelFill->SetFillAmount(fill);
        hud.levelFill->SetColor(ValueTextFormatter::PaletteTint(HudController::kFinalLevelColour));
    }
    hud.levelButton->SetLabel(HudController::kFinalLevelMark);
    if (hud.levelButton->label) {
        hud.levelButton->label->SetFontSize(hud.finalLevelFontSize);
    }
}
} // namespace sitework
