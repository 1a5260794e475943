// The HUD's speed panel while driving: the speed of the controlled machine with its unit, a cruise-control button that
// is lit while the cruise control holds the speed, and a short message line that clears itself after a second.
#include "hud/widgets/speed_display_widget.h"

#include "data/localization/localization.h"
#include "data/localization/player_speed.h"
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "ui/controls/animated_button.h"

#include <fmt/format.h>

namespace sitework {

namespace {

/// The share of its colour that a cruise-control button keeps while it may not be pressed.
constexpr float kDimmedAlpha = 0.4f;

} // namespace

void SpeedDisplayWidget::SetMachine(Delegate<float()> speed, Delegate<void(bool)> toggleCruise,
                                    Delegate<bool()> engaged) {
    displaySpeed = std::move(speed);
    toggleCruiseControl = std::move(toggleCruise);
    cruiseEngaged = std::move(engaged);
    RefreshCruiseLook();
}

void SpeedDisplayWidget::SetShown(bool shown) {
    GetGameObject().SetActive(shown);
    if (shown) {
        RefreshUnitLabel();
        RefreshCruiseLook();
    } else {
        CancelInvoke({this, &SpeedDisplayWidget::HideMessage});
        HideMessage();
    }
    // Once for the widget's life, so that one press toggles once however often it is shown.
    if (cruiseButton && !cruiseListenerAdded) {
        cruiseButton->GetClickEvent().Add({this, &SpeedDisplayWidget::ToggleCruise});
        cruiseListenerAdded = true;
    }
}

void SpeedDisplayWidget::RefreshUnitLabel() {
    unitText->SetText(Localization::GetText(PlayerSpeed::Unit()));
}

void SpeedDisplayWidget::UpdateSpeed() {
    if (displaySpeed) {
        speedText->SetText(fmt::format("{:.0f}", displaySpeed()));
    }
    RefreshCruiseLook();
}

void SpeedDisplayWidget::SetVerticalOffset(float y) {
    frame->SetAnchoredPosition({0, y});
}

void SpeedDisplayWidget::ShowMessage(std::string_view text) {
    if (!messageText->IsEnabled()) {
        messageText->SetEnabled(true);
    }
    messageText->SetText(text);
    CancelInvoke({this, &SpeedDisplayWidget::HideMessage});
    Invoke({this, &SpeedDisplayWidget::HideMessage}, kMessageSeconds);
}

void SpeedDisplayWidget::HideMessage() {
    if (messageText->IsEnabled()) {
        messageText->SetEnabled(false);
    }
}

void SpeedDisplayWidget::ToggleCruise() {
    if (toggleCruiseControl) {
        toggleCruiseControl(false);
    }
    RefreshCruiseLook();
}

void SpeedDisplayWidget::SetCruiseAvailable(bool available) {
    if (cruiseButton) {
        cruiseButton->GetGameObject().SetActive(available);
    }
}

void SpeedDisplayWidget::SetCruiseInteractable(bool interactable) {
    if (!cruiseButton) {
        return;
    }
    cruiseButton->SetInteractable(interactable);
    if (cruiseGroup) {
        cruiseGroup->SetAlpha(interactable ? 1.0f : kDimmedAlpha);
    }
}

bool SpeedDisplayWidget::IsCruiseInteractable() const {
    return cruiseButton && cruiseButton->IsInteractable();
}

void SpeedDisplayWidget::RefreshCruiseLook() {
    if (cruiseEngagedLook) {
        const bool lit = cruiseEngaged && cruiseEngaged();
        if (cruiseEngagedLook->IsActiveSelf() != lit) {
            cruiseEngagedLook->SetActive(lit);
        }
    }
}

bool SpeedDisplayWidget::IsCruiseLit() const {
    return cruiseEngagedLook && cruiseEngagedLook->IsActiveSelf();
}

void SpeedDisplayWidget::DescribeFields(FieldTable<SpeedDisplayWidget>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("frame", &SpeedDisplayWidget::frame);
    fields.Require("speedText", &SpeedDisplayWidget::speedText);
    fields.Require("unitText", &SpeedDisplayWidget::unitText);
    fields.Require("messageText", &SpeedDisplayWidget::messageText);
    fields.Add("cruiseButton", &SpeedDisplayWidget::cruiseButton);
    fields.Add("cruiseEngagedLook", &SpeedDisplayWidget::cruiseEngagedLook);
    fields.Add("cruiseGroup", &SpeedDisplayWidget::cruiseGroup);
}

SITEWORK_COMPONENT(SpeedDisplayWidget);

} // namespace sitework
