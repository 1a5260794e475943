/// A rectangle that is anchored in its parent's rectangle. Canvas units, with y running up.
#pragma once

#include "engine_api/math/rect.h"
#include "engine_api/objects/transform.h"

#include <array>

namespace sitework {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class LayoutElement;
class LayoutGroup;
class Mask;

namespace engine {
class LayoutPass;
struct RectContent;
} // namespace engine

enum class RectAxis { Horizontal, Vertical };

constexpr float& Along(Vector2& vector, RectAxis axis) {
    return vector[static_cast<int>(axis)];
}

constexpr float Along(const Vector2& vector, RectAxis axis) {
    return vector[static_cast<int>(axis)];
}

/// The canvas components of one object, which enter themselves here so that drawing and layout need not search.
struct CanvasParts {
    Ref<Canvas> canvas; ///< Also while it is disabled; the others only while they are enabled.
    Ref<CanvasGroup> group;
    Ref<Graphic> graphic;
    Ref<Mask> mask;
    Ref<LayoutElement> layoutElement;
    Ref<LayoutGroup> layoutGroup;
    Ref<ContentSizeFitter> fitter;
};

/// The anchors are shares of the parent's rectangle. The size is the distance between them plus `SizeDelta`; the
/// pivot lies at `AnchoredPosition` from the point that divides the anchors as the pivot divides the rectangle.
///
///     GameObject& row = GameObject::Create<RectTransform>("Row", list);
class RectTransform : public Transform {
public:
    static constexpr Vector2 kDefaultSize{100, 100};

    static void DescribeFields(FieldTable<RectTransform>& fields);

    /// Throws `std::logic_error` if the object has an ordinary transform.
    static RectTransform& Of(const GameObject& object);
    static RectTransform& Of(const Component& component) { return Of(component.GetGameObject()); }

    Vector2 AnchorMin() const { return anchorMin; }
    Vector2 AnchorMax() const { return anchorMax; }
    Vector2 Pivot() const { return pivot; }
    Vector2 AnchoredPosition() const { return anchoredPosition; }
    Vector2 SizeDelta() const { return sizeDelta; }
    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 value);
    void SetAnchoredPosition(Vector2 value);
    void SetSizeDelta(Vector2 value);

    /// From the lower anchor to the lower left corner, and from the upper anchor to the upper right corner.
    /// Setting one leaves the other corner in place, and so rewrites position and size delta.
    Vector2 OffsetMin() const { return anchoredPosition - Vector2::Scale(sizeDelta, pivot); }
    Vector2 OffsetMax() const { return OffsetMin() + sizeDelta; }
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);

    void SetSizeWithCurrentAnchors(RectAxis axis, float length);

    /// In the object's own space, whose origin is the pivot.
    Rect GetRect() const { return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y}; }
    Vector2 Size() const { return size; }

    /// Clockwise from the lower left.
    std::array<Vector3, 4> WorldCorners() const;

    Ref<RectTransform> ParentRect() const { return parentRect; }

    /// The size that content or code gave it, which a layout group respects; 0 along an axis where none was given.
    Vector2 RequestedSize() const { return requestedSize; }

    CanvasParts& Parts() { return parts; }
    const CanvasParts& Parts() const { return parts; }

    /// Has the canvas collect its graphics again before it is next drawn or hit.
    void MarkPictureDirty() const;
    /// Has the layout that this rectangle is part of run again before the frame is drawn.
    void MarkLayoutDirty();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnChildrenChanged() override;
    void OnTransformChanged(const Transform& source) override;
    void OnLocalPositionWritten() override;
    void OnAttached(bool keptWorldPose) override;

private:
    friend class engine::LayoutPass;
    friend struct engine::RectContent;

    Rect ParentArea() const;
    /// Where the pivot lies, in the parent's space, at an anchored position of zero.
    Vector2 AnchorPoint() const;
    /// Derives size and local position, here and below.
    void Resolve();

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta = kDefaultSize;
    Vector2 requestedSize;

    Vector2 size = kDefaultSize;
    Vector2 resolvedPivot{0.5f, 0.5f};
    Ref<RectTransform> parentRect;
    CanvasParts parts;
    bool layoutQueued = false;
    /// While content is read: whether it gave the anchors, so that a size alone centres the rectangle.
    bool anchorGiven = false;
};

} // namespace sitework
