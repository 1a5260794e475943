/// Fills an image, as a bar or a dial does. One of the tweens of the state animator.
#pragma once

#include "foundation/math/float_tween.h"
#include "ui/animation/ui_value_tween.h"

namespace sitework {

class Image;

class UIFillTween final : public UIValueTween<UIFillTween, Image, float, FloatTween, UITweenKind::Fill> {
public:
    UIFillTween() : UIValueTween(1.0f, 0.0f) {}

    static float Read(const Image& target);
    static void Write(Image& target, float value);
};

} // namespace sitework
