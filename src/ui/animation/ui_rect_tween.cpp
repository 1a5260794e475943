#include "ui/animation/ui_rect_tween.h"

#include "engine_api/canvas/rect_transform.h"
#include "ui/animation/tweened_property_fields.h"

namespace sitework {

namespace {
enum RectProperty { kAnchoredPosition, kAnchorMax, kAnchorMin, kOffsetMax, kOffsetMin, kSizeDelta, kPivot };
}

std::array<UIRectTween::Property*, UIRectTween::kPropertyCount> UIRectTween::Ordered() {
    return {&anchoredPosition, &anchorMax, &anchorMin, &offsetMax, &offsetMin, &sizeDelta, &pivot};
}

std::array<const UIRectTween::Property*, UIRectTween::kPropertyCount> UIRectTween::Ordered() const {
    return {&anchoredPosition, &anchorMax, &anchorMin, &offsetMax, &offsetMin, &sizeDelta, &pivot};
}

Vector2 UIRectTween::Read(const RectTransform& rect, int index) {
    switch (index) {
    case kAnchoredPosition: return rect.AnchoredPosition();
    case kAnchorMax: return rect.AnchorMax();
    case kAnchorMin: return rect.AnchorMin();
    case kOffsetMax: return rect.OffsetMax();
    case kOffsetMin: return rect.OffsetMin();
    case kSizeDelta: return rect.SizeDelta();
    default: return rect.Pivot();
    }
}

void UIRectTween::Write(RectTransform& rect, int index, Vector2 value) {
    switch (index) {
    case kAnchoredPosition: rect.SetAnchoredPosition(value); break;
    case kAnchorMax: rect.SetAnchorMax(value); break;
    case kAnchorMin: rect.SetAnchorMin(value); break;
    case kOffsetMax: rect.SetOffsetMax(value); break;
    case kOffsetMin: rect.SetOffsetMin(value); break;
    case kSizeDelta: rect.SetSizeDelta(value); break;
    default: rect.SetPivot(value); break;
    }
}

TweenState UIRectTween::GetState() const {
    return primary >= 0 ? Ordered()[primary]->tween.State() : TweenState::Stopped;
}

void UIRectTween::Init() {
    Capture();
    const auto properties = Ordered();
    primary = -1;
    for (int i = 0; i < kPropertyCount && primary < 0; ++i) {
        if (properties[i]->enabled) {
            primary = i;
        }
    }
}

void UIRectTween::Start(UIState state, float seconds) {
    const auto properties = Ordered();
    for (int i = 0; i < kPropertyCount; ++i) {
        properties[i]->Start(Curve(), state, seconds, Read(*target, i));
    }
}

void UIRectTween::Finish(UIState state) {
    for (Property* property : Ordered()) {
        property->Finish();
    }
    Snap(state);
}

void UIRectTween::Advance(float dt) {
    for (Property* property : Ordered()) {
        property->tween.Advance(dt);
    }
    Apply();
}

void UIRectTween::Snap(UIState state) {
    const auto properties = Ordered();
    for (int i = 0; i < kPropertyCount; ++i) {
        if (properties[i]->enabled) {
            if (const Vector2* value = properties[i]->values.For(state)) {
                Write(*target, i, *value);
            }
        }
    }
}

void UIRectTween::Capture() {
    const auto properties = Ordered();
    for (int i = 0; i < kPropertyCount; ++i) {
        properties[i]->values.normal = Read(*target, i);
    }
}

void UIRectTween::Apply() {
    const auto properties = Ordered();
    for (int i = 0; i < kPropertyCount; ++i) {
        if (properties[i]->enabled) {
            Write(*target, i, properties[i]->tween.Value());
        }
    }
}

void UIRectTween::DescribeFields(FieldTable<UIRectTween>& fields) {
    fields.Inherit<UITween>();
    fields.Require("target", &UIRectTween::target);
    fields.Add("anchoredPosition", &UIRectTween::anchoredPosition);
    fields.Add("anchorMin", &UIRectTween::anchorMin);
    fields.Add("anchorMax", &UIRectTween::anchorMax);
    fields.Add("offsetMin", &UIRectTween::offsetMin);
    fields.Add("offsetMax", &UIRectTween::offsetMax);
    fields.Add("sizeDelta", &UIRectTween::sizeDelta);
    fields.Add("pivot", &UIRectTween::pivot);
}

} // namespace sitework
