// Slides a one-line label that is wider than its view to the left and back, pausing at both ends: one unit a frame, the
// pauses on unscaled time.
#include "ui/controls/marquee_scroller.h"

#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "ui/canvas/interface_root.h"

namespace sitework {

namespace {
/// Units a frame.
constexpr float kStep = 1.0f;
} // namespace

// Measures the label against its view and, from the result, starts or stops the managed updates
// that move the content. Refresh is the way in: it measures now or a frame later, and an inactive
// object is measured at once, since it could not run the coroutine. While the direction is Stopped
// there is no update subscription.
void MarqueeScroller::Refresh(bool immediate) {
    if (immediate || !GetGameObject().IsActiveInHierarchy()) {
        Measure();
    } else {
        StartCoroutine(MeasureNextFrame());
    }
}

Routine MarqueeScroller::MeasureNextFrame() {
    co_await NextFrame();
    Measure();
}

void MarqueeScroller::Measure() {
    viewWidth = view->Size().x;
    textWidth = label->PreferredWidth();
    // A view of 200 and a text of 260 give -60, the leftmost position; a text that just fits gives
    // 0 and does not scroll.
    minX = viewWidth - textWidth;
    SetScrolling(minX < 0.0f);
}

void MarqueeScroller::SetScrolling(bool run) {
    if (direction != MarqueeDirection::Stopped) {
        position = {};
        content->SetAnchoredPosition({});
        pauseTimer = 0.0f;
    }
    // Subscribes only when leaving Stopped. A refresh during a scroll puts the content back at the
    // start but keeps direction and pause, and adds no second subscription.
    if (direction == MarqueeDirection::Stopped && run) {
        pausing = true;
        direction = MarqueeDirection::Left;
        SubscribeUpdate(InterfaceRoot::UpdateChannel());
    } else if (direction != MarqueeDirection::Stopped && !run) {
        UnsubscribeUpdate();
        direction = MarqueeDirection::Stopped;
    }
}

void MarqueeScroller::OnManagedUpdate() {
    if (pausing) {
        if (pauseTimer <= pauseTime) {
            pauseTimer += Time::UnscaledDeltaTime();
            return;
        }
        // The frame that ends a pause goes on to move.
        pauseTimer = 0.0f;
        pausing = false;
    }
    if (direction == MarqueeDirection::Left) {
        // Moves in whole units, so the end may be passed by less than one: with minX -60.5 the
        // label turns at -61. The frame that turns moves nothing.
        if (position.x > minX) {
            position.x -= kStep;
        } else {
            pausing = true;
            direction = MarqueeDirection::Right;
            return;
        }
    } else if (direction == MarqueeDirection::Right) {
        if (position.x < maxX) {
            position.x += kStep;
        } else {
            pausing = true;
            direction = MarqueeDirection::Left;
            return;
        }
    }
    content->SetAnchoredPosition(position);
}

void MarqueeScroller::DescribeFields(FieldTable<MarqueeScroller>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("view", &MarqueeScroller::view);
    fields.Require("content", &MarqueeScroller::content);
    fields.Require("label", &MarqueeScroller::label);
    fields.Add("pauseTime", &MarqueeScroller::pauseTime);
}

SITEWORK_COMPONENT(MarqueeScroller);

} // namespace sitework
