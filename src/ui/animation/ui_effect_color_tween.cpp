// Tints the shadow or outline of a graphic.
#include "ui/animation/ui_effect_color_tween.h"

#include "engine_api/canvas/shadow.h"
#include "ui/animation/tweened_property_fields.h"

namespace sitework {

template class UIValueTween<UIEffectColorTween, Shadow, Color, ColorTween, UITweenKind::Color>;

Color UIEffectColorTween::Read(const Shadow& target) {
    return target.EffectColor();
}

void UIEffectColorTween::Write(Shadow& target, Color value) {
    target.SetEffectColor(value);
}

} // namespace sitework
