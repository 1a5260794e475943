#include "ui/animation/ui_color_tween.h"

#include "engine_api/canvas/graphic.h"
#include "ui/animation/tweened_property_fields.h"

namespace sitework {

void UIColorTween::Start(UIState state, float seconds) {
    value.Start(Curve(), state, seconds, target->GetColor());
}

void UIColorTween::Finish(UIState state) {
    value.Finish();
    Snap(state);
}

void UIColorTween::Advance(float dt) {
    value.tween.Advance(dt);
    Apply();
}

void UIColorTween::Snap(UIState state) {
    if (const Color* stored = value.values.For(state)) {
        target->SetColor(*stored);
    }
}

void UIColorTween::Capture() {
    value.values.normal = target->GetColor();
}

void UIColorTween::Apply() {
    target->SetColor(value.tween.Value());
}

void UIColorTween::DescribeFields(FieldTable<UIColorTween>& fields) {
    fields.Inherit<UITween>();
    fields.Require("target", &UIColorTween::target);
    fields.Flatten(&UIColorTween::value);
}

} // namespace sitework
