/// What animated buttons and toggles share in switching on their events: the bits are added on every call, and the
/// first call alone sets the control up, finding its rect transform when none was given and initialising its
/// animator, after which `onAnimatorReady` runs.
#pragma once

#include "engine_api/canvas/rect_transform.h"
#include "ui/animation/ui_state_animator.h"

#include <cstdint>

namespace sitework {

/// True only for the call that set the control up.
template <class Control, class Ready>
bool SetUpControlEvents(Control& control, std::int32_t mask, bool& initialized, Ready onAnimatorReady) {
    control.eventFlags |= mask;
    if (initialized) {
        return false;
    }
    if (!control.rectTransform) {
        control.rectTransform = control.template GetComponent<RectTransform>();
    }
    if (control.animator) {
        control.animator->Initialize();
        onAnimatorReady();
    }
    initialized = true;
    return true;
}

} // namespace sitework
