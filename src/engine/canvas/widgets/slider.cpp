// A number that is chosen by dragging a handle along a track.
#include "engine_api/canvas/widgets/slider.h"

#include "engine/canvas/widgets/track.h"
#include "engine_api/canvas/rect_transform_utility.h"
#include "engine_api/resources/field_table.h"

#include <cmath>

namespace sitework {

namespace {
/// An arrow key moves a slider of fractions this share of its range.
constexpr float kKeyStep = 0.1f;
} // namespace

void Slider::DescribeFields(FieldTable<Slider>& fields) {
    fields.Inherit<Selectable>();
    fields.Add("fill", &Slider::fill);
    fields.Add("handle", &Slider::handle);
    fields.Add("direction", &Slider::direction);
    fields.Add("minValue", &Slider::minValue);
    fields.Add("maxValue", &Slider::maxValue);
    fields.Add("wholeNumbers", &Slider::wholeNumbers);
    fields.Add("value", &Slider::value);
}
SITEWORK_COMPONENT(Slider);

float Slider::NormalizedValue() const {
    return minValue == maxValue ? 0.0f : Mathf::InverseLerp(minValue, maxValue, value);
}

void Slider::SetNormalizedValue(float share) {
    SetValue(Mathf::Lerp(minValue, maxValue, share));
}

void Slider::SetRange(float min, float max) {
    minValue = min;
    maxValue = max;
    Set(value, true);
    ShowValue();
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers = whole;
    Set(value, true);
    ShowValue();
}

void Slider::Set(float newValue, bool notify) {
    float clamped = std::clamp(newValue, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) {
        clamped = std::round(clamped);
    }
    if (clamped == value) {
        return;
    }
    value = clamped;
    ShowValue();
    if (notify) {
        onValueChanged.Raise(value);
    }
}

void Slider::ShowValue() {
    const float share = NormalizedValue();
    if (fill) {
        engine::PlaceAlong(*fill, direction, 0, share);
    }
    if (handle) {
        engine::PlaceAlong(*handle, direction, share, share);
    }
}

float Slider::ShareAt(Vector2 screenPoint) const {
    const RectTransform& track = handle && handle->ParentRect() ? *handle->ParentRect()
                                 : fill && fill->ParentRect()   ? *fill->ParentRect()
                                                                : RectTransform::Of(*this);
    return engine::ShareAlong(track, direction, screenPoint);
}

void Slider::OnPointerDown(PointerEventData& event) {
    Selectable::OnPointerDown(event);
    if (!Accepts(event)) {
        return;
    }
    grabOffset = 0;
    if (handle && RectTransformUtility::RectangleContainsScreenPoint(*handle, event.position)) {
        grabOffset = ShareAt(event.position) - NormalizedValue();
    } else {
        SetNormalizedValue(ShareAt(event.position));
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& event) {
    event.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& event) {
    if (Accepts(event)) {
        SetNormalizedValue(ShareAt(event.position) - grabOffset);
    }
}

void Slider::OnMove(MoveDirection move) {
    const bool horizontal = engine::AxisOf(direction) == RectAxis::Horizontal;
    const bool alongTrack = horizontal == (move == MoveDirection::Left || move == MoveDirection::Right);
    if (!AcceptsInput() || GetNavigation() == Navigation::None || !alongTrack) {
        Selectable::OnMove(move);
        return;
    }
    const bool forward = (move == MoveDirection::Right || move == MoveDirection::Up) != engine::IsReversed(direction);
    const float step = wholeNumbers ? 1.0f : (maxValue - minValue) * kKeyStep;
    SetValue(value + (forward ? step : -step));
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    Set(value, false);
    ShowValue();
}

} // namespace sitework
