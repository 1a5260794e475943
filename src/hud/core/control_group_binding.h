/// Puts what a machine's control group says about a stick onto the HUD's stick: the arrows of each axis, and the
/// y arrows swapped where the player's control layout reverses that axis.
#pragma once

namespace sitework {

class ControlGroup;
class VirtualJoystick;

class ControlGroupBinding {
public:
    /// A stick of another control kind than the three stick kinds is left as it is.
    static void ApplyToAxis(const ControlGroup& group, VirtualJoystick& stick);
};

} // namespace sitework
