// One offered mission in the mission list: its picture and title, what it pays, its stages and rating, and whether the
// company can take it now.
#include "screens/missions/mission_tile.h"

#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/graphic.h"
#include "engine_api/canvas/text.h"
#include "engine_api/canvas/widgets/slider.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "hud/interface/ui_manager.h"
#include "missions/data/mission_availability.h"
#include "missions/data/mission_data.h"
#include "screens/missions/mission_category.h"
#include "screens/missions/mission_info_panel.h"
#include "texts/career_menu.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/popup_manager.h"
#include "ui/windows/ui_window.h"

#include <algorithm>

namespace sitework {

// A true result from the base ends the call before the listener is added; only the false path
// connects the button, and the same result is passed on to the caller.
bool MissionTile::Init(Ref<Trackable> owner) {
    if (IconCell::Init(owner)) {
        return true;
    }
    button->GetClickEvent().Add({this, &MissionTile::OnClick});
    return false;
}

// Runs again whenever the cell is reused for another mission, so each optional part is set for
// both outcomes and nothing of the previous mission remains. The entry must hold a mission, as it
// is dereferenced without a test.
void MissionTile::SetData(const MissionEntry& entry, Ref<Trackable> owner) {
    IconCell::SetData(entry, owner);
    if (frameGraphic) {
        frameGraphic->SetColor(ValueTextFormatter::PaletteTint(kFrameColour));
    }
    MissionData& mission = *entry.mission;
    // Named after the mission it shows, so that each offer can be found among the reused cells.
    GetGameObject().SetName(mission.name);
    // Without the reset in the other branch a reused cell would keep the picture of the mission it
    // showed before.
    if (mission.hasImage && !mission.imagePath.empty()) {
        SetIconName(mission.imagePath);
    } else {
        ResetIcon();
    }
    titleText->SetText(mission.GetTitle());
    rewardText->SetText(ValueTextFormatter::FormatMoney(mission.totalReward, MoneyColor::Green));
    stageCountText->SetText(Localization::GetText(text::kBriefingStages) + std::to_string(mission.stages.size()));
    if (ratingSlider) {
        ratingSlider->SetValueWithoutNotify(static_cast<float>(mission.rating));
    }
    if (machineText) {
        machineText->SetText(MissionInfoPanel::MachineListText(mission.GetRequiredMachineTypes()));
    }
    // Hidden first for every mission; the end of the method raises it again only for a completed
    // project.
    if (unlockedMarker) {
        unlockedMarker->SetAlpha(0.0f);
    }
    // Kept in the tile, so OnClick acts on what the tile shows and not on a fresh check. The
    // answer is as old as the last fill.
    startable = mission.BuildRequirementText(false, true).first;
    PlayerStatistics& statistics = SaveSlotManager::GetCurrentGameState().GetStatistics();
    // Read before the flag is added, or the mission would count as seen on its very first fill.
    // First fill: seen is false and a startable mission gets the badge. Second fill: seen is true
    // and the badge goes.
    const bool seen = statistics.HasFlagName(mission.name);
    if (!seen) {
        // Met now: the badge shows on this fill only.
        statistics.AddFlagName(mission.name);
    }
    if (unseenBadge) {
        unseenBadge->GetGameObject().SetActive(startable && !seen);
    }
    contentGroup->SetAlpha(startable ? 1.0f : kLockedAlpha);
    if (lockObject) {
        lockObject->SetActive(!startable);
    }
    // The cheap tests come first, so the list of completed missions is fetched and searched only
    // for a startable project in a tile that has the marker.
    if (startable && mission.missionKind == static_cast<std::int32_t>(MissionCategory::Project) && unlockedMarker) {
        const std::vector<std::string> done = SaveSlotManager::GetCurrentGameState().GetCompletedMissions();
        if (std::ranges::find(done, mission.name) != done.end()) {
            unlockedMarker->SetAlpha(1.0f);
        }
    }
}

void MissionTile::OnClick() {
    const std::shared_ptr<MissionData>& mission = GetItem().mission;
    if (!mission) {
        return;
    }
    // An open mission leads to its page and ends here; everything below explains a locked one.
    if (startable) {
        if (const Ref<UIManager> interface = UIManager::Instance()) {
            interface->OpenPageFor(*mission);
        }
        return;
    }
    // Only training and project missions have a text for being locked. A tap on a locked mission
    // of another kind does nothing.
    TextId format = TextId::None;
    if (mission->missionKind == static_cast<std::int32_t>(MissionCategory::Training)) {
        format = text::kMissionLockedTraining;
    } else if (mission->missionKind == static_cast<std::int32_t>(MissionCategory::Project)) {
        format = text::kMissionLockedProject;
    } else {
        return;
    }
    // With nothing of the fleet missing the text would tell of none, and no message comes.
    const std::int32_t missing = mission->GetAvailability().MachinesStillNeeded();
    if (missing == 0) {
        return;
    }
    // Taken now and captured, so the callback need not ask the tile for its owner later, when the
    // cell may already serve another mission. Answering the message reloads the window if it still
    // exists.
    const Ref<UIWindow> window = Owner().As<UIWindow>();
    PopupManager::ShowMessage(Localization::GetText(text::kMissionLockedTitle), Localization::Format(format, missing),
                              {this, [window] {
                                   if (window) {
                                       window->Reload(true);
                                   }
                               }});
}

// Each field entered with Add is tested for null in SetData, so a tile layout may leave it out;
// those entered with Require are used directly.
void MissionTile::DescribeFields(FieldTable<MissionTile>& fields) {
    fields.Inherit<IconCellBase>();
    fields.Require("titleText", &MissionTile::titleText);
    fields.Require("button", &MissionTile::button);
    fields.Require("rewardText", &MissionTile::rewardText);
    fields.Require("stageCountText", &MissionTile::stageCountText);
    fields.Add("ratingSlider", &MissionTile::ratingSlider);
    fields.Add("machineText", &MissionTile::machineText);
    fields.Add("unseenBadge", &MissionTile::unseenBadge);
    fields.Add("unlockedMarker", &MissionTile::unlockedMarker);
    fields.Add("frameGraphic", &MissionTile::frameGraphic);
    fields.Add("lockObject", &MissionTile::lockObject);
    fields.Require("contentGroup", &MissionTile::contentGroup);
}

SITEWORK_COMPONENT(MissionTile);

} // namespace sitework
