/// Shows which part of a scroll view's content is in sight, and moves it when dragged.
#pragma once

#include "engine_api/canvas/widgets/selectable.h"
#include "engine_api/canvas/widgets/track_direction.h"
#include "engine_api/objects/event.h"

namespace sitework {

class RectTransform;

class Scrollbar : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    Event<float> onValueChanged;

    /// From 0 to 1.
    float Value() const { return value; }
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);

    /// The handle's share of the track.
    float Size() const { return size; }
    void SetSize(float share);

    void OnPointerDown(PointerEventData& event) override;
    void OnInitializePotentialDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;

    static void DescribeFields(FieldTable<Scrollbar>& fields);

protected:
    void OnEnable() override;

private:
    float HandleStart() const { return value * (1.0f - size); }
    void ShowValue();

    /// Moves within its parent, by its anchors.
    Ref<RectTransform> handle;
    TrackDirection direction = TrackDirection::BottomToTop;
    float value = 0.0f;
    float size = 0.2f;

    /// From the handle's start to where it is held; a share of the track.
    float grabOffset = 0.0f;
};

} // namespace sitework
