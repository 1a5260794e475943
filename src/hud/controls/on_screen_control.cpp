// The base of the machine controls on the HUD: buttons, sliders and sticks that write the player input's named axes and
// keys, so that machines read a finger on the screen exactly as they read the keys and the controller.
#include "hud/controls/on_screen_control.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "ui/animation/ui_state_animator.h"

namespace sitework {

void OnScreenControl::ShowControl(bool visible, bool alsoActivate) {
    GetGameObject().SetActive(visible);
    if (alsoActivate) {
        SetActive(visible);
    }
}

void OnScreenControl::SetPulsing(UIStateAnimator* animator, bool on) {
    if (!animator) {
        return;
    }
    if (on) {
        animator->StartPulsing();
    } else {
        animator->StopPulsing();
    }
}

void OnScreenControl::DescribeFields(FieldTable<OnScreenControl>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("controlKind", &OnScreenControl::controlKind);
}

} // namespace sitework
