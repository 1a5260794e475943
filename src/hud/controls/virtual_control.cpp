// The HUD's own machine controls: the set-up on first use and the highlight's pulse that the stick, the slider and
// the hold button share.
#include "hud/controls/virtual_control.h"

#include "engine_api/resources/field_table.h"
#include "ui/animation/ui_state_animator.h"

namespace sitework {

void VirtualControl::SetVisible(bool visible, bool alsoActivate) {
    if (!initialized) {
        Init();
    }
    ShowControl(visible, alsoActivate);
}

void VirtualControl::SetHighlighted(bool on) {
    SetPulsing(pulseAnimator.Get(), on);
}

void VirtualControl::DescribeFields(FieldTable<VirtualControl>& fields) {
    fields.Inherit<OnScreenControl>();
    fields.Add("pulseAnimator", &VirtualControl::pulseAnimator);
}

} // namespace sitework
