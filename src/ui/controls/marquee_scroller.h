/// Slides a one-line label that is wider than its view to the left and back, pausing at both ends: one unit a frame,
/// the pauses on unscaled time. Labels that fit stand still.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/math/vector2.h"
#include "foundation/core/managed_behaviour.h"

namespace sitework {

class RectTransform;
class Text;

enum class MarqueeDirection : std::int32_t { Stopped = 0, Left = 1, Right = 2 };

class MarqueeScroller : public ManagedBehaviour {
public:
    /// Measures now, or a frame later, once the text's layout is up to date.
    void Refresh(bool immediate);
    /// Stops and puts the label back at its start.
    void Stop() { SetScrolling(false); }
    MarqueeDirection Direction() const { return direction; }

    Ref<RectTransform> view;
    Ref<RectTransform> content;
    Ref<Text> label;
    /// Seconds at each end.
    float pauseTime = 2.0f;

    static void DescribeFields(FieldTable<MarqueeScroller>& fields);

protected:
    void OnManagedUpdate() override;
    void OnDestroy() override { UnsubscribeAll(); }
    /// A label given its text while hidden measured nothing: it is measured again as it shows.
    void OnEnable() override { Refresh(false); }

private:
    void Measure();
    Routine MeasureNextFrame();
    void SetScrolling(bool run);

    float textWidth = 0.0f;
    float viewWidth = 0.0f;
    float maxX = 0.0f;
    float minX = 0.0f;
    Vector2 position;
    MarqueeDirection direction = MarqueeDirection::Stopped;
    bool pausing = false;
    float pauseTimer = 0.0f;
};

} // namespace sitework
