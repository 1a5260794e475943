/// The keyboard focus that a control of the toolkit can hold: its place in the tab order, whether it may take the
/// focus and whether it has it. The focusable controls, the list box and the item selector keep it alike.
#pragma once

#include "devtools/gui/gui_container.h"

namespace sitework {

/// Asks the page of `control` to give the focus to `focusable`; nothing while the control is on no page.
void RequestGuiFocus(GuiControl& control, IGuiFocusable& focusable);

/// `Control` (a control of the toolkit) with the focus: a change of it is told to `OnGotFocus` or `OnLostFocus`.
template <class Control>
class GuiFocusable : public Control, public IGuiFocusable {
public:
    using Control::Control;

    int TabIndex() const override { return tabIndex; }
    void SetTabIndex(int value) { tabIndex = value; }
    bool CanFocus() const override { return canFocus; }
    void DisableFocus() { canFocus = false; }
    void EnableFocus() { canFocus = true; }
    bool IsFocused() const { return focused; }
    void SetFocused(bool value) override {
        if (value == focused) {
            return;
        }
        focused = value;
        value ? OnGotFocus() : OnLostFocus();
    }
    GuiControl& AsControl() override { return *this; }
    /// Asks the control's page for the focus.
    void Focus() { RequestGuiFocus(*this, *this); }

protected:
    virtual void OnGotFocus() = 0;
    virtual void OnLostFocus() = 0;

private:
    int tabIndex = 0;
    bool canFocus = true;
    bool focused = false;
};

} // namespace sitework
