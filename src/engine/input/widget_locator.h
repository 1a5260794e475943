/// How a replay sees the interface: the way a player would, by what is on the screen.
#pragma once

#include "engine_api/math/vector2.h"

#include <optional>
#include <string_view>

namespace sitework::engine {

/// Where something is on the screen, in pixels from the bottom left corner.
struct WidgetPlace {
    Vector2 center;
    Vector2 size;

    /// Whether a press at the centre would reach it: it is interactable and nothing covers it.
    bool reachable = false;
};

/// Where several things match, both look-ups prefer one that is reachable.
class WidgetLocator {
public:
    virtual ~WidgetLocator() = default;

    /// The visible object of that name. "Options/Back" is a Back anywhere below an Options.
    virtual std::optional<WidgetPlace> FindWidget(std::string_view path) const = 0;

    /// The visible label that contains these words, markup aside.
    virtual std::optional<WidgetPlace> FindText(std::string_view text) const = 0;
};

} // namespace sitework::engine

namespace sitework::engine {

/// The locator over the live canvases of the running engine.
const WidgetLocator& InterfaceWidgets();

} // namespace sitework::engine
