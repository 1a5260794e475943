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
