#include "ui/animation/ui_effect_color_tween.h"

#include "engine_api/canvas/shadow.h"
#include "ui/animation/tweened_property_fields.h"

namespace sitework {

void UIEffectColorTween::Start(UIState state, float seconds) {
    value.Start(Curve(), state, seconds, target->EffectColor());
}

void UIEffectColorTween::Finish(UIState state) {
    value.Finish();
    Snap(state);
}

void UIEffectColorTween::Advance(float dt) {
    value.tween.Advance(dt);
    Apply();
}

void UIEffectColorTween::Snap(UIState state) {
    if (const Color* stored = value.values.For(state)) {
        target->SetEffectColor(*stored);
    }
}

void UIEffectColorTween::Capture() {
    value.values.normal = target->EffectColor();
}

void UIEffectColorTween::Apply() {
    target->SetEffectColor(value.tween.Value());
}

void UIEffectColorTween::DescribeFields(FieldTable<UIEffectColorTween>& fields) {
    fields.Inherit<UITween>();
    fields.Require("target", &UIEffectColorTween::target);
    fields.Flatten(&UIEffectColorTween::value);
}

} // namespace sitework
