// Tells a layout group or a size fitter how large its object is to be, whatever its content asks for.
#include "engine_api/canvas/layout_element.h"

#include "engine_api/resources/field_table.h"

namespace sitework {

// Replaces the sizes an object's content asks for, separately for each axis. While enabled, the
// component stands in the Parts of its rectangle, where LayoutPass finds it and applies Override
// on top of what it measured. Enabling and disabling both mark the layout dirty.
void LayoutElement::DescribeFields(FieldTable<LayoutElement>& fields) {
    // Each of these sets one axis and leaves the other as it is, while the plain names below set
    // both at once.
    fields.Shorthand("minWidth",
                     [](LayoutElement& element, const ContentNode& node) { element.min.x = node.As<float>(); });
    fields.Shorthand("minHeight",
                     [](LayoutElement& element, const ContentNode& node) { element.min.y = node.As<float>(); });
    fields.Shorthand("preferredWidth",
                     [](LayoutElement& element, const ContentNode& node) { element.preferred.x = node.As<float>(); });
    fields.Shorthand("preferredHeight",
                     [](LayoutElement& element, const ContentNode& node) { element.preferred.y = node.As<float>(); });
    fields.Shorthand("flexibleWidth",
                     [](LayoutElement& element, const ContentNode& node) { element.flexible.x = node.As<float>(); });
    fields.Shorthand("flexibleHeight",
                     [](LayoutElement& element, const ContentNode& node) { element.flexible.y = node.As<float>(); });
    fields.Add("min", &LayoutElement::min);
    fields.Add("preferred", &LayoutElement::preferred);
    fields.Add("flexible", &LayoutElement::flexible);
    fields.Add("ignoreLayout", &LayoutElement::ignoreLayout);
}
SITEWORK_COMPONENT(LayoutElement);

LayoutSizes LayoutElement::Override(LayoutSizes sizes, RectAxis axis) const {
    const float ownMin = Along(min, axis);
    const float ownPreferred = Along(preferred, axis);
    const float ownFlexible = Along(flexible, axis);
    // A negative value means not set, so 0 is a real override: a preferred length of 0 replaces a
    // content length of 80.
    if (ownMin >= 0) {
        sizes.min = ownMin;
    }
    if (ownPreferred >= 0) {
        sizes.preferred = ownPreferred;
    }
    if (ownFlexible >= 0) {
        sizes.flexible = ownFlexible;
    }
    // The least length wins over the preferred one, wherever either came from: 120 and 80 give a
    // preferred length of 120.
    sizes.preferred = std::max(sizes.preferred, sizes.min);
    return sizes;
}

void LayoutElement::OnEnable() {
    GetRectTransform().Parts().layoutElement = this;
    GetRectTransform().MarkLayoutDirty();
}

void LayoutElement::OnDisable() {
    // The layout pass tests only this pointer, so it must be cleared for the sizes to stop
    // counting.
    GetRectTransform().Parts().layoutElement = nullptr;
    GetRectTransform().MarkLayoutDirty();
}

} // namespace sitework
