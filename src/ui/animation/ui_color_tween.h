/// Tints a graphic. One of the tweens of the state animator.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/objects/ref.h"
#include "foundation/math/color_tween.h"
#include "ui/animation/tweened_property.h"
#include "ui/animation/ui_tween.h"

namespace sitework {

class Graphic;

class UIColorTween final : public UITween {
public:
    TweenState GetState() const override { return value.tween.State(); }
    UITweenKind GetKind() const override { return UITweenKind::Color; }
    void Start(UIState state, float seconds) override;
    void Finish(UIState state) override;
    void Advance(float dt) override;
    void Snap(UIState state) override;
    void Capture() override;
    void Apply() override;

    Ref<Graphic> target;
    TweenedProperty<Color, ColorTween> value{true, Color::Black(), Color::Black()};

    static void DescribeFields(FieldTable<UIColorTween>& fields);
};

} // namespace sitework
