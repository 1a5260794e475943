// Runs the immediate-mode layers after `LateUpdate`: one pass for each input event of the frame, then one that draws,
// over the canvases.
#include "engine/gui/gui_system.h"

#include "engine/canvas/canvas_system.h"
#include "engine/canvas/text/text_layout.h"
#include "engine/input/input_system.h"
#include "engine_api/input/input.h"
#include "engine_api/system/log.h"
#include "engine_api/system/screen.h"
#include "engine_api/time/time.h"

#include <algorithm>
#include <cmath>

namespace sitework::engine {
namespace {

// Turns the frame's input into a list of events and runs the layers once for each, ending with a
// repaint whose draw list is submitted as an overlay. AfterLateUpdate drives it all: it begins the
// context's frame, collects pointer events and then key events, runs the layers, ends the frame
// and uploads the atlas before the list goes out. The context lives on between frames, as do the
// last pointer position and last click, from which moves and double clicks are worked out. Layers
// are held as plain pointers, so each must be removed before it is destroyed.
constexpr float kDoubleClickSeconds = 0.4f;
constexpr float kDoubleClickPoints = 6;

// Either key of a pair sets the same bit. The result is read once a frame, so all events of the
// frame carry the same modifiers.
int Modifiers(const InputSystem& input) {
    int bits = 0;
    if (input.Held(KeyCode::LeftShift) || input.Held(KeyCode::RightShift)) {
        bits |= kModifierShift;
    }
    if (input.Held(KeyCode::LeftControl) || input.Held(KeyCode::RightControl)) {
        bits |= kModifierControl;
    }
    if (input.Held(KeyCode::LeftAlt) || input.Held(KeyCode::RightAlt)) {
        bits |= kModifierAlt;
    }
    return bits;
}

// Mouse buttons are key codes too; AddKeyEvents skips these, since AddPointerEvents reports them.
bool IsMouseKey(int code) {
    return code >= static_cast<int>(KeyCode::Mouse0) && code <= static_cast<int>(KeyCode::Mouse2);
}

} // namespace

GuiSystem::GuiSystem() = default;
GuiSystem::~GuiSystem() = default;

float GuiSystem::PixelsPerPointFor(int width, int height) {
    // A screen of 1024 by 640 pixels is a point each, as on a phone; a larger one gets whole and half steps of it.
    const float fit = std::min(static_cast<float>(width) / 1024.0f, static_cast<float>(height) / 640.0f);
    // The tighter side decides. 1920 by 1080 gives min(1.875, 1.6875), which doubled and floored
    // is 3, so 1.5 pixels a point; a screen smaller than the base stays at 1.
    return std::max(1.0f, std::floor(fit * 2.0f) / 2.0f);
}

// Adding a layer twice has no effect. The stable sort keeps layers of equal depth in the order
// they were added, and depths are compared only here, so a depth that changes later does not move
// its layer until another one is added.
void GuiSystem::Add(GuiLayer& layer) {
    if (std::find(layers.begin(), layers.end(), &layer) == layers.end()) {
        layers.push_back(&layer);
        std::stable_sort(layers.begin(), layers.end(),
                         [](const GuiLayer* a, const GuiLayer* b) { return a->Depth() < b->Depth(); });
    }
}

void GuiSystem::Remove(GuiLayer& layer) {
    std::erase(layers, &layer);
}

GuiContext& GuiSystem::Context() {
    if (!context) {
        // Without a canvas system the painter gets null fonts and a null atlas, with which it
        // produces no glyphs.
        CanvasSystem* canvas = CanvasSystem::TryGet();
        context = std::make_unique<GuiContext>(
            GuiTextPainter(canvas ? &canvas->Fonts() : nullptr, canvas ? &canvas->Atlas() : nullptr));
    }
    return *context;
}

const WidgetLocator& GuiSystem::Locator() {
    return Context().Locator();
}

/// The frame's input events, in the order the layers see them; each starts where the pointer is, with the modifier
/// keys that are held.
class GuiSystem::FrameEvents {
public:
    FrameEvents(Vector2 mouse, int modifiers) : mouse(mouse), modifiers(modifiers) {}

    // The reference points into the vector, so it is good only until the next Add, which may move
    // the events.
    GuiEvent& Add(GuiEventType type) {
        GuiEvent& event = events.emplace_back();
        event.type = type;
        event.rawType = type;
        event.mousePosition = mouse;
        event.modifiers = modifiers;
        return event;
    }
    Vector2 Mouse() const { return mouse; }
    const std::vector<GuiEvent>& List() const { return events; }

private:
    std::vector<GuiEvent> events;
    Vector2 mouse;
    int modifiers;
};

void GuiSystem::AfterLateUpdate() {
    if (layers.empty()) {
        return;
    }
    ++framesRun;
    InputSystem& input = InputSystem::Get();
    GuiContext& gui = Context();
    const int width = Screen::Width();
    const int height = Screen::Height();
    const float ppp = PixelsPerPointFor(width, height);
    gui.BeginFrame({static_cast<float>(width) / ppp, static_cast<float>(height) / ppp}, ppp);

    const Vector2 pixels = input.MousePosition();
    // Input counts pixels from the bottom, the interface points from the top. On a screen 1080
    // high at 1.5 pixels a point, the pixel (300, 780) becomes the point (200, 200).
    FrameEvents events({pixels.x / ppp, (static_cast<float>(height) - pixels.y) / ppp}, Modifiers(input));
    AddPointerEvents(events, input);
    AddKeyEvents(events, input);
    // The repaint comes last, so that the picture shows what all of the frame's input has changed.
    events.Add(GuiEventType::Repaint);
    RunLayers(gui, events.List());

    std::shared_ptr<const CanvasDrawList> list = gui.EndFrame();
    // The keys then type into the field and move no machine; a canvas's own text field keeps its say otherwise.
    if (gui.IsEditingText()) {
        input.textEntryActive = true;
    } else if (wasEditing) {
        input.textEntryActive = false;
    }
    wasEditing = gui.IsEditingText();
    // Shaping text can put new glyphs into the atlas during the passes, so the atlas is uploaded
    // before the list that uses them is submitted.
    if (CanvasSystem* canvas = CanvasSystem::TryGet()) {
        canvas->Atlas().Upload();
    }
    if (!list->batches.empty()) {
        SubmitOverlay(std::move(list), kOverlayOrder);
    }
}

// The order is fixed: movement, presses, releases, wheel. A button that goes down and up within
// one frame thus still gives its MouseDown before its MouseUp.
void GuiSystem::AddPointerEvents(FrameEvents& events, const InputSystem& input) {
    const Vector2 mouse = events.Mouse();
    const bool anyHeld = input.Held(KeyCode::Mouse0) || input.Held(KeyCode::Mouse1) || input.Held(KeyCode::Mouse2);
    const bool anyDown =
        input.WentDown(KeyCode::Mouse0) || input.WentDown(KeyCode::Mouse1) || input.WentDown(KeyCode::Mouse2);
    // The first frame has no earlier position to compare with, so it reports no movement.
    if (hasLastMouse && mouse != lastMouse) {
        // Movement in the frame of a press happened before that MouseDown in the list, so it is a
        // MouseMove and not yet a drag.
        GuiEvent& move = events.Add(anyHeld && !anyDown ? GuiEventType::MouseDrag : GuiEventType::MouseMove);
        move.delta = mouse - lastMouse;
    }
    lastMouse = mouse;
    hasLastMouse = true;
    for (int button = 0; button < 3; ++button) {
        const auto key = static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
        if (input.WentDown(key)) {
            const float now = Time::RealtimeSinceStartup();
            // Time and distance are measured from the previous left press, not the first, so a
            // series goes on: presses at 1.0, 1.3 and 1.6 seconds in one place count 1, 2 and 3,
            // and one at 2.1 starts again at 1.
            const bool again = button == 0 && now - lastClickTime < kDoubleClickSeconds &&
                               (mouse - lastClickAt).Magnitude() < kDoubleClickPoints;
            clickCount = again ? clickCount + 1 : 1;
            if (button == 0) {
                lastClickTime = now;
                lastClickAt = mouse;
            }
            GuiEvent& down = events.Add(GuiEventType::MouseDown);
            down.button = button;
            down.clickCount = button == 0 ? clickCount : 1;
            // A right press sends a ContextClick right after its MouseDown. This second Add may
            // invalidate `down`, which is not used past this point.
            if (button == 1) {
                events.Add(GuiEventType::ContextClick).button = 1;
            }
        }
    }
    for (int button = 0; button < 3; ++button) {
        if (input.WentUp(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button))) {
            events.Add(GuiEventType::MouseUp).button = button;
        }
    }
    if (const Vector2 wheel = input.WheelNotches(); wheel != Vector2()) {
        // The vertical sign is turned because y grows downwards here: one notch of +1 becomes -1,
        // which moves a scroll view 20 points towards its start.
        events.Add(GuiEventType::ScrollWheel).delta = {wheel.x, -wheel.y};
    }
}

// A key and the text it types are separate KeyDown events: first those with a key code, then one
// for each typed character. EditWithKey tells them apart by whether `character` is set.
void GuiSystem::AddKeyEvents(FrameEvents& events, const InputSystem& input) {
    for (int code = 1; code < kKeyCodeCount; ++code) {
        if (IsMouseKey(code)) {
            continue;
        }
        const auto key = static_cast<KeyCode>(code);
        if (input.Repeated(key)) {
            events.Add(GuiEventType::KeyDown).keyCode = key;
        }
        if (input.WentUp(key)) {
            events.Add(GuiEventType::KeyUp).keyCode = key;
        }
    }
    for (char32_t character : DecodeUtf8(input.TypedText())) {
        events.Add(GuiEventType::KeyDown).character = character;
    }
}

void GuiSystem::RunLayers(GuiContext& gui, const std::vector<GuiEvent>& events) {
    // A layer that goes away during the frame is not run again; one added during it waits for the next frame.
    const std::vector<GuiLayer*> running = layers;
    const auto call = [&](GuiLayer* layer) {
        // Looked up again before each run, because an earlier layer may have removed this one.
        // Only the pointer's value is compared, so a layer destroyed after its removal is not
        // touched.
        if (std::find(layers.begin(), layers.end(), layer) != layers.end()) {
            RunGuarded([&] { layer->Run(); });
        }
    };
    for (const GuiEvent& event : events) {
        gui.Run(event, [&] {
            // The input goes to the topmost layer first; the drawing starts at the bottom.
            if (event.type != GuiEventType::Repaint) {
                std::for_each(running.rbegin(), running.rend(), call);
            } else {
                std::for_each(running.begin(), running.end(), call);
            }
        });
    }
}

} // namespace sitework::engine
