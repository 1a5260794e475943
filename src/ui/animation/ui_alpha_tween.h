/// Fades a canvas group, and with it everything below it. One of the tweens of the state animator.
#pragma once

#include "foundation/math/float_tween.h"
#include "ui/animation/ui_value_tween.h"

namespace sitework {

class CanvasGroup;

class UIAlphaTween final : public UIValueTween<UIAlphaTween, CanvasGroup, float, FloatTween, UITweenKind::Alpha> {
public:
    UIAlphaTween() : UIValueTween(1.0f, 0.0f) {}

    static float Read(const CanvasGroup& target);
    static void Write(CanvasGroup& target, float value);
};

} // namespace sitework
