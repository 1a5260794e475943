#include "ui/animation/ui_fill_tween.h"

#include "engine_api/canvas/image.h"
#include "ui/animation/tweened_property_fields.h"

namespace sitework {

void UIFillTween::Start(UIState state, float seconds) {
    value.Start(Curve(), state, seconds, target->FillAmount());
}

void UIFillTween::Finish(UIState state) {
    value.Finish();
    Snap(state);
}

void UIFillTween::Advance(float dt) {
    value.tween.Advance(dt);
    Apply();
}

void UIFillTween::Snap(UIState state) {
    if (const float* stored = value.values.For(state)) {
        target->SetFillAmount(*stored);
    }
}

void UIFillTween::Capture() {
    value.values.normal = target->FillAmount();
}

void UIFillTween::Apply() {
    target->SetFillAmount(value.tween.Value());
}

void UIFillTween::DescribeFields(FieldTable<UIFillTween>& fields) {
    fields.Inherit<UITween>();
    fields.Require("target", &UIFillTween::target);
    fields.Flatten(&UIFillTween::value);
}

} // namespace sitework
