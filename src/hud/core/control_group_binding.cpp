// Puts what a machine's control group says about a stick onto the HUD's stick: the arrows of each axis, and the y
// arrows swapped where the player's control layout reverses that axis.
#include "hud/core/control_group_binding.h"

#include "data/config/game_options.h"
#include "hud/controls/virtual_joystick.h"
#include "machines/controls/control_group.h"

namespace sitework {
namespace {

// The control layouts in which the right and the left stick read reversed.
constexpr int kRightStickReversedLayout = 1;
constexpr int kLeftStickReversedLayout = 2;

} // namespace

void ControlGroupBinding::ApplyToAxis(const ControlGroup& group, VirtualJoystick& stick) {
    const int layout = GameOptions::GetControlScheme();
    switch (stick.controlKind) {
    case ControlGroup::kThirdStick:
        stick.SetAxisIcons(group.GetSlot(ControlGroup::kSlotE), group.GetSlot(ControlGroup::kSlotF), false);
        return;
    case ControlGroup::kRightStick:
        stick.SetAxisIcons(group.GetSlot(ControlGroup::kSlotC), group.GetSlot(ControlGroup::kSlotD),
                           group.invertC && layout == kRightStickReversedLayout);
        return;
    case ControlGroup::kLeftStick:
        stick.SetAxisIcons(group.GetSlot(ControlGroup::kSlotA), group.GetSlot(ControlGroup::kSlotB),
                           group.invertA && layout == kLeftStickReversedLayout);
        return;
    default: return;
    }
}

} // namespace sitework
