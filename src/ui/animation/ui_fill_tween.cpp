// Fills an image, as a bar or a dial does.
#include "ui/animation/ui_fill_tween.h"

#include "engine_api/canvas/image.h"
#include "ui/animation/tweened_property_fields.h"

namespace sitework {

template class UIValueTween<UIFillTween, Image, float, FloatTween, UITweenKind::Fill>;

float UIFillTween::Read(const Image& target) {
    return target.FillAmount();
}

void UIFillTween::Write(Image& target, float value) {
    target.SetFillAmount(value);
}

} // namespace sitework
