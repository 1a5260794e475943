/// The base of the components that size and place their object's children.
#pragma once

#include "engine_api/canvas/layout_element.h"
#include "engine_api/canvas/text_anchor.h"

#include <array>
#include <span>
#include <vector>

namespace sitework {

/// Layout runs at the end of a frame in which something changed: first all widths, then all heights. Along each axis
/// the groups are measured from the inside out and then arranged from the outside in.
class LayoutGroup : public CanvasComponent {
public:
    static void DescribeFields(FieldTable<LayoutGroup>& fields);

    const RectOffset& Padding() const { return padding; }
    void SetPadding(const RectOffset& value) { Set(padding, value); }
    TextAnchor ChildAlignment() const { return childAlignment; }
    void SetChildAlignment(TextAnchor value) { Set(childAlignment, value); }

    /// What the group asked for when it was last laid out.
    const LayoutSizes& Sizes(RectAxis axis) const { return sizes[static_cast<int>(axis)]; }

protected:
    struct Child {
        RectTransform* rect;
        LayoutSizes sizes; ///< Along the axis at hand.
    };

    /// Both get the children that are active and do not ignore the layout.
    virtual LayoutSizes CalculateLayoutInput(RectAxis axis, std::span<const Child> children) const = 0;
    virtual void SetLayout(RectAxis axis, std::span<const Child> children) = 0;

    void OnEnable() override;
    void OnDisable() override;

    float TotalPadding(RectAxis axis) const;
    /// The length of the rectangle within the padding.
    float Room(RectAxis axis) const;
    /// Where something of this length starts when it is aligned within the padding.
    float AlignedStart(RectAxis axis, float length) const;
    /// `start` counts from the left or the top edge.
    static void PlaceChild(RectTransform& child, RectAxis axis, float start, float length);

    template <class T>
    void Set(T& field, const T& value) {
        if (Change(field, value)) {
            GetRectTransform().MarkLayoutDirty();
        }
    }

private:
    friend class engine::LayoutPass;

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::TopLeft;

    std::array<LayoutSizes, 2> sizes;
    std::vector<Child> measuredChildren;
};

} // namespace sitework
