/// Runs the immediate-mode layers after `LateUpdate`: one pass for each input event of the frame, then one that
/// draws, over the canvases. Without a layer it does nothing at all.
#pragma once

#include "engine/core/engine_system.h"
#include "engine/gui/gui_context.h"

#include <memory>
#include <vector>

namespace sitework {
class GuiLayer;
}

namespace sitework::engine {

class InputSystem;

class GuiSystem : public SingleSystem<GuiSystem> {
public:
    /// Over every canvas.
    static constexpr int kOverlayOrder = 1'000'000;

    GuiSystem();
    ~GuiSystem() override;

    void AfterLateUpdate() override;

    void Add(GuiLayer& layer);
    void Remove(GuiLayer& layer);
    bool HasLayers() const { return !layers.empty(); }

    /// Made on first use, with the canvases' fonts.
    GuiContext& Context();
    /// The named controls and the texts of the last frame, for replays.
    const WidgetLocator& Locator();

    /// How many pixels a point is on a screen of this many pixels: 1 on a phone, 2 on a tablet.
    static float PixelsPerPointFor(int width, int height);

    /// The frames in which the layers ran, for tests and benchmarks.
    int FramesRun() const { return framesRun; }

private:
    class FrameEvents;

    void AddPointerEvents(FrameEvents& events, const InputSystem& input);
    static void AddKeyEvents(FrameEvents& events, const InputSystem& input);
    void RunLayers(GuiContext& gui, const std::vector<GuiEvent>& events);

    std::vector<GuiLayer*> layers;
    std::unique_ptr<GuiContext> context;
    Vector2 lastMouse;
    bool hasLastMouse = false;
    float lastClickTime = -10;
    Vector2 lastClickAt;
    int clickCount = 0;
    int framesRun = 0;
    bool wasEditing = false;
};

} // namespace sitework::engine
