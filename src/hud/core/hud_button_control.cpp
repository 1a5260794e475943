// A machine control of the HUD that is a plain button: the attach and release buttons, the work-mode switch.
#include "hud/core/hud_button_control.h"

#include "engine_api/canvas/image.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/controls/animated_button.h"

namespace sitework {

void HudButtonControl::DescribeFields(FieldTable<HudButtonControl>& fields) {
    fields.Inherit<OnScreenControl>();
    fields.Require("button", &HudButtonControl::button);
    fields.Add("icon", &HudButtonControl::icon);
}
SITEWORK_COMPONENT(HudButtonControl);

Event<>& HudButtonControl::Clicked() {
    return button->GetClickEvent();
}

void HudButtonControl::Reset(bool /*clearInput*/) {
    if (button->animator) {
        button->animator->StopPulsing();
    }
}

void HudButtonControl::SetVisible(bool visible, bool alsoActivate) {
    ShowControl(visible, alsoActivate);
}

void HudButtonControl::SetActive(bool active) {
    button->SetEnabled(active, false);
}

void HudButtonControl::SetHighlighted(bool on) {
    SetPulsing(button->animator.Get(), on);
}

} // namespace sitework
