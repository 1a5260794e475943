// One stage of a mission in the briefing and in the window of the running mission: its number and title, what it pays,
// its description, and below the chevron one row for each of its tasks.
#include "screens/missions/mission_stage_row.h"

#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/text.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/destroy_game_objects.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "missions/data/mission_manager.h"
#include "missions/data/mission_objective_data.h"
#include "missions/data/mission_stage_data.h"
#include "missions/objectives/mission_objective.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_stage.h"
#include "screens/missions/objective_row_view.h"
#include "texts/career_menu.h"
#include "ui/canvas/interface_root.h"
#include "ui/controls/animated_button.h"
#include "ui/controls/animated_toggle.h"
#include "ui/controls/button_event_flags.h"
#include "ui/icons/icon_id.h"
#include "ui/popups/popup_manager.h"
#include "ui/windows/ui_window.h"

#include <fmt/format.h>

namespace sitework {

namespace {
/// The last index whose number gets the padding.
constexpr std::int32_t kLastPaddedIndex = 8;

// Accepts an unset button and then does nothing, so the callers can pass the optional actionA and
// actionB without testing them first.
void SetShown(const Ref<AnimatedButton>& button, bool shown) {
    if (button) {
        button->GetGameObject().SetActive(shown);
    }
}
} // namespace

// Can run more than once: the base Init runs on each call, but the initialized flag keeps the part
// below to the first. Without it a second call would add the same listeners again, and one press
// would open the confirmation twice.
void MissionStageRow::Init() {
    ManagedBehaviour::Init();
    if (initialized) {
        return;
    }
    initialized = true;
    if (!owner) {
        owner = GetComponentInParent<UIWindow>(true);
    }
    expandToggle->EnableEvents(kButtonClick);
    expandToggle->GetValueChangedEvent().Add({this, &MissionStageRow::SetDetailsVisible});
    // The buttons are used unchecked here, so a row with showActions set needs both actionA and
    // actionB assigned. The flag has to be set before the first Init, since later calls return
    // above.
    if (showActions) {
        actionA->GetClickEvent().Add({this, &MissionStageRow::OnStageActionA});
        actionB->GetClickEvent().Add({this, &MissionStageRow::OnStageActionB});
    }
}

// MissionStagesWindow calls this with false on each active row before it returns them to its pool.
// The toggle goes off in both directions, so a row also starts folded when it is shown again.
void MissionStageRow::SetVisible(bool visible) {
    if (expandToggle->IsOn()) {
        expandToggle->SetIsOn(false);
    }
    GetGameObject().SetActive(visible);
    if (!visible) {
        ClearObjectiveRows();
    }
}

void MissionStageRow::SetDetailsVisible(bool visible) {
    details->SetActive(visible);
}

void MissionStageRow::Expand() {
    if (!expandToggle->IsOn()) {
        expandToggle->SetIsOn(true);
    }
    // Called directly as well, so that the details open even if the toggle was already on and its
    // value did not change.
    SetDetailsVisible(true);
}

// The index counts from 0 and the shown number from 1, which is why the padding ends at index 8.
// Index 8 with "Dig" gives the padding and "9. Dig"; index 9 gives "10. Dig" without padding.
// U+2007 is a space as wide as a digit, so the two line up.
std::string MissionStageRow::BuildTitle(std::int32_t index, std::string_view stageTitle) {
    const std::string_view padding = index <= kLastPaddedIndex ? kNumberPadding : std::string_view{};
    return fmt::format("{}{}{}{}", padding, index + 1, kNumberSeparator, stageTitle);
}

void MissionStageRow::SetTitleColor(Color color) {
    title->SetColor(color);
    if (number) {
        number->SetColor(color);
    }
}

std::string MissionStageRow::BuildNumber(std::int32_t index) {
    return fmt::format("{}.", index + 1);
}

// Shared start of ShowStageData and ShowStage. It writes the full payment of the stage, which
// ShowStage may overwrite afterwards for a failed or partly completed stage, so it has to run
// before the state is handled.
void MissionStageRow::ShowHeader(const MissionStageData& data, std::int32_t index) {
    if (number) {
        number->SetText(BuildNumber(index));
        title->SetText(data.GetTitle());
    } else {
        title->SetText(BuildTitle(index, data.GetTitle()));
    }
    payment->SetText(ValueTextFormatter::FormatMoney(data.GetTotalPayment()));
    // A stage without a description name skips the lookup. The row below is hidden by the
    // resulting text, so a name that yields an empty text hides it too.
    const std::string text = data.GetDescriptionName().empty()
                                 ? std::string()
                                 : LocalizationManager::GetTextByName(data.GetDescriptionName());
    description->SetText(text);
    descriptionRow->SetActive(!text.empty());
}

// Clones the template beside itself, under the same parent, and records the clone in objectiveRows
// so that ClearObjectiveRows can destroy it. The returned reference is to the component and not to
// the vector's slot, so it stays usable when further rows are added. Callers fill the clone first
// and switch it on last.
ObjectiveRowView& MissionStageRow::AddObjectiveRow() {
    const Ref<GameObject> made =
        Instantiate(Ref<GameObject>(&objectiveRowPrefab->GetGameObject()), objectiveRowPrefab->GetTransform().Parent());
    const Ref<ObjectiveRowView> row = made->GetComponent<ObjectiveRowView>();
    objectiveRows.push_back(row);
    return *row;
}

// Task rows are appended, never replaced: a row that is filled a second time needs
// ClearObjectiveRows or SetVisible(false) before it, or the old tasks stay above the new ones. The
// same holds for ShowStage.
void MissionStageRow::ShowStageData(const MissionStageData& data, std::int32_t index) {
    ShowHeader(data, index);
    SetShown(actionA, showActions);
    SetShown(actionB, showActions);
    if (statusIcon) {
        statusIcon->GetTransform().Parent()->GetGameObject().SetActive(false);
    }
    // Colour and opacity are set outright, so nothing stays from an earlier showing as a running
    // or idle stage.
    SetTitleColor(ValueTextFormatter::White.ToColor());
    canvasGroup->SetAlpha(1.0f);
    // The data is the stage's own definition record, which the listed cache belongs to.
    for (const auto& objective : const_cast<MissionStageData&>(data).GetListedObjectives()) {
        ObjectiveRowView& row = AddObjectiveRow();
        row.SetProgressVisible(false);
        row.SetTitle(objective->GetTitle());
        row.SetMoney(objective->GetPayment());
        row.SetButtonVisible(false);
        row.GetGameObject().SetActive(true);
    }
}

void MissionStageRow::ShowStage(MissionStage& stage, std::int32_t index) {
    const MissionStageData& data = *stage.data;
    ShowHeader(data, index);
    // Stays null when the row has no status icon; both branches below test it before use.
    GameObject* statusHolder = statusIcon ? &statusIcon->GetTransform().Parent()->GetGameObject() : nullptr;
    const MissionStageState state = stage.GetState();
    if (state == MissionStageState::Running) {
        canvasGroup->SetAlpha(1.0f);
        SetTitleColor(ValueTextFormatter::Amber.ToColor());
        SetShown(actionA, true);
        SetShown(actionB, true);
        if (actionB) {
            actionB->SetEnabled(true, false);
        }
        if (statusHolder) {
            statusHolder->SetActive(false);
        }
    } else {
        canvasGroup->SetAlpha(kIdleAlpha);
        SetTitleColor(ValueTextFormatter::White.ToColor());
        SetShown(actionA, false);
        SetShown(actionB, false);
        // None stands for a state without an icon of its own and later hides the icon's parent. A
        // completed stage keeps the full payment from ShowHeader, a failed one shows zero, and a
        // partly completed one shows the completed icon with the money actually earned.
        IconId icon = IconId::None;
        switch (state) {
        case MissionStageState::Completed: icon = IconId::Completed; break;
        case MissionStageState::Failed:
            icon = IconId::Failed;
            payment->SetText(ValueTextFormatter::FormatMoney(0));
            break;
        case MissionStageState::PartlyCompleted:
            if (actionB) {
                actionB->SetEnabled(true, false);
            }
            icon = IconId::Completed;
            payment->SetText(ValueTextFormatter::FormatMoney(stage.GetEarnedMoney()));
            break;
        default: break;
        }
        if (statusHolder) {
            statusHolder->SetActive(icon != IconId::None);
            if (icon != IconId::None) {
                statusIcon->SetSprite(InterfaceRoot::GetSprite(icon));
            }
        }
    }
    // The introductory mission runs every stage to its end.
    const bool fixedMission = MissionManager::IsIntroMissionActive();
    // Has to come after the state was handled, because the branch for a running stage has just
    // shown and enabled actionB.
    if (fixedMission && actionB) {
        SetShown(actionB, false);
        actionB->SetEnabled(false, false);
    }
    for (const Ref<MissionObjective>& objective : stage.GetListedObjectives()) {
        if (!objective) {
            continue;
        }
        ObjectiveRowView& row = AddObjectiveRow();
        row.SetProgressVisible(true);
        row.SetTitle(objective->GetTitle());
        // An objective without a data record counts as paying 0.
        const std::int32_t total = objective->data ? objective->data->GetPayment() : 0;
        const float completion = objective->GetCompletion();
        // Completion is a fraction, with 1 for the whole task. At 0.25 of a task paying 2000 the
        // row gets 500 and 2000 and shows both; at 0 the earned part is 0 and SetMoneyRange shows
        // the total alone.
        row.SetMoneyRange(Mathf::RoundToInt(completion * static_cast<float>(total)), total);
        row.SetProgress(completion);
        // The lambda copies the Ref, so each button keeps the objective of its own row after the
        // loop has moved on.
        row.detailsButton->GetClickEvent().Add({this, [this, objective] { OnObjectiveAction(objective); }});
        row.SetState(static_cast<std::int32_t>(objective->GetState()),
                     static_cast<std::int32_t>(objective->GetResult()));
        // Follows SetState on purpose: that call shows and enables the button of an active
        // objective, and would undo this if it ran later.
        if (fixedMission) {
            row.SetButtonVisible(false);
            row.detailsButton->SetEnabled(false, false);
        }
        row.GetGameObject().SetActive(true);
    }
}

void MissionStageRow::ClearObjectiveRows() {
    DestroyGameObjects(objectiveRows);
}

// Asks the window to close to the HUD. Without an owner nothing closes, but the confirmed action
// that follows the call still runs.
void MissionStageRow::SendToOwner() {
    if (owner) {
        owner->SendToOwner(UIWindow::kCloseToHud);
    }
}

// Nothing happens until the player confirms. The mission is fetched again inside the callback
// instead of being captured here, since the one that runs now may be over by the time the popup is
// answered.
void MissionStageRow::OnStageActionA() {
    if (!MissionManager::IsMissionRunning()) {
        return;
    }
    PopupManager::ShowConfirmById(text::kStageRestartTitle, text::kStageRestartText,
                                  {this, [this] {
                                       // The window is told to close before the stage restarts, so
                                       // the request goes out while the stage it shows is still
                                       // the old one.
                                       SendToOwner();
                                       if (const Ref<Mission> mission = MissionManager::GetCurrentMission()) {
                                           mission->RestartCurrentStage();
                                       }
                                   }});
}

// Same course as OnStageActionA, with its own texts and EndCurrentStage at the end; here too a
// mission that is gone when the player confirms leaves only the closing of the window.
void MissionStageRow::OnStageActionB() {
    if (!MissionManager::IsMissionRunning()) {
        return;
    }
    PopupManager::ShowConfirmById(text::kStageCloseTitle, text::kStageCloseText,
                                  {this, [this] {
                                       SendToOwner();
                                       if (const Ref<Mission> mission = MissionManager::GetCurrentMission()) {
                                           mission->EndCurrentStage();
                                       }
                                   }});
}

// Takes the Ref by value and captures it, so the popup acts on the objective whose button was
// pressed, whatever the row shows by then. The Ref is tested again on confirmation, before Skip.
void MissionStageRow::OnObjectiveAction(Ref<MissionObjective> objective) {
    PopupManager::ShowConfirmById(text::kStageRestartTitle, text::kObjectiveSkipText, {this, [this, objective] {
                                                                                           SendToOwner();
                                                                                           if (objective) {
                                                                                               objective->Skip({});
                                                                                           }
                                                                                       }});
}

// Fields entered with Require are used without a null test in the methods above, so moving one to
// Add means adding tests there. The names in quotes are the keys of the table and are separate
// from the member names: renaming a member does not change its key.
void MissionStageRow::DescribeFields(FieldTable<MissionStageRow>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("title", &MissionStageRow::title);
    fields.Add("number", &MissionStageRow::number);
    fields.Require("payment", &MissionStageRow::payment);
    fields.Require("descriptionRow", &MissionStageRow::descriptionRow);
    fields.Require("description", &MissionStageRow::description);
    fields.Require("expandToggle", &MissionStageRow::expandToggle);
    fields.Require("details", &MissionStageRow::details);
    fields.Add("owner", &MissionStageRow::owner);
    fields.Add("showActions", &MissionStageRow::showActions);
    fields.Add("actionA", &MissionStageRow::actionA);
    fields.Add("actionB", &MissionStageRow::actionB);
    fields.Add("statusIcon", &MissionStageRow::statusIcon);
    fields.Require("objectiveRowPrefab", &MissionStageRow::objectiveRowPrefab);
    fields.Require("canvasGroup", &MissionStageRow::canvasGroup);
}

SITEWORK_COMPONENT(MissionStageRow);

} // namespace sitework
