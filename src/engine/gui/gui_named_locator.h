/// The widgets that replays find in the immediate-mode interface: the named controls and the labels of the last
/// drawing pass, where they stood on the screen, and whether a press there would reach them. Only the context's own
/// source includes it.
#pragma once

#include "engine/gui/gui_context.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sitework::engine {

class GuiContext::NamedLocator : public WidgetLocator {
public:
    explicit NamedLocator(const GuiContext& context) : context(context) {}

    std::optional<WidgetPlace> FindWidget(std::string_view path) const override {
        // A whole name first: "Log" is the window before it is the Log toggle of another window.
        if (std::optional<WidgetPlace> exact =
                Find(context.named, [&](const Named& named) { return named.path == path; })) {
            return exact;
        }
        return Find(context.named, [&](const Named& named) { return Matches(named.path, path); });
    }

    std::optional<WidgetPlace> FindText(std::string_view text) const override {
        return Find(context.labels, [&](const Named& named) { return named.path.find(text) != std::string::npos; });
    }

private:
    static bool Matches(std::string_view name, std::string_view path) {
        if (name == path) {
            return true;
        }
        // "Log/Clear" is a Clear in the window Log; a plain name matches whatever window holds it.
        return name.size() > path.size() && name.ends_with(path) && name[name.size() - path.size() - 1] == '/';
    }

    template <class Test>
    std::optional<WidgetPlace> Find(const std::vector<Named>& list, Test test) const {
        std::optional<WidgetPlace> best;
        for (const Named& named : list) {
            if (!test(named)) {
                continue;
            }
            const float ppp = context.pixelsPerPoint;
            const Vector2 centre = named.rect.Center();
            WidgetPlace place;
            place.center = {centre.x * ppp, (context.screenPoints.y - centre.y) * ppp};
            place.size = named.rect.Size() * ppp;
            place.reachable = context.TopWindowAt(centre) == named.window;
            if (place.reachable) {
                return place;
            }
            if (!best) {
                best = place;
            }
        }
        return best;
    }

    const GuiContext& context;
};

} // namespace sitework::engine
