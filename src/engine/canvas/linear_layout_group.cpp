// Layout groups that put their children in a row or in a column.
#include "engine_api/canvas/linear_layout_group.h"

#include "engine_api/resources/field_table.h"

namespace sitework {

// Lines children up along direction and aligns each one by itself on the other axis.
// CalculateLayoutInput reports the sum of the lengths along and the largest across; SetLayout
// later divides the room really given. Both ask Flexibility who may grow and treat a preferred
// length below the least one as the least one, so measuring and arranging agree.
void HorizontalOrVerticalLayoutGroup::DescribeFields(FieldTable<HorizontalOrVerticalLayoutGroup>& fields) {
    fields.Inherit<LayoutGroup>();
    fields.Add("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
    fields.Add("expandWidth", &HorizontalOrVerticalLayoutGroup::expandWidth);
    fields.Add("expandHeight", &HorizontalOrVerticalLayoutGroup::expandHeight);
}
SITEWORK_COMPONENT(HorizontalLayoutGroup);
SITEWORK_COMPONENT(VerticalLayoutGroup);

// A flexibility that is set, 0 included, decides. Without one, a child grows by a weight of 1 if
// the group expands on this axis and the child requested no length there.
float HorizontalOrVerticalLayoutGroup::Flexibility(const Child& child, RectAxis axis) const {
    if (child.sizes.flexible >= 0) {
        return child.sizes.flexible;
    }
    const bool expands = axis == RectAxis::Horizontal ? expandWidth : expandHeight;
    return expands && Along(child.rect->RequestedSize(), axis) <= 0 ? 1.0f : 0.0f;
}

LayoutSizes HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(RectAxis axis,
                                                                  std::span<const Child> children) const {
    LayoutSizes total{0, 0, 0};
    const bool along = axis == direction;
    for (const Child& child : children) {
        const float flexible = Flexibility(child, axis);
        if (along) {
            total.min += child.sizes.min;
            total.preferred += std::max(child.sizes.preferred, child.sizes.min);
            total.flexible += flexible;
        } else {
            total.min = std::max(total.min, child.sizes.min);
            total.preferred = std::max(total.preferred, std::max(child.sizes.preferred, child.sizes.min));
            total.flexible = std::max(total.flexible, flexible);
        }
    }
    // Without children there are no gaps, and the unsigned size() - 1 would wrap to a huge number.
    if (along && !children.empty()) {
        const float gaps = spacing * static_cast<float>(children.size() - 1);
        total.min += gaps;
        total.preferred += gaps;
    }
    total.min += TotalPadding(axis);
    total.preferred += TotalPadding(axis);
    return total;
}

void HorizontalOrVerticalLayoutGroup::SetLayout(RectAxis axis, std::span<const Child> children) {
    if (axis == direction) {
        ArrangeAlong(children);
    } else {
        ArrangeAcross(axis, children);
    }
}

void HorizontalOrVerticalLayoutGroup::ArrangeAlong(std::span<const Child> children) {
    if (children.empty()) {
        return;
    }
    float sumMin = 0;
    float sumPreferred = 0;
    float sumFlexible = 0;
    for (const Child& child : children) {
        sumMin += child.sizes.min;
        sumPreferred += std::max(child.sizes.preferred, child.sizes.min);
        sumFlexible += Flexibility(child, direction);
    }
    const float gaps = spacing * static_cast<float>(children.size() - 1);
    const float available = Room(direction) - gaps;
    std::vector<float> lengths;
    lengths.reserve(children.size());
    if (available >= sumPreferred) {
        const float extra = available - sumPreferred;
        for (const Child& child : children) {
            // Preferred lengths of 100 and 100 in 300, with flexibilities 1 and 3, split the extra
            // 100 into 25 and 75. If nobody is flexible the extra stays free, and the alignment
            // decides where.
            const float share = sumFlexible > 0 ? extra * Flexibility(child, direction) / sumFlexible : 0;
            lengths.push_back(std::max(child.sizes.preferred, child.sizes.min) + share);
        }
    } else {
        // Not room for all they would like: each gets as much of the way from its least to its preferred length.
        const float t =
            sumPreferred > sumMin ? std::clamp((available - sumMin) / (sumPreferred - sumMin), 0.0f, 1.0f) : 0.0f;
        // Least lengths 40 and 60, both preferring 100, with 150 available: t is (150 - 100) /
        // (200 - 100) = 0.5, giving 70 and 80. With less than the least sum t is 0, and the
        // children overflow rather than shrink further.
        for (const Child& child : children) {
            lengths.push_back(Mathf::Lerp(child.sizes.min, std::max(child.sizes.preferred, child.sizes.min), t));
        }
    }
    float total = gaps;
    for (const float length : lengths) {
        total += length;
    }
    // The cap makes an overflowing line start at the leading padding and run out at the far end,
    // whatever the alignment.
    float position = AlignedStart(direction, std::min(total, Room(direction)));
    for (std::size_t i = 0; i < children.size(); ++i) {
        PlaceChild(*children[i].rect, direction, position, lengths[i]);
        position += lengths[i] + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::ArrangeAcross(RectAxis axis, std::span<const Child> children) {
    const float room = Room(axis);
    for (const Child& child : children) {
        const float preferred = std::max(child.sizes.preferred, child.sizes.min);
        // A flexible child fills the room, any other takes its preferred length up to the room,
        // and neither goes below its least: room 100 and preferred 140 give 100, or 120 if that is
        // the least.
        const float length = Flexibility(child, axis) > 0 ? std::max(room, child.sizes.min)
                                                          : std::max(child.sizes.min, std::min(preferred, room));
        PlaceChild(*child.rect, axis, AlignedStart(axis, length), length);
    }
}

} // namespace sitework
