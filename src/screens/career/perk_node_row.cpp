// One perk of the perk window: its icon and name, a button for each of its levels and a description that opens below.
#include "screens/career/perk_node_row.h"

#include "career/perks/perk_node.h"
#include "career/perks/perk_tree.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "machines/core/machine.h"
#include "machines/fleet/fleet_manager.h"
#include "screens/career/perk_step_view.h"
#include "screens/career/perk_window.h"
#include "ui/canvas/interface_root.h"
#include "ui/controls/animated_button.h"
#include "ui/controls/text_extensions.h"

#include <algorithm>

namespace sitework {

// Lets the player choose levels of one perk as a pending selection and commit them later. Setup
// binds the row to its perk and window and has to come first; until then there are no usable
// steps. Clicks move points through the window and change the step views, while the perk itself
// stays as it was until Apply raises it and writes the profile. Steps below committedLevel are
// owned, and those from there up to shownLevel are pending. A row uses no more steps than it has
// views.
std::int32_t PerkNodeRow::StepCount() const {
    const auto views = static_cast<std::int32_t>(stepViews.size());
    return node ? std::min(node->GetStepCount(), views) : 0;
}

void PerkNodeRow::Setup(PerkNode& perk, Ref<PerkWindow> owner) {
    node = &perk;
    window = owner;
    // The two levels start equal, which means that nothing is pending.
    committedLevel = shownLevel = perk.GetLevel();
    for (std::size_t i = 0; i < stepViews.size(); ++i) {
        const auto step = static_cast<std::int32_t>(i);
        // The list of buttons may be shorter than the list of views or have gaps; such a step is
        // shown but can't be clicked. Handlers are added on each call and none is removed, so
        // Setup should run once per row.
        if (i < stepButtons.size() && stepButtons[i]) {
            stepButtons[i]->GetClickEvent().Add({this, [this, step] { OnStepClicked(step); }});
        }
        // A row with five views for a perk of three steps hides the last two.
        stepViews[i]->GetGameObject().SetActive(step < perk.GetStepCount());
        ShowStepState(step);
    }
    if (expandButton) {
        expandButton->GetClickEvent().Add({this, &PerkNodeRow::ToggleExpanded});
    }
    if (iconImage) {
        iconImage->SetSprite(InterfaceRoot::GetSprite(PerkTree::GetPerkIcon(perk.GetIndex())));
    }
    TextExtensions::SetTextById(*titleText, TextId(perk.GetTitleText()));
    ShowNodeText();
    // Closed directly, because SetExpanded(false) returns at once while the flag is already false
    // and would leave the details open.
    if (details) {
        details->SetActive(false);
    }
    expanded = false;
}

void PerkNodeRow::ShowStepState(std::int32_t step) {
    PerkStepView& view = *stepViews[static_cast<std::size_t>(step)];
    // With committedLevel 2, steps 0 and 1 are owned, step 2 is available and the rest are locked.
    // Pending steps are not considered here; TakeStep and RefundFrom set their states themselves.
    if (step < committedLevel) {
        view.SetState(PerkStepState::Owned);
    } else if (step == committedLevel) {
        view.SetState(PerkStepState::Available);
    } else {
        view.SetState(PerkStepState::Locked);
    }
}

void PerkNodeRow::ShowStepText(std::int32_t step) {
    // The row counts steps from 0 and the perk from 1, so the first button shows GetStep(1).
    const PerkStep& perkStep = node->GetStep(step + 1);
    descriptionText->SetText(perkStep.GetTitle() + "\n" + perkStep.GetDescription());
}

void PerkNodeRow::ShowNodeText() {
    TextExtensions::SetTextById(*descriptionText, TextId(node->GetDescriptionText()));
}

void PerkNodeRow::OnStepClicked(std::int32_t step) {
    if (!node || step < 0 || step >= StepCount()) {
        return;
    }
    PerkStepView& view = *stepViews[static_cast<std::size_t>(step)];
    // Available covers both a step that can be chosen and one already pending; the selected mark
    // tells them apart.
    if (view.GetState() == PerkStepState::Available) {
        descriptionText->SetColor(ValueTextFormatter::PaletteTint(kDescriptionColour));
        if (view.GetSelected()) {
            RefundFrom(step);
            // With no point left the step is still described, and the window's point count pulses
            // to show why nothing was taken.
            ShowNodeText();
        } else if (window->GetFreePoints() < 1) {
            ShowStepText(step);
            window->PulseFreePoints();
        } else {
            TakeStep(step);
            ShowStepText(step);
        }
        window->SelectNode(node->GetIndex());
        SetExpanded(true);
        return;
    }
    // An owned or locked step changes no points; the click just selects the perk and shows the
    // step's text.
    window->SelectNode(node->GetIndex());
    SetExpanded(true);
    ShowStepText(step);
    if (view.GetState() == PerkStepState::Locked) {
        descriptionText->SetColor(ValueTextFormatter::PaletteTint(kLockedDescriptionColour));
    }
}

void PerkNodeRow::TakeStep(std::int32_t step) {
    stepViews[static_cast<std::size_t>(step)]->SetSelected(true);
    // The next step opens only now, so pending steps form a run without gaps. From level 1, taking
    // step 1 costs a point, sets shownLevel to 2 and opens step 2.
    if (step + 1 < StepCount()) {
        stepViews[static_cast<std::size_t>(step + 1)]->SetState(PerkStepState::Available);
    }
    window->ChangeFreePoints(-1);
    shownLevel = step + 1;
}

void PerkNodeRow::RefundFrom(std::int32_t first) {
    // With steps 1, 2 and 3 pending, a refund from step 2 returns two points, leaves step 1
    // pending and locks everything from step 3 on.
    for (std::int32_t j = first; j < StepCount(); ++j) {
        PerkStepView& view = *stepViews[static_cast<std::size_t>(j)];
        // Read before the mark is cleared below, or no point would come back.
        if (view.GetSelected()) {
            window->ChangeFreePoints(+1);
        }
        view.SetSelected(false);
        view.SetState(PerkStepState::Locked);
    }
    // The loop has locked this step too, so it is opened again for a new choice.
    stepViews[static_cast<std::size_t>(first)]->SetState(PerkStepState::Available);
    shownLevel = first;
}

void PerkNodeRow::Apply() {
    if (!node) {
        return;
    }
    GameStateData& data = SaveSlotManager::GetCurrentGameState().GetData();
    // The points were paid when the steps were chosen, so none are charged here.
    for (std::int32_t j = committedLevel; j < shownLevel; ++j) {
        PerkStepView& view = *stepViews[static_cast<std::size_t>(j)];
        if (!view.GetSelected()) {
            continue;
        }
        view.SetSelected(false);
        node->LevelUp();
        // Has to follow LevelUp, because it copies the perk's new level into the profile.
        data.SetPerkLevel(node->GetIndex(), node->GetLevel(), false);
        view.SetState(PerkStepState::Owned);
        window->SetAppliedSteps(window->GetAppliedSteps() + 1);
    }
    // Taken from the perk itself. Once this equals shownLevel, another Apply finds nothing to
    // commit.
    committedLevel = node->GetLevel();
    // There may be no current machine. One that exists is told even when no step was pending.
    if (const Ref<Machine> machine = FleetManager::GetCurrentMachine()) {
        machine->NotifyPerksChanged();
    }
}

void PerkNodeRow::SetExpanded(bool on) {
    if (expanded == on) {
        return;
    }
    if (details) {
        details->SetActive(on);
    }
    descriptionText->GetGameObject().SetActive(on);
    expanded = on;
}

void PerkNodeRow::ToggleExpanded() {
    if (expanded) {
        SetExpanded(false);
        return;
    }
    // Opening from this button brings back the perk's own description in place of the last clicked
    // step's. Closing leaves pending levels as they are.
    ShowNodeText();
    window->SelectNode(node->GetIndex());
    SetExpanded(true);
}

void PerkNodeRow::DescribeFields(FieldTable<PerkNodeRow>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("titleText", &PerkNodeRow::titleText);
    fields.Add("iconImage", &PerkNodeRow::iconImage);
    fields.Require("descriptionText", &PerkNodeRow::descriptionText);
    fields.Add("details", &PerkNodeRow::details);
    fields.Add("expandButton", &PerkNodeRow::expandButton);
    fields.Add("stepButtons", &PerkNodeRow::stepButtons);
    // Required, because the code dereferences each view untested, while Setup tests every button.
    fields.Require("stepViews", &PerkNodeRow::stepViews);
}

SITEWORK_COMPONENT(PerkNodeRow);

} // namespace sitework
