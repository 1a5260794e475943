/// Animates the preferred width and height of a layout element, so that a row or a panel grows and shrinks within
/// its layout. One of the tweens of the state animator.
#pragma once

#include "engine_api/objects/ref.h"
#include "foundation/math/float_tween.h"
#include "ui/animation/tweened_property.h"
#include "ui/animation/ui_tween.h"

namespace sitework {

class LayoutElement;

class UISizeTween final : public UITween {
public:
    TweenState GetState() const override;
    UITweenKind GetKind() const override { return UITweenKind::Size; }
    void Init() override;
    void Start(UIState state, float seconds) override;
    void Finish(UIState state) override;
    void Advance(float dt) override;
    void Snap(UIState state) override;
    void Capture() override;
    void Apply() override;

    Ref<LayoutElement> target;
    TweenedProperty<float, FloatTween> width{false, 0.0f, 0.0f};
    TweenedProperty<float, FloatTween> height{false, 0.0f, 0.0f};

    static void DescribeFields(FieldTable<UISizeTween>& fields);

private:
    /// The first enabled property's tween, which alone reports the state.
    const FloatTween* Primary() const;
};

} // namespace sitework
