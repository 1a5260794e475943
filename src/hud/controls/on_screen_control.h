/// The base of the machine controls on the HUD: buttons, sliders and sticks that write the player input's named axes
/// and keys, so that machines read a finger on the screen exactly as they read the keys and the controller. The HUD
/// shows, activates and highlights them through these four operations; a registered axis or key exists only while
/// its control is active.
#pragma once

#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <string_view>

namespace sitework {

class UIStateAnimator;

class OnScreenControl : public ManagedBehaviour {
public:
    /// The two axes that a stick drives when it is not told otherwise; the keys and the controller's left stick are
    /// bound to them too.
    static constexpr std::string_view kStandardAxisX = "Horizontal";
    static constexpr std::string_view kStandardAxisY = "Vertical";

    /// Lets go of what the control holds and puts its look back at rest; `clearInput` also writes 0 to its axes.
    virtual void Reset(bool /*clearInput*/) {}
    /// Shows or hides the control's object, set up first; `alsoActivate` activates or deactivates it as well.
    virtual void SetVisible(bool /*visible*/, bool /*alsoActivate*/) {}
    /// An active control has its axis or key registered and takes the finger.
    virtual void SetActive(bool /*active*/) {}
    /// Pulses while the game points the player at it.
    virtual void SetHighlighted(bool /*on*/) {}

    /// One bit: the HUD layout shows the control when its mask has this bit.
    std::int32_t controlKind = 0;

    static void DescribeFields(FieldTable<OnScreenControl>& fields);

protected:
    /// Shows or hides the object; with `alsoActivate` the control is activated or deactivated with it.
    void ShowControl(bool visible, bool alsoActivate);
    /// Starts or stops the pulse of the control's highlight; nothing without an animator.
    static void SetPulsing(UIStateAnimator* animator, bool on);
};

} // namespace sitework
