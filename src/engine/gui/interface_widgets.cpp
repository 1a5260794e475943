// Where a replay finds a widget by its path or its text: on the canvases first, then among the immediate-mode
// controls while any layer draws them.
#include "engine/canvas/canvas_system.h"
#include "engine/canvas/canvas_widget_locator.h"
#include "engine/gui/gui_system.h"

namespace sitework::engine {
namespace {

/// The canvases first, then the immediate-mode controls while any layer draws them.
class InterfaceLocator : public WidgetLocator {
public:
    std::optional<WidgetPlace> FindWidget(std::string_view path) const override {
        return Find([&](const WidgetLocator& locator) { return locator.FindWidget(path); });
    }

    std::optional<WidgetPlace> FindText(std::string_view text) const override {
        return Find([&](const WidgetLocator& locator) { return locator.FindText(text); });
    }

private:
    template <class Look>
    static std::optional<WidgetPlace> Find(Look look) {
        std::optional<WidgetPlace> canvas = look(CanvasSystem::Get().Locator());
        if (canvas && canvas->reachable) {
            return canvas;
        }
        GuiSystem* gui = GuiSystem::TryGet();
        if (gui && gui->HasLayers()) {
            if (std::optional<WidgetPlace> drawn = look(gui->Locator()); drawn && (drawn->reachable || !canvas)) {
                return drawn;
            }
        }
        return canvas;
    }
};

} // namespace

const WidgetLocator& InterfaceWidgets() {
    static const InterfaceLocator locator;
    return locator;
}

} // namespace sitework::engine
