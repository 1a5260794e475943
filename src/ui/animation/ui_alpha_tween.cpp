// Fades a canvas group, and with it everything below it.
#include "ui/animation/ui_alpha_tween.h"

#include "engine_api/canvas/canvas_group.h"
#include "ui/animation/tweened_property_fields.h"

namespace sitework {

template class UIValueTween<UIAlphaTween, CanvasGroup, float, FloatTween, UITweenKind::Alpha>;

float UIAlphaTween::Read(const CanvasGroup& target) {
    return target.Alpha();
}

void UIAlphaTween::Write(CanvasGroup& target, float value) {
    target.SetAlpha(value);
}

} // namespace sitework
