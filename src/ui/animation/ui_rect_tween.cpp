// Animates the vectors of a rect transform: position, anchors, offsets, size and pivot, so that a panel slides or
// resizes.
#include "ui/animation/ui_rect_tween.h"

#include "engine_api/canvas/rect_transform.h"
#include "ui/animation/tweened_property_fields.h"

namespace sitework {

// Pairs each vector of the tween with the getter and setter of the rect transform that move it.
// The shared body walks this tuple to start, advance, capture and write. The bindings refer to the
// tween's own properties, so the tuple must not outlive it.
template <class Self>
auto UIRectTween::Properties(Self& self) {
    using R = RectTransform;
    // Of two enabled properties that touch the same value, the later entry wins: a size delta
    // replaces the size that the offsets have just set.
    return std::tuple{Bind<&R::AnchoredPosition, &R::SetAnchoredPosition>(self.anchoredPosition),
                      Bind<&R::AnchorMax, &R::SetAnchorMax>(self.anchorMax),
                      Bind<&R::AnchorMin, &R::SetAnchorMin>(self.anchorMin),
                      Bind<&R::OffsetMax, &R::SetOffsetMax>(self.offsetMax),
                      Bind<&R::OffsetMin, &R::SetOffsetMin>(self.offsetMin),
                      Bind<&R::SizeDelta, &R::SetSizeDelta>(self.sizeDelta),
                      Bind<&R::Pivot, &R::SetPivot>(self.pivot)};
}

// Has to follow Properties, whose return type is known only once its body has been seen.
template class UIPropertiesTween<UIRectTween, RectTransform, UITweenKind::Rect>;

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
