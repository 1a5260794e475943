#include "ui/animation/ui_alpha_tween.h"

#include "engine_api/canvas/canvas_group.h"
#include "ui/animation/tweened_property_fields.h"

namespace sitework {

void UIAlphaTween::Start(UIState state, float seconds) {
    value.Start(Curve(), state, seconds, target->Alpha());
}

void UIAlphaTween::Finish(UIState state) {
    value.Finish();
    Snap(state);
}

void UIAlphaTween::Advance(float dt) {
    value.tween.Advance(dt);
    Apply();
}

void UIAlphaTween::Snap(UIState state) {
    if (const float* stored = value.values.For(state)) {
        target->SetAlpha(*stored);
    }
}

void UIAlphaTween::Capture() {
    value.values.normal = target->Alpha();
}

void UIAlphaTween::Apply() {
    target->SetAlpha(value.tween.Value());
}

void UIAlphaTween::DescribeFields(FieldTable<UIAlphaTween>& fields) {
    fields.Inherit<UITween>();
    fields.Require("target", &UIAlphaTween::target);
    fields.Flatten(&UIAlphaTween::value);
}

} // namespace sitework
