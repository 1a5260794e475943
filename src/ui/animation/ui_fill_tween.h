/// Fills an image, as a bar or a dial does. One of the tweens of the state animator.
#pragma once

#include "engine_api/objects/ref.h"
#include "foundation/math/float_tween.h"
#include "ui/animation/tweened_property.h"
#include "ui/animation/ui_tween.h"

namespace sitework {

class Image;

class UIFillTween final : public UITween {
public:
    TweenState GetState() const override { return value.tween.State(); }
    UITweenKind GetKind() const override { return UITweenKind::Fill; }
    void Start(UIState state, float seconds) override;
    void Finish(UIState state) override;
    void Advance(float dt) override;
    void Snap(UIState state) override;
    void Capture() override;
    void Apply() override;

    Ref<Image> target;
    TweenedProperty<float, FloatTween> value{true, 1.0f, 0.0f};

    static void DescribeFields(FieldTable<UIFillTween>& fields);
};

} // namespace sitework
