/// A number that is chosen by dragging a handle along a track. Without a handle and not interactable, a progress bar.
/// In a list that scrolls across its track, a drag that starts across the track scrolls the list and leaves the
/// number as it was; a press takes effect when it becomes a drag along the track or when it is let go.
#pragma once

#include "engine_api/canvas/widgets/selectable.h"
#include "engine_api/canvas/widgets/track_direction.h"
#include "engine_api/objects/event.h"

#include <optional>

namespace sitework {

class RectTransform;
class ScrollRect;

class Slider : public Selectable,
               public IInitializePotentialDragHandler,
               public IBeginDragHandler,
               public IDragHandler,
               public IEndDragHandler {
public:
    /// Raised on every change, also one made by code.
    Event<float> onValueChanged;

    float Value() const { return value; }
    void SetValue(float newValue) { Set(newValue, true); }
    void SetValueWithoutNotify(float newValue) { Set(newValue, false); }

    /// The value as a share of the range, from 0 to 1.
    float NormalizedValue() const;
    void SetNormalizedValue(float share);

    float MinValue() const { return minValue; }
    float MaxValue() const { return maxValue; }
    void SetRange(float min, float max);
    void SetWholeNumbers(bool whole);

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnInitializePotentialDrag(PointerEventData& event) override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;
    void OnMove(MoveDirection move) override;

    static void DescribeFields(FieldTable<Slider>& fields);

protected:
    void OnEnable() override;

private:
    void Set(float newValue, bool notify);
    void ShowValue();
    float ShareAt(Vector2 screenPoint) const;
    /// The nearest list above that scrolls across the track and not along it.
    Ref<ScrollRect> CrossScroll() const;
    void TakePress();

    /// Both move within their parents, by their anchors.
    Ref<RectTransform> fill;
    Ref<RectTransform> handle;
    TrackDirection direction = TrackDirection::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    float value = 0.0f;

    /// Keeps a handle that was taken off its centre from jumping; a share of the track.
    float grabOffset = 0.0f;
    /// A press in a list that scrolls across the track: where it came down, until it is taken or handed on.
    std::optional<Vector2> pendingPress;
    /// The list that a drag across the track was handed to, until the drag ends.
    Ref<ScrollRect> scrollingList;
};

} // namespace sitework
