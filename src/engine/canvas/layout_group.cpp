// The base of the components that size and place their object's children.
#include "engine_api/canvas/layout_group.h"

#include "engine/canvas/layout_pass.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

// Keeps the padding, the alignment and the registration that layout groups share. An enabled group
// stands in its rectangle's Parts, where LayoutPass finds it; derived groups then take their space
// from Room and place children through AlignedStart and PlaceChild.
void LayoutGroup::DescribeFields(FieldTable<LayoutGroup>& fields) {
    fields.Add("padding", &LayoutGroup::padding);
    fields.Add("align", &LayoutGroup::childAlignment);
}

void LayoutGroup::OnEnable() {
    GetRectTransform().Parts().layoutGroup = this;
    GetRectTransform().MarkLayoutDirty();
}

void LayoutGroup::OnDisable() {
    GetRectTransform().Parts().layoutGroup = nullptr;
    GetRectTransform().MarkLayoutDirty();
}

float LayoutGroup::TotalPadding(RectAxis axis) const {
    return static_cast<float>(axis == RectAxis::Horizontal ? padding.Horizontal() : padding.Vertical());
}

float LayoutGroup::Room(RectAxis axis) const {
    return Along(GetRectTransform().Size(), axis) - TotalPadding(axis);
}

float LayoutGroup::AlignedStart(RectAxis axis, float length) const {
    const Vector2 share = LeadingShare(childAlignment);
    const float leading = static_cast<float>(axis == RectAxis::Horizontal ? padding.left : padding.top);
    // With room 200, length 80 and a share of 0.5 the start is 60 past the padding. A length
    // beyond the room makes the difference negative and moves the start back.
    return leading + (Room(axis) - length) * Along(share, axis);
}

void LayoutGroup::PlaceChild(RectTransform& child, RectAxis axis, float start, float length) {
    engine::LayoutPass::Place(child, axis, start, length);
}

} // namespace sitework
