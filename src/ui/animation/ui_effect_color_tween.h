/// Tints the shadow or outline of a graphic. One of the tweens of the state animator.
#pragma once

#include "engine_api/math/color.h"
#include "foundation/math/color_tween.h"
#include "ui/animation/ui_value_tween.h"

namespace sitework {

class Shadow;

class UIEffectColorTween final
    : public UIValueTween<UIEffectColorTween, Shadow, Color, ColorTween, UITweenKind::Color> {
public:
    UIEffectColorTween() : UIValueTween(Color::Black(), Color::Black()) {}

    static Color Read(const Shadow& target);
    static void Write(Shadow& target, Color value);
};

} // namespace sitework
