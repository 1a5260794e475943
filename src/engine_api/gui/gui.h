/// The immediate-mode interface: controls that are drawn, and answer the input, in the call that names them.
///
/// A layer is a callback that the engine calls once for each input event of a frame and once to draw it, after
/// `LateUpdate`. While no layer is registered the engine does no work for it at all. Positions are points from the
/// screen's top left corner, y down; a point is one pixel on a phone's screen and more on a large one.
///
///     GuiLayer layer(100, [&] {
///         if (Gui::Button({10, 10, 120, 24}, GuiContent("Reset"))) { Reset(); }
///     });
#pragma once

#include "engine_api/canvas/text_anchor.h"
#include "engine_api/input/key_code.h"
#include "engine_api/math/color.h"
#include "engine_api/math/rect.h"
#include "engine_api/math/vector2.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace sitework {

class Texture;

enum class GuiEventType {
    MouseDown = 0,
    MouseUp = 1,
    MouseMove = 2,
    MouseDrag = 3,
    KeyDown = 4,
    KeyUp = 5,
    ScrollWheel = 6,
    Repaint = 7,
    Layout = 8,
    Used = 12,
    ContextClick = 16,
};

/// The bits of `GuiEvent::modifiers`.
enum EventModifier : int { kModifierShift = 1, kModifierControl = 2, kModifierAlt = 4 };

/// The event that the layers are handling. A handler that acts on it calls `Use`, and later handlers skip it.
struct GuiEvent {
    GuiEventType type = GuiEventType::Layout;
    GuiEventType rawType = GuiEventType::Layout;
    Vector2 mousePosition; ///< Points; inside a window or a scroll view, relative to its content.
    Vector2 delta;         ///< Of a drag in points; of the wheel in lines, positive downwards.
    int button = 0;        ///< 0 left, 1 right, 2 middle.
    int clickCount = 0;
    int modifiers = 0;
    KeyCode keyCode = KeyCode::None;
    char32_t character = 0; ///< A typed character comes as a key-down event without a key code.

    bool IsMouse() const { return static_cast<int>(type) <= static_cast<int>(GuiEventType::MouseDrag); }
    bool IsKey() const { return type == GuiEventType::KeyDown || type == GuiEventType::KeyUp; }
    bool Shift() const { return (modifiers & kModifierShift) != 0; }
    bool Control() const { return (modifiers & kModifierControl) != 0; }
    bool Alt() const { return (modifiers & kModifierAlt) != 0; }
    void Use() { type = GuiEventType::Used; }

    /// The event of the pass that runs; null outside one.
    static GuiEvent* current();
};

struct GuiContent {
    std::string text;
    std::shared_ptr<Texture> image;
    std::string tooltip;

    GuiContent() = default;
    GuiContent(std::string text) : text(std::move(text)) {}
    GuiContent(const char* text) : text(text) {}
    GuiContent(std::string text, std::string tooltip) : text(std::move(text)), tooltip(std::move(tooltip)) {}
};

struct GuiStyleState {
    Color textColor = Color::White();
    Color background = Color::Clear(); ///< Filled behind the content; clear draws nothing.
    Color border = Color::Clear();     ///< A line of one point around it.
};

/// How a control looks. Shared: a control keeps the pointer it was given, and a change shows in the next frame.
struct GuiStyle {
    GuiStyleState normal;
    GuiStyleState hover;
    GuiStyleState active;   ///< Pressed.
    GuiStyleState onNormal; ///< Switched on: a toggle that is on, the chosen button of a row.
    GuiStyleState focused;  ///< Holding the keyboard.
    float fontSize = 14;    ///< Points.
    bool bold = false;
    TextAnchor alignment = TextAnchor::Left;
    bool richText = true;
    RectOffset padding{4, 4, 2, 2};
    float fixedWidth = 0; ///< Of a slider's thumb, or a toggle's box; 0 takes the height.

    GuiStyle() = default;
    GuiStyle(const GuiStyle&) = default;
    GuiStyle& operator=(const GuiStyle&) = default;
};

/// The default styles. `Gui::skin` is what controls without a style of their own are drawn with.
struct GuiSkin {
    std::shared_ptr<GuiStyle> label;
    std::shared_ptr<GuiStyle> box;
    std::shared_ptr<GuiStyle> button;
    std::shared_ptr<GuiStyle> toggle;
    std::shared_ptr<GuiStyle> textField;
    std::shared_ptr<GuiStyle> textArea;
    std::shared_ptr<GuiStyle> window;
    std::shared_ptr<GuiStyle> horizontalSlider;
    std::shared_ptr<GuiStyle> horizontalSliderThumb;
    std::shared_ptr<GuiStyle> verticalSlider;
    std::shared_ptr<GuiStyle> verticalSliderThumb;
    std::shared_ptr<GuiStyle> horizontalScrollbar;
    std::shared_ptr<GuiStyle> horizontalScrollbarThumb;
    std::shared_ptr<GuiStyle> verticalScrollbar;
    std::shared_ptr<GuiStyle> verticalScrollbarThumb;
    std::shared_ptr<GuiStyle> scrollView;

    /// The developer look: dark translucent panels, light text.
    static std::shared_ptr<GuiSkin> MakeDefault();
};

using GuiStylePtr = std::shared_ptr<GuiStyle>;

class Gui {
public:
    using WindowFunction = std::function<void(int id)>;

    // Drawing only.
    static void Label(const Rect& rect, const GuiContent& content, const GuiStylePtr& style = nullptr);
    static void Box(const Rect& rect, const GuiContent& content, const GuiStylePtr& style = nullptr);
    static void DrawTexture(const Rect& rect, const std::shared_ptr<Texture>& texture);
    /// Turned by `degrees` clockwise about the rectangle's centre.
    static void DrawTexture(const Rect& rect, const std::shared_ptr<Texture>& texture, float degrees);
    /// The part `uv` of the texture (v runs upwards) stretched over the rectangle.
    static void DrawTextureWithTexCoords(const Rect& rect, const std::shared_ptr<Texture>& texture, const Rect& uv);
    /// A plain rectangle of colour, tinted by `color`.
    static void DrawRect(const Rect& rect, Color fill);

    /// True in the pass in which it was clicked: pressed and let go over it.
    static bool Button(const Rect& rect, const GuiContent& content, const GuiStylePtr& style = nullptr);
    /// True in every pass while it is held.
    static bool RepeatButton(const Rect& rect, const GuiContent& content, const GuiStylePtr& style = nullptr);
    static bool Toggle(const Rect& rect, bool value, const GuiContent& content, const GuiStylePtr& style = nullptr);
    /// A row of buttons, one of which is chosen; the new choice.
    static int Toolbar(const Rect& rect, int selected, std::span<const GuiContent> contents,
                       const GuiStylePtr& style = nullptr);
    /// Buttons in rows of `perRow`; the new choice.
    static int SelectionGrid(const Rect& rect, int selected, std::span<const GuiContent> contents, int perRow,
                             const GuiStylePtr& style = nullptr);
    static float HorizontalSlider(const Rect& rect, float value, float left, float right,
                                  const GuiStylePtr& slider = nullptr, const GuiStylePtr& thumb = nullptr);
    /// The top is `top`.
    static float VerticalSlider(const Rect& rect, float value, float top, float bottom,
                                const GuiStylePtr& slider = nullptr, const GuiStylePtr& thumb = nullptr);

    /// Edits a line while it has the keyboard; the new text. A `maxLength` below 1 sets no limit.
    static std::string TextField(const Rect& rect, std::string_view text, int maxLength = -1,
                                 const GuiStylePtr& style = nullptr);
    /// As a text field, and Return starts a new line.
    static std::string TextArea(const Rect& rect, std::string_view text, int maxLength = -1,
                                const GuiStylePtr& style = nullptr);
    /// Shows `mask` for each character.
    static std::string PasswordField(const Rect& rect, std::string_view text, char32_t mask, int maxLength = -1,
                                     const GuiStylePtr& style = nullptr);

    /// Until the matching end, drawing is cut to `rect` and placed from `view`'s corner less the scroll position.
    static Vector2 BeginScrollView(const Rect& rect, Vector2 scrollPosition, const Rect& view,
                                   bool alwaysShowHorizontal = false, bool alwaysShowVertical = false,
                                   const GuiStylePtr& horizontalScrollbar = nullptr,
                                   const GuiStylePtr& verticalScrollbar = nullptr);
    static void EndScrollView(bool handleScrollWheel = true);

    /// Until the matching end, drawing is cut to `rect` and placed from its corner.
    static void BeginGroup(const Rect& rect);
    static void EndGroup();

    /// A framed area over the rest, which `function` fills in its own coordinates; the rectangle it now has.
    static Rect Window(int id, const Rect& rect, const WindowFunction& function, const GuiContent& title,
                       const GuiStylePtr& style = nullptr);
    /// Inside a window's function: dragging this part of the window moves it.
    static void DragWindow(const Rect& rect = {0, 0, 10000, 10000});
    static void BringWindowToFront(int id);

    static bool enabled();
    static void SetEnabled(bool value);
    static Color color();
    static void SetColor(Color value);
    /// Set by a control whose value the user changed in this pass.
    static bool changed();
    static void SetChanged(bool value);
    static const GuiSkin& skin();
    static void SetSkin(std::shared_ptr<GuiSkin> value);

    static void SetNextControlName(std::string_view name);
    static void FocusControl(std::string_view name);
    /// Empty when no control has the keyboard.
    static std::string GetNameOfFocusedControl();

    /// The width of a text in one line, in points.
    static float MeasureText(std::string_view text, const GuiStylePtr& style = nullptr);

    /// Whether a point of the screen, in pixels from its bottom left corner as the input gives it, lies on a window
    /// of a layer. The canvases and the game's pointer leave such a point alone.
    static bool IsOverWindow(Vector2 screenPixels);

    /// The screen in points.
    static Vector2 ScreenSize();
    static float PixelsPerPoint();

    /// Runs `onGui` once with `event` as the current event, as the engine runs its layers; for tests, which need no
    /// engine for it. The event passed back carries what the pass made of it.
    static GuiEvent Dispatch(GuiEvent event, const std::function<void()>& onGui);
};

/// Keeps a callback registered as a layer while it lives. Higher depths are drawn later, over the lower ones, and see
/// the input first.
class GuiLayer {
public:
    GuiLayer(int depth, std::function<void()> onGui);
    ~GuiLayer();
    GuiLayer(const GuiLayer&) = delete;
    GuiLayer& operator=(const GuiLayer&) = delete;

    int Depth() const { return depth; }
    void Run() const { onGui(); }

private:
    int depth;
    std::function<void()> onGui;
};

/// Restores `Gui::enabled` when it ends.
class GuiEnabledScope {
public:
    explicit GuiEnabledScope(bool value) : previous(Gui::enabled()) { Gui::SetEnabled(value && previous); }
    ~GuiEnabledScope() { Gui::SetEnabled(previous); }
    GuiEnabledScope(const GuiEnabledScope&) = delete;
    GuiEnabledScope& operator=(const GuiEnabledScope&) = delete;

private:
    bool previous;
};

} // namespace sitework
