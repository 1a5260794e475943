// The scroll views of the immediate-mode interface: their bars, the drag of a thumb, and the wheel over them.
#include "engine/gui/gui_scroll_views.h"

#include <algorithm>

namespace sitework::engine {
namespace {

// Begin lays out a scroll view and End closes it, and a stack of ids pairs the two. Begin decides
// which bars are needed, runs them against the current event, clamps the position and pushes a
// scope that shifts and clips the content. The position itself belongs to the caller, who passes
// it in and gets the new one back. Only the scroll range and a wheel step still to be applied are
// kept here, by control id: End stores the step and the next Begin adds it.
constexpr float kScrollbarSize = 12; // points across a scroll bar
constexpr float kMinimumThumb = 16;  // points along it
constexpr float kWheelLine = 20;     // points scrolled by one line of the wheel

} // namespace

Vector2 GuiContext::ScrollViews::Begin(const Rect& rect, Vector2 scroll, const Rect& view, bool alwaysHorizontal,
                                       bool alwaysVertical, const GuiStylePtr& horizontal,
                                       const GuiStylePtr& vertical) {
    // All three ids are taken on every call, even when no bar shows, so the sequence of NextId
    // calls does not change as bars come and go.
    const int id = context.NextId(ControlKind::ScrollView, rect);
    const int verticalId = context.NextId(ControlKind::VerticalBar, rect);
    const int horizontalId = context.NextId(ControlKind::HorizontalBar, rect);
    context.nextName.clear();
    ScrollState& state = scrolls[id];
    const Rect screen = context.ToScreen(rect);
    bool needVertical = alwaysVertical || view.height > screen.height;
    bool needHorizontal = alwaysHorizontal || view.width > screen.width - (needVertical ? kScrollbarSize : 0);
    // A horizontal bar takes 12 points off the height, which can make a vertical one necessary. In
    // a 100 by 100 view, content 120 wide and 95 high fits in height at first, but not in the 88
    // points left above the bar, so both bars appear.
    if (needHorizontal && !needVertical && view.height > screen.height - kScrollbarSize) {
        needVertical = true;
    }
    const Rect clip{screen.x, screen.y, screen.width - (needVertical ? kScrollbarSize : 0),
                    screen.height - (needHorizontal ? kScrollbarSize : 0)};
    // Zero on an axis where the content fits. End reads this range to decide whether the wheel has
    // anything to move.
    state.maximum = {std::max(0.0f, view.width - clip.width), std::max(0.0f, view.height - clip.height)};
    const Vector2 before = scroll;
    // The wheel step left by the last End is applied after `before` is taken, so that it counts as
    // a change below.
    scroll += state.pending;
    state.pending = {};

    const auto bar = [&](bool isVertical, int barId, const GuiStylePtr& barStyle) {
        const float length = isVertical ? clip.height : clip.width;
        const float viewLength = isVertical ? view.height : view.width;
        const float maximum = isVertical ? state.maximum.y : state.maximum.x;
        float& position = isVertical ? scroll.y : scroll.x;
        const Rect track = isVertical ? Rect{clip.XMax(), clip.y, kScrollbarSize, clip.height}
                                      : Rect{clip.x, clip.YMax(), clip.width, kScrollbarSize};
        // The thumb's share of the track is the visible share of the content: a track of 100 over
        // content of 400 gives 25, and over 1000 gives 10, raised to 16. The inner min keeps the
        // lower bound from passing the upper one on a track shorter than 16.
        const float thumb =
            std::clamp(viewLength > 0 ? length * length / viewLength : length, std::min(kMinimumThumb, length), length);
        const float travel = length - thumb;
        const Vector2 mouse = context.MouseScreen();
        const float along = isVertical ? mouse.y - track.y : mouse.x - track.x;
        if (context.event.type == GuiEventType::MouseDown && context.event.button == 0 && context.MouseOver(track)) {
            context.activeControl = barId;
            const float thumbAt = maximum > 0 ? position / maximum * travel : 0;
            // A press beside the thumb centres the thumb on it; a press on the thumb leaves the
            // position alone. With a track of 100, a thumb of 25 and a maximum of 300, a press at
            // 50 gives (50 - 12.5) / 75 * 300 = 150.
            if (along < thumbAt || along > thumbAt + thumb) {
                position = travel > 0 ? (along - thumb * 0.5f) / travel * maximum : 0;
            }
            context.dragStartMouse = mouse;
            // The rect's x holds the starting scroll position, for the vertical bar too. Each drag
            // event is measured from this start and not added to the last one, so rounding does
            // not pile up.
            context.dragStartRect.x = position;
            context.event.Use();
        } else if (context.event.type == GuiEventType::MouseDrag && context.activeControl == barId) {
            const float moved = isVertical ? mouse.y - context.dragStartMouse.y : mouse.x - context.dragStartMouse.x;
            position = context.dragStartRect.x + (travel > 0 ? moved / travel * maximum : 0);
            context.event.Use();
        } else if (context.event.type == GuiEventType::MouseUp && context.activeControl == barId) {
            context.activeControl = 0;
            context.event.Use();
        }
        position = std::clamp(position, 0.0f, maximum);
        if (context.Drawing()) {
            const GuiStyle& trackStyle = context.StyleOr(barStyle, isVertical ? context.skin->verticalScrollbar
                                                                              : context.skin->horizontalScrollbar);
            const GuiStyle& thumbStyle = context.StyleOr(nullptr, isVertical ? context.skin->verticalScrollbarThumb
                                                                             : context.skin->horizontalScrollbarThumb);
            context.DrawStyle(track, trackStyle.normal);
            const float thumbAt = maximum > 0 ? position / maximum * travel : 0;
            const Rect knob = isVertical ? Rect{track.x + 2, track.y + thumbAt, kScrollbarSize - 4, thumb}
                                         : Rect{track.x + thumbAt, track.y + 2, thumb, kScrollbarSize - 4};
            context.DrawStyle(knob, context.StateFor(thumbStyle, context.MouseOver(track),
                                                     context.activeControl == barId, false, false));
        }
    };
    // The caller's position may lie outside the range, as when the content has shrunk. It is
    // clamped before the bars use it to place their thumbs, and here also for an axis that has no
    // bar.
    scroll.x = std::clamp(scroll.x, 0.0f, state.maximum.x);
    scroll.y = std::clamp(scroll.y, 0.0f, state.maximum.y);
    if (context.Drawing()) {
        context.DrawStyle(screen, context.StyleOr(nullptr, context.skin->scrollView).normal);
    }
    if (needVertical) {
        bar(true, verticalId, vertical);
    }
    if (needHorizontal) {
        bar(false, horizontalId, horizontal);
    }
    if (scroll != before) {
        context.changed = true;
    }

    Scope scope;
    // Puts the content point at view.x + scroll.x, view.y + scroll.y on the clip's top left
    // corner. With the clip at y 50, a scroll of 30 and view.y 0, the origin is 20, so content at
    // y 30 shows at 50.
    scope.origin = {clip.x - scroll.x - view.x, clip.y - scroll.y - view.y};
    // Cutting with the outer clip keeps a nested view from showing, or taking the wheel, outside
    // the view around it.
    scope.clip = Intersect(context.scopes.back().clip, clip);
    scope.scrollId = id;
    scope.scrollArea = scope.clip;
    // The screen position is read while the outer scope is still current, then made relative to
    // the new origin, so that controls inside can compare it with their own rects.
    const Vector2 mouse = context.MouseScreen();
    context.scopes.push_back(scope);
    context.event.mousePosition = mouse - scope.origin;
    scrollStack.push_back(id);
    return scroll;
}

void GuiContext::ScrollViews::End(bool handleWheel) {
    // The bottom scope is never popped, and an End without an open scroll view is ignored.
    if (context.scopes.size() <= 1 || scrollStack.empty()) {
        return;
    }
    const Scope scope = context.scopes.back();
    const Vector2 mouse = context.MouseScreen();
    context.scopes.pop_back();
    scrollStack.pop_back();
    context.event.mousePosition = mouse - context.scopes.back().origin;
    // An inner view ends before the one around it and so gets the wheel first. If its content
    // fits, it leaves the event to the outer view; if it has a range, it takes the event even when
    // already at the end.
    if (handleWheel && context.event.type == GuiEventType::ScrollWheel && context.TakesMouse() &&
        scope.scrollArea.Contains(mouse)) {
        ScrollState& state = scrolls[scope.scrollId];
        const Vector2 step = context.event.delta * kWheelLine;
        if ((step.y != 0 && state.maximum.y > 0) || (step.x != 0 && state.maximum.x > 0)) {
            // Begin has already returned this pass's position, so the step waits for the next
            // Begin with the same id. A delta of 3 lines adds 60 points.
            state.pending += step;
            context.event.Use();
        }
    }
}

// Only the open views are dropped; the ranges and waiting wheel steps stay in `scrolls`.
void GuiContext::ScrollViews::ClearStack() {
    scrollStack.clear();
}

} // namespace sitework::engine
