// Tints a graphic.
#include "ui/animation/ui_color_tween.h"

#include "engine_api/canvas/graphic.h"
#include "ui/animation/tweened_property_fields.h"

namespace sitework {

// Gives the shared value tween its colour getter and setter, and instantiates it here, where the
// template of its field description is visible.
template class UIValueTween<UIColorTween, Graphic, Color, ColorTween, UITweenKind::Color>;

Color UIColorTween::Read(const Graphic& target) {
    return target.GetColor();
}

void UIColorTween::Write(Graphic& target, Color value) {
    target.SetColor(value);
}

} // namespace sitework
