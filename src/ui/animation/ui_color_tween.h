/// Tints a graphic. One of the tweens of the state animator.
#pragma once

#include "engine_api/math/color.h"
#include "foundation/math/color_tween.h"
#include "ui/animation/ui_value_tween.h"

namespace sitework {

class Graphic;

class UIColorTween final : public UIValueTween<UIColorTween, Graphic, Color, ColorTween, UITweenKind::Color> {
public:
    UIColorTween() : UIValueTween(Color::Black(), Color::Black()) {}

    static Color Read(const Graphic& target);
    static void Write(Graphic& target, Color value);
};

} // namespace sitework
