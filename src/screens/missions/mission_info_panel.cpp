// The overview of a mission in its briefing: its category, its picture, what it pays, how many stages it has, its
// rating and the machine types it needs.
#include "screens/missions/mission_info_panel.h"

#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/graphic.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/sprite.h"
#include "engine_api/canvas/text.h"
#include "engine_api/canvas/widgets/slider.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "machines/core/machine_record.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/data/mission_data.h"
#include "screens/missions/mission_category.h"
#include "texts/career_menu.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/controls/text_extensions.h"

namespace sitework {

// Writes a mission's facts into the briefing's texts and looks after its picture. SetMission fills
// everything in one pass, using the two static helpers for the category name and the machine list;
// the category tile uses the first of them too. ShowPicture and HidePicture swap two palette
// colours between picture and frame and record the state in pictureShown, which Clear reads to
// decide whether there is anything to release.
std::string MissionInfoPanel::CategoryTextName(std::int32_t missionKind) {
    // Kind 0 gives "MissionKindTraining". The enumerator names are thus part of the text names,
    // and renaming one would miss its text.
    return std::string(kCategoryTextPrefix) + std::string(EnumName(static_cast<MissionCategory>(missionKind)));
}

std::string MissionInfoPanel::MachineListText(const std::vector<std::int32_t>& machineTypes) {
    const Ref<FleetManager> fleet = FleetManager::Instance();
    std::string text;
    for (const std::int32_t type : machineTypes) {
        // A type without a record, or any type while there is no fleet manager, is listed by its
        // number, so the mission's need is not silently dropped.
        const Ref<MachineRecord> record = fleet ? fleet->GetMachineRecord(type) : Ref<MachineRecord>();
        if (!text.empty()) {
            text += kMachineSeparator;
        }
        text += record ? LocalizationManager::GetTextByName(record->modelName) : std::to_string(type);
    }
    // The heading is added only to a list with something in it, so a mission without requirements
    // shows no lone heading.
    return text.empty() ? text : Localization::GetText(text::kBriefingMachines) + text;
}

void MissionInfoPanel::Initialize() {
    if (stateAnimator) {
        stateAnimator->Initialize();
    }
}

void MissionInfoPanel::SetMission(MissionData& mission) {
    TextExtensions::SetTextForEnumName(*categoryText, CategoryTextName(mission.missionKind));
    if (mission.hasImage && !mission.imagePath.empty()) {
        ShowPicture(Resources::Load<Sprite>(mission.imagePath));
    }
    rewardText->SetText(ValueTextFormatter::FormatMoney(mission.totalReward, MoneyColor::Green));
    stageCountText->SetText(Localization::GetText(text::kBriefingStages) + std::to_string(mission.stages.size()));
    if (ratingSlider) {
        ratingSlider->SetValueWithoutNotify(static_cast<float>(mission.rating));
    }
    // The requirements are asked for only when there is a text to show them.
    if (machineTypeText) {
        machineTypeText->SetText(MachineListText(mission.GetRequiredMachineTypes()));
    }
}

void MissionInfoPanel::ShowPicture(std::shared_ptr<Sprite> sprite) {
    picture->SetSprite(std::move(sprite));
    picture->SetColor(ValueTextFormatter::PaletteTint(kShownColour));
    if (pictureFrame) {
        pictureFrame->SetColor(ValueTextFormatter::PaletteTint(kClearColour));
    }
    pictureShown = true;
}

void MissionInfoPanel::HidePicture() {
    if (pictureFrame) {
        pictureFrame->SetColor(ValueTextFormatter::PaletteTint(kShownColour));
    }
    picture->SetColor(ValueTextFormatter::PaletteTint(kClearColour));
    // The local pointer keeps the sprite while the image lets go of it, so the image no longer
    // refers to the asset when it is unloaded.
    if (std::shared_ptr<Sprite> sprite = picture->GetSprite()) {
        picture->SetSprite(nullptr);
        Resources::UnloadAsset(std::move(sprite));
    }
    pictureShown = false;
}

void MissionInfoPanel::Clear() {
    // HidePicture resets the flag, so a second call in a row does nothing.
    if (pictureShown) {
        HidePicture();
    }
}

void MissionInfoPanel::SetShown(bool shown) {
    // The object is activated before the animator is given its state, and deactivated only after
    // it, so the animator is set while the object is active both ways.
    if (shown) {
        GetGameObject().SetActive(true);
    }
    if (stateAnimator) {
        stateAnimator->SetState(shown ? UIState::Normal : UIState::Hidden, !shown);
    }
    if (!shown) {
        GetGameObject().SetActive(false);
    }
}

// The four fields registered with Add are tested for null wherever they are used; the required
// ones are not.
void MissionInfoPanel::DescribeFields(FieldTable<MissionInfoPanel>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("categoryText", &MissionInfoPanel::categoryText);
    fields.Require("picture", &MissionInfoPanel::picture);
    fields.Add("pictureFrame", &MissionInfoPanel::pictureFrame);
    fields.Require("rewardText", &MissionInfoPanel::rewardText);
    fields.Require("stageCountText", &MissionInfoPanel::stageCountText);
    fields.Add("ratingSlider", &MissionInfoPanel::ratingSlider);
    fields.Add("machineTypeText", &MissionInfoPanel::machineTypeText);
    fields.Add("stateAnimator", &MissionInfoPanel::stateAnimator);
}

SITEWORK_COMPONENT(MissionInfoPanel);

} // namespace sitework
