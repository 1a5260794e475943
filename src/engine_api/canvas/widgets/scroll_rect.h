/// Moves content that is larger than its viewport: by dragging, with inertia and elastic ends, by wheel and by bar.
#pragma once

#include "engine_api/canvas/events/event_handlers.h"
#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/event.h"

#include <optional>

namespace sitework {

class RectTransform;
class Scrollbar;

/// What happens at the ends of the content.
enum class ScrollMovement { Unrestricted, Elastic, Clamped };

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    /// Raised with the normalized position, late in each frame in which the content moved or a size changed.
    Event<Vector2> onValueChanged;

    Ref<RectTransform> Content() const { return content; }
    void SetContent(Ref<RectTransform> value) { content = value; }
    /// The object's own rectangle, unless another is set.
    RectTransform& Viewport() const;

    bool IsHorizontal() const { return horizontal; }
    bool IsVertical() const { return vertical; }
    void SetHorizontal(bool value) { horizontal = value; }
    void SetVertical(bool value) { vertical = value; }
    void SetMovement(ScrollMovement value) { movement = value; }
    bool HasInertia() const { return inertia; }
    void SetInertia(bool value) { inertia = value; }

    Ref<Scrollbar> HorizontalScrollbar() const { return horizontalScrollbar; }
    Ref<Scrollbar> VerticalScrollbar() const { return verticalScrollbar; }

    /// Of the content, in canvas units per second of unscaled time.
    Vector2 Velocity() const { return velocity; }
    void SetVelocity(Vector2 value) { velocity = value; }
    void StopMovement() { velocity = {}; }
    bool IsDragging() const { return dragging; }

    /// (0, 1) shows the top left corner, (1, 0) the bottom right. Moving the content by a setter stops it on that axis.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalized(0, value); }
    void SetVerticalNormalizedPosition(float value) { SetNormalized(1, value); }

    /// Scrolls just far enough for an object of the content to be in sight.
    void Reveal(const RectTransform& item);
    /// Scrolls by up to `distance` toward what lies that way, no further than the content's end; false when the list
    /// does not scroll that way or is at its end already. A list that builds only its rows in sight builds the next.
    bool ScrollToward(MoveDirection direction, float distance);

    void OnInitializePotentialDrag(PointerEventData& event) override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;
    void OnScroll(PointerEventData& event) override;

    static void DescribeFields(FieldTable<ScrollRect>& fields);

protected:
    // A subclass that overrides one of these calls it too.
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Span;

    /// What the listeners were last told about.
    struct Reported {
        Vector2 position;
        Vector2 contentSize;
        Vector2 viewSize;

        bool operator==(const Reported&) const = default;
    };

    bool Scrolls(int axis) const { return axis == 0 ? horizontal : vertical; }
    Span Measure(int axis) const;
    void Shift(int axis, float distance);
    void SetNormalized(int axis, float value);
    void Coast(int axis, float deltaTime);
    void TrackDragSpeed(float deltaTime);
    void UpdateScrollbar(int axis, Ref<Scrollbar> scrollbar) const;
    void ReportChange();

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movement = ScrollMovement::Elastic;
    /// About the seconds that overstretched content takes to return.
    float elasticity = 0.1f;
    bool inertia = true;
    /// The share of the speed that is left after a second.
    float decelerationRate = 0.135f;
    /// Canvas units for each notch of the wheel.
    float scrollSensitivity = 80.0f;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    /// Switches a bar's object off while all the content fits.
    bool autoHideScrollbars = false;

    Vector2 velocity;
    bool dragging = false;
    /// Where the dragging pointer last was, in the viewport.
    Vector2 dragPoint;
    /// How far the pointer has moved the content in this frame.
    Vector2 dragStep;
    std::optional<Reported> reported;
    Subscription horizontalBarLink;
    Subscription verticalBarLink;
};

} // namespace sitework
