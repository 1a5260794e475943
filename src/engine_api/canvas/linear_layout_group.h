/// Layout groups that put their children in a row or in a column.
#pragma once

#include "engine_api/canvas/layout_group.h"

namespace sitework {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    static void DescribeFields(FieldTable<HorizontalOrVerticalLayoutGroup>& fields);

    float Spacing() const { return spacing; }
    void SetSpacing(float value) { Set(spacing, value); }

    /// Makes the children flexible that have no size or flexibility of their own. On at first across the line only.
    void SetChildForceExpandWidth(bool value) { Set(expandWidth, value); }
    void SetChildForceExpandHeight(bool value) { Set(expandHeight, value); }

protected:
    explicit HorizontalOrVerticalLayoutGroup(RectAxis direction)
        : direction(direction), expandWidth(direction == RectAxis::Vertical), expandHeight(!expandWidth) {}

    LayoutSizes CalculateLayoutInput(RectAxis axis, std::span<const Child> children) const override;
    void SetLayout(RectAxis axis, std::span<const Child> children) override;

private:
    float Flexibility(const Child& child, RectAxis axis) const;
    void ArrangeAlong(std::span<const Child> children);
    void ArrangeAcross(RectAxis axis, std::span<const Child> children);

    RectAxis direction;
    float spacing = 0;
    bool expandWidth;
    bool expandHeight;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(RectAxis::Horizontal) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(RectAxis::Vertical) {}
};

} // namespace sitework
