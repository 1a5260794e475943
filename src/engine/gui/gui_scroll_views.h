/// The scroll views of the immediate-mode interface: where each one is scrolled to, its bars and the wheel over it.
/// Only the context's own sources include it.
#pragma once

#include "engine/gui/gui_context.h"

#include <unordered_map>
#include <vector>

namespace sitework::engine {

class GuiContext::ScrollViews {
public:
    explicit ScrollViews(GuiContext& context) : context(context) {}

    Vector2 Begin(const Rect& rect, Vector2 scroll, const Rect& view, bool alwaysHorizontal, bool alwaysVertical,
                  const GuiStylePtr& horizontal, const GuiStylePtr& vertical);
    void End(bool handleWheel);
    /// A pass that ended inside a scroll view leaves none open.
    void ClearStack();

private:
    struct ScrollState {
        Vector2 pending;
        Vector2 maximum;
        Rect verticalBar;
        Rect horizontalBar;
        float viewHeight = 0;
        float viewWidth = 0;
    };

    GuiContext& context;
    std::unordered_map<int, ScrollState> scrolls;
    std::vector<int> scrollStack;
};

} // namespace sitework::engine
