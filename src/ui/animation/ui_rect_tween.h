/// Animates the vectors of a rect transform: position, anchors, offsets, size and pivot, so that a panel slides or
/// resizes. One of the tweens of the state animator.
#pragma once

#include "engine_api/math/vector2.h"
#include "foundation/math/vector2_tween.h"
#include "ui/animation/ui_properties_tween.h"

namespace sitework {

class RectTransform;

class UIRectTween final : public UIPropertiesTween<UIRectTween, RectTransform, UITweenKind::Rect> {
public:
    using Property = TweenedProperty<Vector2, Vector2Tween>;

    Property anchoredPosition{false, {}, {}};
    Property anchorMin{false, {}, {}};
    Property anchorMax{false, {}, {}};
    Property offsetMin{false, {}, {}};
    Property offsetMax{false, {}, {}};
    Property sizeDelta{false, {}, {}};
    Property pivot{false, {}, {}};

    static void DescribeFields(FieldTable<UIRectTween>& fields);

    /// In the order of writing: the offset setters move the position and the size, so they come after them.
    template <class Self>
    static auto Properties(Self& self);
};

extern template class UIPropertiesTween<UIRectTween, RectTransform, UITweenKind::Rect>;

} // namespace sitework
