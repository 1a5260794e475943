// A number that is chosen by dragging a handle along a track.
#include "engine_api/canvas/widgets/slider.h"

#include "engine/canvas/widgets/track.h"
#include "engine_api/canvas/rect_transform_utility.h"
#include "engine_api/canvas/widgets/scroll_rect.h"
#include "engine_api/resources/field_table.h"

#include <cmath>

namespace sitework {

namespace {
/// An arrow key moves a slider of fractions this share of its range.
constexpr float kKeyStep = 0.1f;
} // namespace

// Holds a number in a range and keeps it in step with a fill and a handle on a track. Presses,
// drags and arrow keys are turned into a share of the track or a step, and the result ends in Set,
// which limits, stores, shows and reports it. A press inside a list that scrolls across the track
// is held in pendingPress until a release or the direction of the drag tells whether slider or
// list gets it. From then on scrollingList or grabOffset carries the gesture.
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

// A range of no width has no shares to divide into, so it counts as 0. Otherwise 15 in a range of
// 10 to 20 gives 0.5.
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
    // Set returns early when the value still fits, yet its place on the track has changed: 5
    // stands at 0.5 in 0 to 10, but at 0.25 in 0 to 20.
    ShowValue();
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers = whole;
    Set(value, true);
    ShowValue();
}

void Slider::Set(float newValue, bool notify) {
    // The range may run backwards, with minValue above maxValue; std::clamp needs its bounds in
    // order, so they are sorted here.
    float clamped = std::clamp(newValue, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) {
        clamped = std::round(clamped);
    }
    // An unchanged value raises no event, so a drag beyond the end of the track reports the limit
    // once.
    if (clamped == value) {
        return;
    }
    // Stored and shown before the event, so a listener that reads the slider finds the new value.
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
        // Both ends at the same share pin the handle to a point, whereas the fill stretches from
        // the start up to it.
        engine::PlaceAlong(*handle, direction, share, share);
    }
}

float Slider::ShareAt(Vector2 screenPoint) const {
    // Fill and handle are anchored within their parents, so a point must be measured against the
    // same parent to land where the handle is drawn. The slider's own rectangle serves when
    // neither has one.
    const RectTransform& track = handle && handle->ParentRect() ? *handle->ParentRect()
                                 : fill && fill->ParentRect()   ? *fill->ParentRect()
                                                                : RectTransform::Of(*this);
    return engine::ShareAlong(track, direction, screenPoint);
}

Ref<ScrollRect> Slider::CrossScroll() const {
    const Ref<ScrollRect> list = GetComponentInParent<ScrollRect>();
    if (!list) {
        return {};
    }
    const bool horizontal = engine::AxisOf(direction) == RectAxis::Horizontal;
    const bool across = horizontal ? list->IsVertical() : list->IsHorizontal();
    const bool along = horizontal ? list->IsHorizontal() : list->IsVertical();
    // A list that also scrolls along the track does not count, since the direction of a drag could
    // not tell the two apart. A horizontal slider thus yields only to a list that is purely
    // vertical.
    return across && !along ? list : Ref<ScrollRect>();
}

void Slider::OnPointerDown(PointerEventData& event) {
    Selectable::OnPointerDown(event);
    if (!Accepts(event)) {
        return;
    }
    pendingPress = event.position;
    // Without such a list nothing competes for the press and the value follows at once; otherwise
    // OnPointerUp or OnBeginDrag settles it.
    if (!CrossScroll()) {
        TakePress();
    }
}

void Slider::TakePress() {
    if (!pendingPress) {
        return;
    }
    // Emptying pendingPress makes a press count once, and lets OnDrag begin to move the value.
    const Vector2 pressed = *std::exchange(pendingPress, std::nullopt);
    grabOffset = 0;
    if (handle && RectTransformUtility::RectangleContainsScreenPoint(*handle, pressed)) {
        // Grabbing the handle off its centre must not make it jump. Pressed at 0.55 with the value
        // at 0.5, the offset is 0.05, and a drag to 0.75 then sets 0.7.
        grabOffset = ShareAt(pressed) - NormalizedValue();
    } else {
        SetNormalizedValue(ShareAt(pressed));
    }
}

void Slider::OnPointerUp(PointerEventData& event) {
    Selectable::OnPointerUp(event);
    // A tap on the track of a slider in a list.
    if (!scrollingList && Accepts(event)) {
        TakePress();
    }
    // Also drops a press that was not taken, so that it cannot leak into the next gesture.
    pendingPress.reset();
}

void Slider::OnInitializePotentialDrag(PointerEventData& event) {
    if (const Ref<ScrollRect> list = CrossScroll()) {
        // The press waits to see which way it goes; meanwhile it stops the list as a press on it would.
        list->OnInitializePotentialDrag(event);
        return;
    }
    event.useDragThreshold = false;
}

void Slider::OnBeginDrag(PointerEventData& event) {
    // An empty pendingPress means that the press was taken on the way down, and the drag is
    // already the slider's.
    const Ref<ScrollRect> list = pendingPress ? CrossScroll() : Ref<ScrollRect>();
    if (!list) {
        return;
    }
    const Vector2 moved = event.position - *pendingPress;
    const bool horizontal = engine::AxisOf(direction) == RectAxis::Horizontal;
    // The larger part of the movement decides, and a tie goes to the slider. On a horizontal
    // track, 3 across and 8 up scrolls the list, while 8 and 8 moves the handle.
    if ((horizontal ? std::abs(moved.y) > std::abs(moved.x) : std::abs(moved.x) > std::abs(moved.y))) {
        pendingPress.reset();
        scrollingList = list;
        list->OnBeginDrag(event);
    } else {
        TakePress();
    }
}

void Slider::OnDrag(PointerEventData& event) {
    if (scrollingList) {
        scrollingList->OnDrag(event);
    } else if (Accepts(event) && !pendingPress) {
        SetNormalizedValue(ShareAt(event.position) - grabOffset);
    }
}

void Slider::OnEndDrag(PointerEventData& event) {
    if (const Ref<ScrollRect> list = std::exchange(scrollingList, {})) {
        list->OnEndDrag(event);
    }
}

void Slider::OnMove(MoveDirection move) {
    const bool horizontal = engine::AxisOf(direction) == RectAxis::Horizontal;
    // Two equal booleans mean the same axis: Up on a vertical track compares false with false and
    // counts as along it.
    const bool alongTrack = horizontal == (move == MoveDirection::Left || move == MoveDirection::Right);
    if (!AcceptsInput() || GetNavigation() == Navigation::None || !alongTrack) {
        Selectable::OnMove(move);
        return;
    }
    // The inequality flips the direction on a reversed track: Right on one that runs right to left
    // gives true != true, a step back.
    const bool forward = (move == MoveDirection::Right || move == MoveDirection::Up) != engine::IsReversed(direction);
    const float step = wholeNumbers ? 1.0f : (maxValue - minValue) * kKeyStep;
    SetValue(value + (forward ? step : -step));
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // The fields may hold a value outside the range or a fraction where whole numbers are asked
    // for; it is corrected without an event. ShowValue follows because Set skips it when nothing
    // changed.
    Set(value, false);
    ShowValue();
}

} // namespace sitework
