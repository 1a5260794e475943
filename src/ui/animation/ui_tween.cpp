// One property of an interface element animated between the looks of the state animator: each kind stores the values of
// its target component for every state and moves them there over a time, eased in and out.
#include "ui/animation/ui_tween.h"

#include "engine_api/resources/field_table.h"

namespace sitework {

namespace {
constexpr int kInterfaceCurve = 15; // in-out sine of the shared easing table
}

void UITween::Initialize(float defaultDuration) {
    if (!useCustomDuration) {
        duration = defaultDuration;
    }
    Init();
}

EasingFunction UITween::Curve() {
    return EasingCurves::Curves[kInterfaceCurve];
}

void UITween::DescribeFields(FieldTable<UITween>& fields) {
    fields.Add("useCustomDuration", &UITween::useCustomDuration);
    fields.Add("duration", &UITween::duration);
}

} // namespace sitework
