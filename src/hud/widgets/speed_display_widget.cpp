// The HUD's speed panel while driving: the speed of the controlled machine with its unit, a cruise-control button and a
// short message line that clears itself after a second.
#include "hud/widgets/speed_display_widget.h"

#include "data/localization/localization.h"
#include "data/localization/player_speed.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "ui/controls/animated_button.h"

#include <fmt/format.h>

namespace sitework {

void SpeedDisplayWidget::SetMachine(Delegate<float()> speed, Delegate<void(bool)> toggleCruise) {
    displaySpeed = std::move(speed);
    toggleCruiseControl = std::move(toggleCruise);
}

void SpeedDisplayWidget::SetShown(bool shown) {
    GetGameObject().SetActive(shown);
    if (shown) {
        RefreshUnitLabel();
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
}

void SpeedDisplayWidget::SetCruiseAvailable(bool available) {
    if (cruiseButton) {
        cruiseButton->GetGameObject().SetActive(available);
    }
}

void SpeedDisplayWidget::DescribeFields(FieldTable<SpeedDisplayWidget>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("frame", &SpeedDisplayWidget::frame);
    fields.Require("speedText", &SpeedDisplayWidget::speedText);
    fields.Require("unitText", &SpeedDisplayWidget::unitText);
    fields.Require("messageText", &SpeedDisplayWidget::messageText);
    fields.Add("cruiseButton", &SpeedDisplayWidget::cruiseButton);
}

SITEWORK_COMPONENT(SpeedDisplayWidget);

} // namespace sitework
