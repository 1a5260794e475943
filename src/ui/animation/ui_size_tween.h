/// Animates the preferred width and height of a layout element, so that a row or a panel grows and shrinks within
/// its layout. One of the tweens of the state animator.
#pragma once

#include "foundation/math/float_tween.h"
#include "ui/animation/ui_properties_tween.h"

namespace sitework {

class LayoutElement;

class UISizeTween final : public UIPropertiesTween<UISizeTween, LayoutElement, UITweenKind::Size> {
public:
    void Init() override;

    TweenedProperty<float, FloatTween> width{false, 0.0f, 0.0f};
    TweenedProperty<float, FloatTween> height{false, 0.0f, 0.0f};

    static void DescribeFields(FieldTable<UISizeTween>& fields);

    template <class Self>
    static auto Properties(Self& self);
};

extern template class UIPropertiesTween<UISizeTween, LayoutElement, UITweenKind::Size>;

} // namespace sitework
