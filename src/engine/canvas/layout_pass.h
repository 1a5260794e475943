/// Sizes and places the rectangles that layout groups and size fitters control, when something about them changed.
#pragma once

#include "engine_api/canvas/layout_element.h"
#include "engine_api/objects/ref.h"

#include <vector>

namespace sitework {
class LayoutGroup;
class RectTransform;
} // namespace sitework

namespace sitework::engine {

class LayoutPass {
public:
    /// Queues the outermost rectangle whose layout includes this one.
    void MarkDirty(RectTransform& rect);
    bool IsDue() const { return !queued.empty(); }
    bool IsRunning() const { return running; }

    /// Lays out everything queued; returns how many rectangles were laid out.
    int Run();
    /// Lays out one rectangle and what lies below it, at once.
    int RunNow(RectTransform& root);

    /// What a child asks of its group along an axis, from its own size, its content and its layout element.
    static LayoutSizes SizesOf(const RectTransform& rect, RectAxis axis);
    /// Gives a child a place along an axis without touching the size it asked for.
    static void Place(RectTransform& child, RectAxis axis, float start, float length);
    /// Sets the length of a rectangle that fits its content.
    static void Resize(RectTransform& rect, RectAxis axis, float length);

private:
    void Measure(RectTransform& rect, RectAxis axis);
    void Arrange(RectTransform& rect, RectAxis axis);
    void Collect(RectTransform& rect, std::vector<RectTransform*>& found) const;
    static bool IsControlled(const RectTransform& rect);

    std::vector<Ref<RectTransform>> queued;
    bool running = false;
    int counted = 0;
};

} // namespace sitework::engine
