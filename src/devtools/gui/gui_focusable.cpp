// The way a focusable control of the toolkit asks its page for the keyboard focus.
#include "devtools/gui/gui_focusable.h"

#include "devtools/gui/gui_page.h"

namespace sitework {

void RequestGuiFocus(GuiControl& control, IGuiFocusable& focusable) {
    if (GuiPage* page = control.GetRoot()) {
        page->TryFocus(focusable);
    }
}

} // namespace sitework
