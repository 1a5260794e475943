/// The state of the immediate-mode interface between its passes, and the geometry that a drawing pass leaves.
#pragma once

#include "engine/gui/gui_text_painter.h"
#include "engine/input/widget_locator.h"
#include "engine/rendering/canvas_draw_list.h"
#include "engine_api/gui/gui.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace sitework::engine {

/// Everything the immediate-mode calls keep from one pass to the next, and the draw lists of the last drawing pass.
class GuiContext {
public:
    explicit GuiContext(GuiTextPainter painter);
    ~GuiContext();

    /// The context of the pass that runs, or null.
    static GuiContext* Current();

    /// Runs one pass with the event; drawing is kept only from a `Repaint` pass.
    GuiEvent Run(GuiEvent event, const std::function<void()>& onGui);

    /// Before the passes of a frame: the screen in points and how many pixels a point is.
    void BeginFrame(Vector2 screenPoints, float pixelsPerPoint);
    /// Puts the drawing of the frame's repaint pass together, windows over the rest in their order.
    std::shared_ptr<const CanvasDrawList> EndFrame();
    /// Whether a text control had the keyboard at the end of the frame.
    bool IsEditingText() const { return editingText; }
    /// Whether the pointer was over a window at the end of the frame.
    bool IsPointerOverWindow(Vector2 point) const;

    const WidgetLocator& Locator() const;

    // The operations behind `Gui`.
    GuiEvent& CurrentEvent() { return event; }
    void Label(const Rect& rect, const GuiContent& content, const GuiStylePtr& style);
    void Box(const Rect& rect, const GuiContent& content, const GuiStylePtr& style);
    void DrawTexture(const Rect& rect, const std::shared_ptr<Texture>& texture, const Rect& uv = {0, 0, 1, 1});
    void DrawRotatedTexture(const Rect& rect, const std::shared_ptr<Texture>& texture, float degrees);
    void DrawRect(const Rect& rect, Color fill);
    bool Button(const Rect& rect, const GuiContent& content, const GuiStylePtr& style, bool repeat);
    bool Toggle(const Rect& rect, bool value, const GuiContent& content, const GuiStylePtr& style);
    int SelectionGrid(const Rect& rect, int selected, std::span<const GuiContent> contents, int perRow,
                      const GuiStylePtr& style);
    float Slider(const Rect& rect, float value, float start, float end, bool vertical, const GuiStylePtr& slider,
                 const GuiStylePtr& thumb);
    std::string EditText(const Rect& rect, std::string_view text, int maxLength, bool multiline,
                         std::optional<char32_t> mask, const GuiStylePtr& style);
    Vector2 BeginScrollView(const Rect& rect, Vector2 scroll, const Rect& view, bool alwaysHorizontal,
                            bool alwaysVertical, const GuiStylePtr& horizontal, const GuiStylePtr& vertical);
    void EndScrollView(bool handleWheel);
    void BeginGroup(const Rect& rect);
    void EndGroup();
    Rect Window(int id, const Rect& rect, const Gui::WindowFunction& function, const GuiContent& title,
                const GuiStylePtr& style);
    void DragWindow(const Rect& rect);
    void BringWindowToFront(int id);
    float MeasureText(std::string_view text, const GuiStylePtr& style);

    bool enabled = true;
    Color color = Color::White();
    bool changed = false;
    std::shared_ptr<GuiSkin> skin;
    void SetNextControlName(std::string_view name) { nextName = name; }
    void FocusControl(std::string_view name);
    std::string FocusedControlName() const { return keyboardControl != 0 ? keyboardName : std::string(); }
    Vector2 ScreenPoints() const { return screenPoints; }
    float PixelsPerPoint() const { return pixelsPerPoint; }

private:
    class NamedLocator;
    class ScrollViews;
    struct Scope {
        Vector2 origin; ///< Of the local coordinates, in screen points.
        Rect clip;      ///< Screen points.
        Vector2 shift;  ///< Taken off the event's mouse position on entry, given back on exit.
        int scrollId = 0;
        Rect scrollArea; ///< Of a scroll view, screen points.
    };
    struct WindowState {
        Rect rect;
        int lastFrame = 0;
        std::string title;
    };
    struct Named {
        std::string path;
        Rect rect; ///< Screen points.
        int window = -1;
    };

    void RunGuardedPass(const std::function<void()>& onGui);
    /// The frontmost window that holds the point (screen points); -1 over none.
    int TopWindowAt(Vector2 point) const;
    enum class ControlKind {
        Button = 1,
        RepeatButton,
        Toggle,
        Grid,
        Slider,
        Text,
        ScrollView,
        VerticalBar,
        HorizontalBar,
        DragArea
    };
    /// Never 0.
    int NextId(ControlKind kind, const Rect& localRect);
    Rect ToScreen(const Rect& rect) const;
    Vector2 MouseScreen() const;
    /// Opens a scope at `screen` (screen pixels) clipped to the one around it, as a group or a window does, and
    /// moves the pointer's position into it; returns the pointer's position on the screen.
    Vector2 PushScope(const Rect& screen);
    bool MouseOver(const Rect& screenRect) const;
    bool TakesMouse() const;
    const GuiStyle& StyleOr(const GuiStylePtr& style, const GuiStylePtr& fallback) const;
    const GuiStyleState& StateFor(const GuiStyle& style, bool hover, bool active, bool on, bool focused) const;
    bool Drawing() const { return event.type == GuiEventType::Repaint; }

    void FillScreen(const Rect& screenRect, Color fill, const std::shared_ptr<Texture>& texture = nullptr,
                    Rect uv = {0, 0, 1, 1});
    void DrawStyle(const Rect& screenRect, const GuiStyleState& state);
    void DrawText(const Rect& screenRect, std::string_view text, const GuiStyle& style, Color textColor,
                  float* caretX = nullptr, std::size_t caretByte = 0);
    void DrawContent(const Rect& screenRect, const GuiContent& content, const GuiStyle& style,
                     const GuiStyleState& state);
    void Remember(int id, const Rect& screenRect, std::string_view text);
    /// A press on the control with the left button takes it; true when it comes up over the control again.
    bool Clicked(int id, bool hover);
    /// A press of the left button on a text field gives it the keyboard and puts the caret at the end; one elsewhere
    /// takes the keyboard from it.
    void FocusTextOnPress(int id, const std::string& name, bool hover, std::size_t length);
    /// The caret kept on a character's first byte, and the event's key applied to the text with the keyboard.
    void EditFocusedText(int id, std::string& value, bool multiline, int maxLength);
    /// How a text field is drawn: where, in which style, whether pointed at and whether it has the keyboard, and the
    /// character that stands for each of a hidden text's.
    struct TextFieldLook {
        Rect screen;
        const GuiStyle& style;
        bool hover = false;
        bool focused = false;
        bool multiline = false;
        std::optional<char32_t> mask;
    };
    void DrawTextField(const TextFieldLook& field, const std::string& value);
    /// A label or a box: remembered for replays, drawn, and taking no input.
    void StaticContent(const Rect& rect, const GuiContent& content, const GuiStyle& used);
    CanvasDrawList& Target();
    /// The part of `a` inside `b`; empty, at its corner, where they do not overlap.
    static Rect Intersect(const Rect& a, const Rect& b);

    GuiTextPainter painter;
    std::unique_ptr<NamedLocator> locator;
    std::unique_ptr<ScrollViews> scrollViews;
    GuiEvent event;
    Vector2 screenPoints{1136, 640};
    float pixelsPerPoint = 1;
    int frame = 0;

    std::vector<Scope> scopes;
    std::unordered_map<std::uint32_t, int> seenIds;
    std::string nextName;
    int window = -1;       ///< The window whose function runs, -1 outside windows.
    int hotWindow = -1;    ///< The topmost window under the pointer when the pass began.
    int activeControl = 0; ///< Pressed and not yet let go.
    int keyboardControl = 0;
    std::string keyboardName;
    std::optional<std::string> focusRequest;
    bool editingText = false;
    bool editingThisFrame = false;
    std::size_t caret = 0; ///< Byte in the text of the control with the keyboard.
    int caretControl = 0;

    std::map<int, WindowState> windows;
    std::vector<int> windowOrder; ///< Back to front.
    int draggedWindow = -1;
    Vector2 dragStartMouse;
    Rect dragStartRect;
    int dragControl = 0;

    CanvasDrawList base;
    std::map<int, CanvasDrawList> windowLists;
    std::vector<Named> named;
    std::vector<Named> labels;
};

} // namespace sitework::engine
