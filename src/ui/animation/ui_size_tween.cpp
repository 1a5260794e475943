#include "ui/animation/ui_size_tween.h"

#include "engine_api/canvas/layout_element.h"
#include "engine_api/system/log.h"
#include "ui/animation/tweened_property_fields.h"

namespace sitework {

const FloatTween* UISizeTween::Primary() const {
    return width.enabled ? &width.tween : height.enabled ? &height.tween : nullptr;
}

TweenState UISizeTween::GetState() const {
    const FloatTween* primary = Primary();
    return primary ? primary->State() : TweenState::Stopped;
}

void UISizeTween::Init() {
    Capture();
    if (!Primary()) {
        Log::Warning(*target, "a size tween of {} animates neither width nor height", target->Describe());
    }
}

void UISizeTween::Start(UIState state, float seconds) {
    width.Start(Curve(), state, seconds, target->PreferredWidth());
    height.Start(Curve(), state, seconds, target->PreferredHeight());
}

void UISizeTween::Finish(UIState state) {
    width.Finish();
    height.Finish();
    Snap(state);
}

void UISizeTween::Advance(float dt) {
    width.tween.Advance(dt);
    height.tween.Advance(dt);
    Apply();
}

void UISizeTween::Snap(UIState state) {
    if (width.enabled) {
        if (const float* value = width.values.For(state)) {
            target->SetPreferredWidth(*value);
        }
    }
    if (height.enabled) {
        if (const float* value = height.values.For(state)) {
            target->SetPreferredHeight(*value);
        }
    }
}

void UISizeTween::Capture() {
    width.values.normal = target->PreferredWidth();
    height.values.normal = target->PreferredHeight();
}

void UISizeTween::Apply() {
    if (width.enabled) {
        target->SetPreferredWidth(width.tween.Value());
    }
    if (height.enabled) {
        target->SetPreferredHeight(height.tween.Value());
    }
}

void UISizeTween::DescribeFields(FieldTable<UISizeTween>& fields) {
    fields.Inherit<UITween>();
    fields.Require("target", &UISizeTween::target);
    fields.Add("width", &UISizeTween::width);
    fields.Add("height", &UISizeTween::height);
}

} // namespace sitework
