// Switches a menu button on or off so that the player sees it: a button that is off is faded.
#include "screens/button_state.h"

#include "engine_api/canvas/canvas_group.h"
#include "ui/controls/animated_button.h"

namespace sitework {

void SetButtonEnabled(AnimatedButton& button, bool enabled) {
    button.SetEnabled(enabled);
    if (const Ref<CanvasGroup> group = button.GetComponent<CanvasGroup>()) {
        group->SetAlpha(enabled ? 1.0f : kDisabledButtonAlpha);
    }
}

} // namespace sitework
