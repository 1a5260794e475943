// A category of missions in the career menu.
#include "screens/missions/mission_category_tile.h"

#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/sprite.h"
#include "engine_api/canvas/text.h"
#include "engine_api/canvas/widgets/slider.h"
#include "engine_api/objects/destroy_game_objects.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_manager.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_stage.h"
#include "screens/missions/mission_info_panel.h"
#include "screens/missions/mission_offers_window.h"
#include "texts/career_menu.h"
#include "ui/controls/animated_button.h"
#include "ui/controls/text_extensions.h"
#include "ui/widgets/list_row.h"
#include "ui/windows/menu_panel.h"
#include "ui/windows/ui_window.h"

#include <fmt/format.h>

#include <array>

namespace sitework {

namespace {
// Fills one category tile, which is in one of two states: what the category offers, or the running
// mission when it belongs to the category. SetData picks the state from the item's target window
// and the mission manager, and the two canvas groups are swapped to match. Both states load into
// the one inherited iconImage, so each lets the old icon go before pointing it at its own picture.
// OnClick looks at the target and the running mission again at the moment of the click.
void SetGroupShown(const Ref<CanvasGroup>& group, bool shown) {
    group->SetAlpha(shown ? 1.0f : 0.0f);
    // Alpha alone would leave the invisible group still taking clicks, so input is switched
    // together with it.
    group->SetInteractable(shown);
    group->SetBlocksRaycasts(shown);
}
} // namespace

// Goes by way of the list's filter, because filters and kinds are numbered differently: target 44
// gives filter 0 and then kind 1, target 45 gives filter 1 and then kind 0. Any other target
// becomes -1 in the first step and stays -1 in the second.
std::int32_t MissionCategoryTile::KindOfTarget(std::int32_t targetWindow) {
    return MissionOffersWindow::KindOfMode(FilterOfTarget(targetWindow));
}

std::int32_t MissionCategoryTile::FilterOfTarget(std::int32_t targetWindow) {
    switch (targetWindow) {
    case kJobsWindow: return MissionOffersWindow::kJobs;
    case kTrainingWindow: return MissionOffersWindow::kTraining;
    case kProjectsWindow: return MissionOffersWindow::kProjects;
    default: return -1;
    }
}

MissionCategoryTile::Availability
MissionCategoryTile::CountOffers(const std::vector<std::shared_ptr<MissionData>>& offers, std::int32_t kind) {
    Availability result;
    const GameState* profile = SaveSlotManager::TryGetCurrentGameState();
    // Without a current game state nothing counts as met, so any eligible offer is reported as
    // new.
    const PlayerStatistics* statistics = profile ? &profile->GetStatistics() : nullptr;
    for (const std::shared_ptr<MissionData>& offer : offers) {
        if (!offer || offer->missionKind != kind || offer->extraFlag1) {
            continue;
        }
        result.anyOffer = true;
        if (!statistics || !statistics->HasFlagName(offer->name)) {
            result.newOffer = true;
            // Both answers are true by now, so the remaining offers cannot change the result. An
            // offer already met only sets anyOffer, and the search goes on.
            break;
        }
    }
    return result;
}

bool MissionCategoryTile::Init(Ref<Trackable> owner) {
    // The click handler is added only when the base returns false; a true result is passed on and
    // leaves the button as it is.
    if (IconCell::Init(owner)) {
        return true;
    }
    button->GetClickEvent().Add({this, &MissionCategoryTile::OnClick});
    return false;
}

void MissionCategoryTile::SetData(const WindowTileData& data, Ref<Trackable> owner) {
    // The base gets the item first, since ShowAvailability and OnClick read it back through
    // GetItem() and not from this parameter.
    IconCell::SetData(data, owner);
    const std::int32_t target = data.targetWindow;
    if (!MissionManager::IsMissionRunning()) {
        ShowAvailability();
        return;
    }
    const Ref<Mission> mission = MissionManager::GetCurrentMission();
    const std::int32_t kind = KindOfTarget(target);
    if (kind >= 0) {
        if (mission && mission->GetData() && mission->GetData()->missionKind == kind) {
            button->SetEnabled(true, false);
            ShowMissionProgress(*mission);
        } else {
            ShowAvailability();
            // Must follow ShowAvailability, which enables the button whenever the category has
            // offers. With a job running, a training tile with offers would otherwise stay
            // clickable.
            button->SetEnabled(false, false);
        }
    } else if (target == 0) {
        // A tile that leads nowhere only has its button disabled here; its texts and picture are
        // not written in this branch.
        button->SetEnabled(false, false);
    }
}

void MissionCategoryTile::ShowAvailability() {
    // Has to happen before iconImage changes below, while it still names the image the old icon
    // was loaded for.
    if (IsIconLoaded()) {
        UnloadIcon();
    }
    iconImage = categoryPicture;
    if (GetItem().picturePath.empty()) {
        ResetIcon();
    } else {
        SetIconName(GetItem().picturePath);
    }
    SetGroupShown(availabilityGroup, true);
    SetGroupShown(progressGroup, false);
    TextExtensions::SetTextById(*titleText, GetItem().titleTextId);
    TextExtensions::SetTextById(*descriptionText, GetItem().descriptionTextId);
    const Ref<MissionManager> manager = MissionManager::Instance();
    // Without a manager both flags stay false, which hides the badge and disables the button.
    const Availability offers =
        manager ? CountOffers(manager->GetOffers(), KindOfTarget(GetItem().targetWindow)) : Availability{};
    if (unseenBadge) {
        unseenBadge->SetActive(offers.newOffer);
    }
    button->SetEnabled(offers.anyOffer, false);
}

// The mission must have data, as it is dereferenced unchecked below; SetData tests this before
// calling.
void MissionCategoryTile::ShowMissionProgress(Mission& mission) {
    SetGroupShown(availabilityGroup, false);
    SetGroupShown(progressGroup, true);
    if (IsIconLoaded()) {
        UnloadIcon();
    }
    iconImage = missionPicture;
    ResetIcon();
    if (unseenBadge) {
        unseenBadge->SetActive(false);
    }
    MissionData& data = *mission.GetData();
    missionTitleText->SetText(data.GetTitle());
    TextExtensions::SetTextForEnumName(*titleText, MissionInfoPanel::CategoryTextName(data.missionKind));
    if (data.hasImage && !data.imagePath.empty()) {
        SetIconName(data.imagePath);
        // The sprite is loaded and handed over within this call, whereas ShowAvailability only
        // sets the name.
        OnIconLoaded(Resources::Load<Sprite>(data.imagePath));
    }
    rewardText->SetText(ValueTextFormatter::FormatMoney(data.totalReward, MoneyColor::Green));
    stageCountText->SetText(Localization::GetText(text::kBriefingStages) + std::to_string(data.stages.size()));
    if (ratingSlider) {
        ratingSlider->SetValueWithoutNotify(static_cast<float>(data.rating));
    }
    // With no current stage, or one without data, both texts are emptied so that an earlier
    // stage's words don't remain on the tile.
    if (const Ref<MissionStage> stage = mission.GetCurrentStage(); stage && stage->data) {
        stageTitleText->SetText(stage->data->GetTitle());
        const std::string& description = stage->data->GetDescriptionName();
        stageDescriptionText->SetText(description.empty() ? std::string()
                                                          : LocalizationManager::GetTextByName(description));
    } else {
        stageTitleText->SetText("");
        stageDescriptionText->SetText("");
    }
    const float progress = mission.GetProgress();
    progressFill->SetFillAmount(progress);
    // Rounded to whole percent while the bar takes the exact value: 0.456 reads 46%, and 0.996
    // already reads 100% with the bar just short of full.
    percentText->SetText(fmt::format("{:.0f}{}", progress * 100.0f, kPercentSuffix));

    // The tile can be filled repeatedly, so the old rows and the old sum go first; otherwise rows
    // would double and the total would grow with each call.
    ClearStageRows();
    earnedTotal = 0;
    const std::string label = Localization::GetText(text::kCategoryStageLabel);
    std::int32_t index = 0;
    for (const Ref<MissionStage>& stage : mission.stages) {
        // Counted before the skip below, so a row keeps its stage's place in the mission: if the
        // second of three stages is idle, the rows are numbered 1 and 3.
        const std::int32_t number = ++index;
        if (!stage || stage->GetState() == MissionStageState::Idle) {
            continue;
        }
        const std::int32_t earned = stage->GetEarnedMoney();
        // The copy goes under the template's own parent, so the template's place in the scene
        // decides where the rows appear.
        const Ref<GameObject> made =
            Instantiate(Ref<GameObject>(&stageRowPrefab->GetGameObject()), stageRowPrefab->GetTransform().Parent());
        const Ref<ListRow> row = made->GetComponent<ListRow>();
        const std::array<std::string, 1> value{ValueTextFormatter::FormatMoney(earned)};
        row->SetTexts(fmt::format("{}{}{}", label, kStageSeparator, number), value);
        Color stripe = Color::White();
        // Uses the number of rows made so far, not the stage number, so stripes still alternate
        // when a stage is skipped: sizes 0, 1, 2 give alpha 0.1, 0, 0.1.
        stripe.a = stageRows.size() % 2 == 0 ? kStripeAlpha : 0.0f;
        row->SetColor(stripe);
        made->SetActive(true);
        stageRows.push_back(row);
        earnedTotal += earned;
    }
    earnedText->SetText(ValueTextFormatter::FormatMoney(earnedTotal, MoneyColor::Green));
}

// ShowMissionProgress counts on stageRows being empty afterwards, since it takes the stripe from
// the list's size.
void MissionCategoryTile::ClearStageRows() {
    DestroyGameObjects(stageRows);
}

void MissionCategoryTile::OnClick() {
    // The tile's owner is the window and the window's owner is the panel; if either link is
    // missing, the click does nothing.
    const Ref<UIWindow> window = Owner().As<UIWindow>();
    const Ref<MenuPanel> panel = window ? window->Owner() : Ref<MenuPanel>();
    if (!panel) {
        return;
    }
    const std::int32_t target = GetItem().targetWindow;
    if (KindOfTarget(target) < 0) {
        panel->ShowPage(target);
        return;
    }
    if (MissionManager::IsMissionRunning()) {
        panel->ShowPage(kRunningMissionWindow);
        return;
    }
    // The three categories share one list page, so the filter must be set before the page is
    // shown: the list reads its mode when it fills and opens. Target 45 sets filter 1, the
    // training.
    if (const Ref<MissionOffersWindow> list = panel->GetPage(kMissionListWindow).As<MissionOffersWindow>()) {
        list->SetCategoryFilter(FilterOfTarget(target));
    }
    panel->ShowPage(kMissionListWindow);
}

// The two fields registered with Add, the rating slider and the badge, are tested for null before
// use. The others are used untested, so they must stay required.
void MissionCategoryTile::DescribeFields(FieldTable<MissionCategoryTile>& fields) {
    fields.Inherit<IconCellBase>();
    fields.Require("titleText", &MissionCategoryTile::titleText);
    fields.Require("button", &MissionCategoryTile::button);
    fields.Require("descriptionText", &MissionCategoryTile::descriptionText);
    fields.Require("categoryPicture", &MissionCategoryTile::categoryPicture);
    fields.Require("availabilityGroup", &MissionCategoryTile::availabilityGroup);
    fields.Require("missionPicture", &MissionCategoryTile::missionPicture);
    fields.Require("missionTitleText", &MissionCategoryTile::missionTitleText);
    fields.Require("rewardText", &MissionCategoryTile::rewardText);
    fields.Require("stageCountText", &MissionCategoryTile::stageCountText);
    fields.Add("ratingSlider", &MissionCategoryTile::ratingSlider);
    fields.Require("progressFill", &MissionCategoryTile::progressFill);
    fields.Require("percentText", &MissionCategoryTile::percentText);
    fields.Require("stageTitleText", &MissionCategoryTile::stageTitleText);
    fields.Require("stageDescriptionText", &MissionCategoryTile::stageDescriptionText);
    fields.Require("stageRowPrefab", &MissionCategoryTile::stageRowPrefab);
    fields.Require("earnedText", &MissionCategoryTile::earnedText);
    fields.Require("progressGroup", &MissionCategoryTile::progressGroup);
    fields.Add("unseenBadge", &MissionCategoryTile::unseenBadge);
}

SITEWORK_COMPONENT(MissionCategoryTile);

} // namespace sitework
