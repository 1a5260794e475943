/// Finds widgets and labels on the live canvases by name and by text, as a replay asks for them.
#pragma once

#include "engine/input/widget_locator.h"

namespace sitework {
class RectTransform;
}

namespace sitework::engine {

class CanvasWidgetLocator : public WidgetLocator {
public:
    std::optional<WidgetPlace> FindWidget(std::string_view path) const override;
    std::optional<WidgetPlace> FindText(std::string_view text) const override;

    /// Where the rectangle is on the screen, and whether a press at its centre would reach it.
    static WidgetPlace PlaceOf(const RectTransform& rect);
};

} // namespace sitework::engine
