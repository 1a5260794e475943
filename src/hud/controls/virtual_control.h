/// The HUD's own machine controls (the stick, the slider and the hold button) as against a HUD button that only
/// stands among them: each sets itself up on first use, whichever of the HUD's calls comes first, and pulses its own
/// animator while highlighted.
#pragma once

#include "hud/controls/on_screen_control.h"

namespace sitework {

class UIStateAnimator;

class VirtualControl : public OnScreenControl {
public:
    /// Shown after the set-up; a control whose set-up failed is shown all the same.
    void SetVisible(bool visible, bool alsoActivate) override;
    void SetHighlighted(bool on) override;

    bool IsInitialized() const { return initialized; }

    /// Blinks while highlighted.
    Ref<UIStateAnimator> pulseAnimator;

    static void DescribeFields(FieldTable<VirtualControl>& fields);

protected:
    /// Set by the control's `Init` once it has all it needs.
    bool initialized = false;
};

} // namespace sitework
