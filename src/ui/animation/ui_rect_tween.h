/// Animates the vectors of a rect transform: position, anchors, offsets, size and pivot, so that a panel slides or
/// resizes. One of the tweens of the state animator.
#pragma once

#include "engine_api/math/vector2.h"
#include "engine_api/objects/ref.h"
#include "foundation/math/vector2_tween.h"
#include "ui/animation/tweened_property.h"
#include "ui/animation/ui_tween.h"

#include <array>

namespace sitework {

class RectTransform;

class UIRectTween final : public UITween {
public:
    using Property = TweenedProperty<Vector2, Vector2Tween>;

    TweenState GetState() const override;
    UITweenKind GetKind() const override { return UITweenKind::Rect; }
    void Init() override;
    void Start(UIState state, float seconds) override;
    void Finish(UIState state) override;
    void Advance(float dt) override;
    void Snap(UIState state) override;
    void Capture() override;
    void Apply() override;

    Ref<RectTransform> target;
    Property anchoredPosition{false, {}, {}};
    Property anchorMin{false, {}, {}};
    Property anchorMax{false, {}, {}};
    Property offsetMin{false, {}, {}};
    Property offsetMax{false, {}, {}};
    Property sizeDelta{false, {}, {}};
    Property pivot{false, {}, {}};

    static void DescribeFields(FieldTable<UIRectTween>& fields);

private:
    static constexpr int kPropertyCount = 7;

    /// In the order of writing: the offset setters move the position and the size, so they come after them.
    std::array<Property*, kPropertyCount> Ordered();
    std::array<const Property*, kPropertyCount> Ordered() const;
    static Vector2 Read(const RectTransform& rect, int index);
    static void Write(RectTransform& rect, int index, Vector2 value);

    /// Place in `Ordered` of the first enabled property, which alone reports the state; -1 for none.
    int primary = -1;
};

} // namespace sitework
