// The briefing of an offered mission: its overview or the cargo it needs, its stages with their tasks and pay, and the
// button that takes the job on after a question.
#include "screens/missions/mission_briefing_window.h"

#include "data/localization/localization.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_manager.h"
#include "screens/missions/mission_category.h"
#include "screens/missions/mission_stages_window_fields.h"
#include "texts/career_menu.h"
#include "texts/common.h"
#include "texts/fleet.h"
#include "ui/controls/text_extensions.h"
#include "ui/popups/popup_manager.h"

namespace sitework {

void MissionBriefingWindow::SetMission(std::shared_ptr<MissionData> value) {
    mission = std::move(value);
    if (IsOpen()) {
        // The rows of the mission shown so far go back first, or the new stages would follow the old ones.
        ClearContent();
        Refill();
    }
}

void MissionBriefingWindow::Populate() {
    actionButton->SetEnabled(!MissionManager::IsMissionRunning(), false);
    Refill();
    if (headerLabel) {
        TextExtensions::SetTextById(*headerLabel, text::kBriefingHeader);
    }
}

void MissionBriefingWindow::Refill() {
    if (!mission) {
        return;
    }
    ShowMission(*mission);
    std::int32_t index = 0;
    for (const MissionStageData& stage : mission->stages) {
        MissionStageRow& row = TakeRow();
        row.ShowStageData(stage, index++);
        row.SetVisible(true);
    }
}

void MissionBriefingWindow::ConfirmStart() {
    if (!mission) {
        return;
    }
    const TextId title = mission->missionKind == static_cast<std::int32_t>(MissionCategory::Training)
                             ? text::kFleetMissionTitle
                             : text::kBriefingStartTitle;
    PopupManager::ShowConfirm(Localization::GetText(title), mission->BuildInfoText(),
                              {this, &MissionBriefingWindow::StartMission}, {}, Localization::GetText(text::kYes),
                              Localization::GetText(text::kNo));
}

void MissionBriefingWindow::StartMission() {
    if (mission && MissionManager::TryStartMission(mission->name, std::nullopt, {})) {
        SendToOwner(kCloseToHud);
    }
}

void MissionBriefingWindow::DescribeFields(FieldTable<MissionBriefingWindow>& fields) {
    DescribeStagesFields(fields);
}

SITEWORK_COMPONENT(MissionBriefingWindow);

} // namespace sitework
