// The window of the mission at hand: its overview or the cargo it needs, how each stage stands with what it has earned
// and each task's progress, and the button that gives the job up after a question.
#include "screens/missions/running_mission_window.h"

#include "career/perks/perk_modifiers.h"
#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "engine_api/objects/game_object.h"
#include "hud/map/map_panel.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_manager.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_stage.h"
#include "missions/runtime/mission_stage_state.h"
#include "screens/missions/mission_stages_window_fields.h"
#include "texts/career_menu.h"
#include "texts/common.h"
#include "ui/controls/animated_button.h"
#include "ui/controls/text_extensions.h"
#include "ui/popups/popup_manager.h"

#include <fmt/format.h>

#include <array>

namespace sitework {

// Fills the window from the current mission and handles its two buttons. Initialize wires the
// travel button, and Populate sets both buttons, the labels and one row for each stage that has
// data. A reload clears the rows, waits and runs Populate again. The action button leads through
// ConfirmAbort to AbortMission, which runs only on a yes. AbortMission and TravelToMission both
// fetch the mission before they send the close to the owner, and act on it afterwards.
void RunningMissionWindow::Initialize() {
    MissionStagesWindow::Initialize();
    if (travelButton) {
        travelButton->GetClickEvent().Add({this, &RunningMissionWindow::TravelToMission});
    }
}

void RunningMissionWindow::Populate() {
    const Ref<Mission> mission = MissionManager::GetCurrentMission();
    // Both buttons are set before the early return below, so they also come out right when no
    // mission is running.
    actionButton->SetEnabled(MissionManager::IsMissionRunning(), false);
    if (travelButton) {
        travelButton->GetGameObject().SetActive(MissionManager::IsMissionRunning() &&
                                                PerkModifiers::Get().GetCareerButtonFlagB());
    }
    if (!MissionManager::IsMissionRunning() || !mission || !mission->GetData()) {
        return;
    }
    MissionData& data = *mission->GetData();
    ShowMission(data);
    if (subtitleLabel) {
        if (data.extraText1.empty()) {
            // Cleared explicitly, as the label would otherwise keep the text of an earlier fill.
            subtitleLabel->SetText("");
        } else {
            // extraText1 is the name of a text, not the text itself, so it is looked up before it
            // goes between the opening and the closing.
            const std::array<std::string, 3> parts{Localization::GetText(text::kSubtitleOpening),
                                                   LocalizationManager::GetTextByName(data.extraText1),
                                                   Localization::GetText(text::kSubtitleClosing)};
            TextExtensions::SetTextFromList(*subtitleLabel, parts);
        }
    }
    if (headerLabel) {
        TextExtensions::SetTextById(*headerLabel, text::kBriefingHeader);
    }
    std::int32_t index = 0;
    for (const Ref<MissionStage>& stage : mission->stages) {
        if (stage && stage->data) {
            MissionStageRow& row = TakeRow();
            // Named by its number, so that a stage can be found by what the player reads.
            row.GetGameObject().SetName(fmt::format("Stage {}", index + 1));
            row.ShowStage(*stage, index);
            row.SetVisible(true);
            // The stage at work opens unfolded, its tasks' progress in view.
            if (stage->GetState() == MissionStageState::Running) {
                row.Expand();
            }
        }
        // Skipped stages count too, so a number always matches the stage's place in the mission:
        // if the second of three has no data, the rows read Stage 1 and Stage 3.
        ++index;
    }
}

Routine RunningMissionWindow::ReloadRoutine() {
    ClearContent();
    co_await NextFrame();
    co_await NextFrame();
    Populate();
}

void RunningMissionWindow::ConfirmAbort() {
    // The empty delegate belongs to the no answer, which leaves the mission as it is.
    PopupManager::ShowConfirm(Localization::GetText(text::kRunningAbortTitle),
                              Localization::GetText(text::kRunningAbortText),
                              {this, &RunningMissionWindow::AbortMission}, {}, Localization::GetText(text::kYes),
                              Localization::GetText(text::kNo));
}

void RunningMissionWindow::AbortMission() {
    const Ref<Mission> mission = MissionManager::GetCurrentMission();
    // The menu closes first; the mission then ends behind the loading screen.
    SendToOwner(kCloseToHud);
    // Checked again here, since the mission may have ended while the question stood open.
    if (MissionManager::IsMissionRunning() && mission) {
        mission->AbortBehindLoadingScreen(false, {});
    }
}

void RunningMissionWindow::TravelToMission() {
    const Ref<Mission> mission = MissionManager::GetCurrentMission();
    if (!MissionManager::IsMissionRunning() || !mission) {
        return;
    }
    // The location is read before the menu closes, so the journey no longer needs the mission
    // itself.
    const Ref<Location> area = mission->GetArea();
    SendToOwner(kCloseToHud);
    MapPanel::TeleportToLocation(area);
}

void RunningMissionWindow::DescribeFields(FieldTable<RunningMissionWindow>& fields) {
    DescribeStagesFields(fields);
    fields.Add("subtitleLabel", &RunningMissionWindow::subtitleLabel);
    fields.Add("travelButton", &RunningMissionWindow::travelButton);
}

SITEWORK_COMPONENT(RunningMissionWindow);

} // namespace sitework
