// Shows which part of a scroll view's content is in sight, and moves it when dragged.
#include "engine_api/canvas/widgets/scrollbar.h"

#include "engine/canvas/widgets/track.h"
#include "engine_api/canvas/rect_transform_utility.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

// Keeps a value and a handle size, both from 0 to 1, and places the handle along its parent to
// show them. Presses and drags become shares of that parent's length, then values through
// SetValue, which tells listeners. The grab offset set on a press keeps the handle from jumping
// during the drag that follows.
void Scrollbar::DescribeFields(FieldTable<Scrollbar>& fields) {
    fields.Inherit<Selectable>();
    fields.Add("handle", &Scrollbar::handle);
    fields.Add("direction", &Scrollbar::direction);
    fields.Add("value", &Scrollbar::value);
    fields.Add("size", &Scrollbar::size);
}
SITEWORK_COMPONENT(Scrollbar);

void Scrollbar::SetValue(float newValue) {
    const float clamped = std::clamp(newValue, 0.0f, 1.0f);
    if (clamped != value) {
        value = clamped;
        ShowValue();
        onValueChanged.Raise(value);
    }
}

// ScrollRect reports its position through this in LateUpdate; raising onValueChanged here would
// call its SetNormalized and zero its velocity.
void Scrollbar::SetValueWithoutNotify(float newValue) {
    value = std::clamp(newValue, 0.0f, 1.0f);
    ShowValue();
}

void Scrollbar::SetSize(float share) {
    const float clamped = std::clamp(share, 0.0f, 1.0f);
    if (clamped != size) {
        size = clamped;
        ShowValue();
    }
}

void Scrollbar::ShowValue() {
    if (handle) {
        engine::PlaceAlong(*handle, direction, HandleStart(), HandleStart() + size);
    }
}

void Scrollbar::OnPointerDown(PointerEventData& event) {
    Selectable::OnPointerDown(event);
    if (!Accepts(event) || !handle || !handle->ParentRect()) {
        return;
    }
    const float share = engine::ShareAlong(*handle->ParentRect(), direction, event.position);
    if (RectTransformUtility::RectangleContainsScreenPoint(*handle, event.position)) {
        grabOffset = share - HandleStart();
    } else {
        // A press beside the handle brings the handle's middle there.
        grabOffset = size / 2;
        // With size 0.2, a press at 0.5 gives (0.5 - 0.1) / 0.8 = 0.5. A full-size handle has no
        // room to move, and the check avoids dividing by zero.
        SetValue(size < 1 ? (share - grabOffset) / (1 - size) : 0);
    }
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& event) {
    // The handle follows from the first movement, without waiting for the drag threshold.
    event.useDragThreshold = false;
}

void Scrollbar::OnDrag(PointerEventData& event) {
    if (!Accepts(event) || !handle || !handle->ParentRect() || size >= 1) {
        return;
    }
    const float share = engine::ShareAlong(*handle->ParentRect(), direction, event.position);
    SetValue((share - grabOffset) / (1 - size));
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    ShowValue();
}

} // namespace sitework
