// The state of the immediate-mode interface between its passes, and the geometry that a drawing pass leaves.
#include "engine/gui/gui_context.h"

#include "engine/canvas/canvas_atlas.h"
#include "engine/canvas/text/font_library.h"
#include "engine/canvas/text/text_layout.h"
#include "engine/gui/gui_named_locator.h"
#include "engine/gui/gui_scroll_views.h"
#include "engine/gui/gui_text_edit.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace sitework::engine {
namespace {

// Set by `Run` for the length of a pass and then put back. This is how the static `Gui` calls find
// their context.
GuiContext* currentContext = nullptr;

constexpr float kTitleHeight = 20; // points of a window's title strip
constexpr float kDisabledAlpha = 0.45f;

// The result is not clamped: a rect narrower than its padding gets a negative width, which only
// the alignment sums in `DrawText` go on to use.
Rect Inset(const Rect& rect, const RectOffset& offset) {
    return {rect.x + static_cast<float>(offset.left), rect.y + static_cast<float>(offset.top),
            rect.width - static_cast<float>(offset.Horizontal()), rect.height - static_cast<float>(offset.Vertical())};
}

} // namespace

// Rects that do not meet give a size of 0, not a negative one: x 0 to 10 against x 15 to 20 gives
// x 15 and width 0. Callers test for that to skip what is cut away.
Rect GuiContext::Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.XMax(), b.XMax());
    const float y1 = std::min(a.YMax(), b.YMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// ---- passes ----

GuiContext::GuiContext(GuiTextPainter painter)
    : skin(GuiSkin::MakeDefault()),
      painter(std::move(painter)),
      locator(std::make_unique<NamedLocator>(*this)),
      scrollViews(std::make_unique<ScrollViews>(*this)) {}

// Keeps `Current` from pointing at a context that is gone.
GuiContext::~GuiContext() {
    if (currentContext == this) {
        currentContext = nullptr;
    }
}

const WidgetLocator& GuiContext::Locator() const {
    return *locator;
}

GuiContext* GuiContext::Current() {
    return currentContext;
}

void GuiContext::BeginFrame(Vector2 points, float ppp) {
    screenPoints = points;
    pixelsPerPoint = ppp;
    // Set again by a focused text field during the frame's passes and read in `EndFrame`.
    editingThisFrame = false;
}

// One pass over the interface for one event. Scopes, numbering, tint and the enabled state start
// anew, while the held control, the keyboard focus and the windows live on, as a click or a drag
// takes several passes.
GuiEvent GuiContext::Run(GuiEvent given, const std::function<void()>& onGui) {
    GuiContext* const outer = currentContext;
    currentContext = this;
    event = given;
    // Scopes rewrite `event.mousePosition` into their own coordinates, so the original is kept to
    // hand the event back unshifted.
    const Vector2 mouse = event.mousePosition;
    scopes.assign(1, Scope{{}, {0, 0, screenPoints.x, screenPoints.y}, {}, 0, {}});
    seenIds.clear();
    // -1 stands for the base layer, outside any window.
    window = -1;
    enabled = true;
    color = Color::White();
    changed = false;
    nextName.clear();
    // Settled before the controls run, from the window rects that earlier passes left. A control
    // answers the mouse only if its window is this one.
    hotWindow = TopWindowAt(mouse);
    // Only a drawing pass replaces the geometry and the remembered names; after an input pass
    // those of the last drawing remain.
    if (Drawing()) {
        base = {};
        windowLists.clear();
        named.clear();
        labels.clear();
    }
    RunGuardedPass(onGui);
    if (event.type == GuiEventType::MouseUp && activeControl != 0) {
        // Otherwise a control that disappeared while held would stay active, and others could be
        // hindered by it.
        activeControl = 0; // let go where no control took it back
    }
    event.mousePosition = mouse;
    currentContext = outer;
    return event;
}

void GuiContext::RunGuardedPass(const std::function<void()>& onGui) {
    onGui();
    // A pass that ended inside a scope leaves the rest of the frame in order.
    while (scopes.size() > 1) {
        scopes.pop_back();
    }
    // Scroll views keep a stack of their own beside the scopes, and both must be empty before the
    // next pass.
    scrollViews->ClearStack();
}

// Closes the frame and joins the base layer and the windows into one list, base first and the
// front window last.
std::shared_ptr<const CanvasDrawList> GuiContext::EndFrame() {
    ++frame;
    painter.EndFrame();
    editingText = editingThisFrame && keyboardControl != 0;
    // The counter has already moved on, so a window run this frame has `lastFrame` equal to `frame
    // - 1`. With `frame` now 8, one marked 7 stays and one marked 6 leaves the order. Its entry in
    // `windows` is kept.
    std::erase_if(windowOrder, [&](int id) { return windows[id].lastFrame < frame - 1; });
    auto list = std::make_shared<CanvasDrawList>();
    const auto append = [&](const CanvasDrawList& part) {
        // Both offsets are taken before the part is added, since they are the sizes of what came
        // earlier.
        const auto firstVertex = static_cast<std::uint32_t>(list->vertices.size());
        const auto firstIndex = static_cast<std::uint32_t>(list->indices.size());
        list->vertices.insert(list->vertices.end(), part.vertices.begin(), part.vertices.end());
        for (std::uint32_t index : part.indices) {
            // Indices count from the part's own first vertex: index 2 of a part that follows 8
            // vertices becomes 10.
            list->indices.push_back(index + firstVertex);
        }
        for (CanvasBatch batch : part.batches) {
            batch.firstIndex += firstIndex;
            // Neighbouring batches become one when texture and clip agree and their indices
            // adjoin, which saves a draw at the seams between parts. Only the last batch is tried,
            // because joining an earlier one would change what covers what.
            if (!list->batches.empty() && list->batches.back().texture == batch.texture &&
                list->batches.back().clip == batch.clip &&
                list->batches.back().firstIndex + list->batches.back().indexCount == batch.firstIndex) {
                list->batches.back().indexCount += batch.indexCount;
            } else {
                list->batches.push_back(batch);
            }
        }
    };
    append(base);
    for (int id : windowOrder) {
        // A window in the order may have no list, if it drew nothing in the last drawing pass.
        if (auto found = windowLists.find(id); found != windowLists.end()) {
            append(found->second);
        }
    }
    return list;
}

bool GuiContext::IsPointerOverWindow(Vector2 point) const {
    return TopWindowAt(point) >= 0;
}

int GuiContext::TopWindowAt(Vector2 point) const {
    // Walked from the back, because the last window in the order is drawn on top.
    for (auto it = windowOrder.rbegin(); it != windowOrder.rend(); ++it) {
        if (windows.at(*it).rect.Contains(point)) {
            return *it;
        }
    }
    return -1;
}

// ---- what the controls share ----

int GuiContext::NextId(ControlKind kind, const Rect& rect) {
    // A control is known by what it is and where it stands in its window or scroll view, so that one that is held
    // keeps its number while the controls drawn before it come and go.
    std::uint32_t hash = 2166136261u;
    const auto mix = [&](std::uint32_t value) {
        hash ^= value;
        hash *= 16777619u;
    };
    mix(static_cast<std::uint32_t>(kind));
    mix(static_cast<std::uint32_t>(window));
    mix(static_cast<std::uint32_t>(scopes.back().scrollId));
    for (float value : {rect.x, rect.y, rect.width, rect.height}) {
        // Measured in eighths of a point, so a tiny wobble in a computed position usually leaves
        // the number alone: 10.30 and 10.25 both give 82.
        mix(static_cast<std::uint32_t>(std::lround(value * 8)));
    }
    // Controls of the same kind in the same place are told apart by the order of their calls. The
    // count is cleared for every pass, so the same calls give the same numbers again.
    const int seenBefore = seenIds[hash]++;
    // The mask keeps the number from being negative, and 0 is avoided below because it means that
    // no control is held or focused.
    int id = static_cast<int>((hash + static_cast<std::uint32_t>(seenBefore) * 7919u) & 0x7FFFFFFF);
    if (id == 0) {
        id = 1;
    }
    // Needs the name still in place, so controls call this before they clear `nextName`. A pending
    // focus request is met here, when the control of that name first turns up.
    if (!nextName.empty()) {
        if (focusRequest && *focusRequest == nextName) {
            keyboardControl = id;
            focusRequest.reset();
        }
        if (id == keyboardControl) {
            keyboardName = nextName;
        }
    }
    return id;
}

void GuiContext::FocusControl(std::string_view name) {
    // An empty name takes the focus away and drops a request still waiting.
    if (name.empty()) {
        keyboardControl = 0;
        keyboardName.clear();
        focusRequest.reset();
        return;
    }
    // The control's number is not known until it is next called, so the request waits for
    // `NextId`. The name counts as focused at once.
    focusRequest = std::string(name);
    keyboardName = name;
}

Rect GuiContext::ToScreen(const Rect& rect) const {
    const Vector2 origin = scopes.back().origin;
    return {rect.x + origin.x, rect.y + origin.y, rect.width, rect.height};
}

// The event's position is relative to the innermost scope, so adding that scope's origin gives the
// place on the screen. The two must change together, as `PushScope` and `EndGroup` see to.
Vector2 GuiContext::MouseScreen() const {
    return event.mousePosition + scopes.back().origin;
}

bool GuiContext::TakesMouse() const {
    // A window lying over this one takes the mouse, even at points where it has no control of its
    // own.
    return enabled && window == hotWindow;
}

bool GuiContext::MouseOver(const Rect& screenRect) const {
    const Vector2 mouse = MouseScreen();
    // The clip is asked as well, so that the part of a control scrolled or cut out of view does
    // not react.
    return TakesMouse() && screenRect.Contains(mouse) && scopes.back().clip.Contains(mouse);
}

const GuiStyle& GuiContext::StyleOr(const GuiStylePtr& style, const GuiStylePtr& fallback) const {
    static const GuiStyle plain;
    return style ? *style : fallback ? *fallback : plain;
}

const GuiStyleState& GuiContext::StateFor(const GuiStyle& style, bool hover, bool active, bool on, bool focused) const {
    // The order is the precedence: pressed beats focused, focused beats on, and hover shows only
    // when none of these holds.
    if (active) {
        return style.active;
    }
    if (focused) {
        return style.focused;
    }
    if (on) {
        return style.onNormal;
    }
    return hover ? style.hover : style.normal;
}

CanvasDrawList& GuiContext::Target() {
    // Each window draws into a list of its own, so that `EndFrame` can stack them in window order
    // whatever order they were called in.
    return window >= 0 ? windowLists[window] : base;
}

void GuiContext::FillScreen(const Rect& screenRect, Color fill, const std::shared_ptr<Texture>& texture, Rect uv) {
    if (!Drawing() || fill.a <= 0) {
        return;
    }
    // The rectangle itself is cut to the clip, so the batch needs none and neighbours with
    // different clips can share it.
    const Rect cut = Intersect(screenRect, scopes.back().clip);
    if (cut.width <= 0 || cut.height <= 0 || screenRect.width <= 0 || screenRect.height <= 0) {
        return;
    }
    std::shared_ptr<Texture> used = texture;
    if (!used) {
        used = painter.WhiteTexture();
        const Vector2 white = painter.WhiteUv();
        // A plain fill samples one white point: the uv size of 0 gives all four corners the same
        // coordinates, however the rectangle was cut.
        uv = {white.x, white.y, 0, 0};
    }
    // The uv is cut in the same proportion as the rectangle. If 25 of 100 points are cut away on
    // the left, a full uv starts at 0.25. The v axis runs upwards, so the upper edge counts down
    // from `YMax`.
    const float u0 = uv.x + (cut.x - screenRect.x) / screenRect.width * uv.width;
    const float u1 = uv.x + (cut.XMax() - screenRect.x) / screenRect.width * uv.width;
    const float vTop = uv.YMax() - (cut.y - screenRect.y) / screenRect.height * uv.height;
    const float vBottom = uv.YMax() - (cut.YMax() - screenRect.y) / screenRect.height * uv.height;

    Color tinted = fill * color;
    if (!enabled) {
        tinted.a *= kDisabledAlpha;
    }
    const Color32 vertexColor(tinted);
    const float ppp = pixelsPerPoint;
    const float height = screenPoints.y * ppp;
    // Points with y down become pixels with y up. On a screen 640 points high at 2 pixels per
    // point, y from 10 to 30 becomes 1220 to 1260, and the lower edge gives the minimum.
    const Vector2 min{cut.x * ppp, height - cut.YMax() * ppp};
    const Vector2 max{cut.XMax() * ppp, height - cut.y * ppp};

    CanvasDrawList& list = Target();
    // A batch with a clip comes from a rotated texture and would cut this quad too, so a new one
    // is begun.
    if (list.batches.empty() || list.batches.back().texture != used || list.batches.back().clip) {
        list.batches.push_back({static_cast<std::uint32_t>(list.indices.size()), 0, used});
    }
    const auto first = static_cast<std::uint32_t>(list.vertices.size());
    list.vertices.push_back({min, {u0, vBottom}, vertexColor});
    list.vertices.push_back({{max.x, min.y}, {u1, vBottom}, vertexColor});
    list.vertices.push_back({max, {u1, vTop}, vertexColor});
    list.vertices.push_back({{min.x, max.y}, {u0, vTop}, vertexColor});
    // Two triangles share the diagonal from the first corner to the third.
    list.indices.insert(list.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    list.batches.back().indexCount += 6;
}

void GuiContext::DrawStyle(const Rect& screenRect, const GuiStyleState& state) {
    if (!Drawing()) {
        return;
    }
    FillScreen(screenRect, state.background);
    if (state.border.a > 0) {
        const float w = 1;
        FillScreen({screenRect.x, screenRect.y, screenRect.width, w}, state.border);
        FillScreen({screenRect.x, screenRect.YMax() - w, screenRect.width, w}, state.border);
        // The side strips leave out the rows of the top and bottom ones; a translucent border
        // would otherwise be laid on twice at the corners.
        FillScreen({screenRect.x, screenRect.y + w, w, screenRect.height - 2 * w}, state.border);
        FillScreen({screenRect.XMax() - w, screenRect.y + w, w, screenRect.height - 2 * w}, state.border);
    }
}

void GuiContext::DrawText(const Rect& screenRect, std::string_view text, const GuiStyle& style, Color textColor,
                          float* caretX, std::size_t caretCharacter) {
    // A caller that asks for the caret needs the text shaped even when nothing of it is drawn, so
    // it does not take this way out.
    if (!caretX && (!Drawing() || !screenRect.Overlaps(scopes.back().clip))) {
        return; // a text that nothing shows, as the rows of a long list out of its view
    }
    const float ppp = pixelsPerPoint;
    // Shaped at the size in whole pixels, so the results are in pixels and are divided by `ppp`
    // below.
    const GuiTextPainter::Shaped& shaped =
        painter.Shape(text, std::round(style.fontSize * ppp), style.bold, style.richText);
    const Rect inner = Inset(screenRect, style.padding);
    const Vector2 share = LeadingShare(style.alignment);
    const float width = shaped.width / ppp;
    // One more than the line breaks: an empty text counts as one line and "a\nb" as two.
    const float lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
    const float height = shaped.lineHeight / ppp * lines;
    // The start is moved to a whole pixel to keep glyphs sharp: at 2 pixels per point, 10.3
    // becomes 21 / 2 = 10.5.
    const float left = std::round((inner.x + (inner.width - width) * share.x) * ppp) / ppp;
    const float top = std::round((inner.y + (inner.height - height) * share.y) * ppp) / ppp;
    if (caretX) {
        // A caret beyond the text is put at the last position. This relies on `Shape` giving at
        // least one position, for an empty text too.
        const std::size_t index = std::min(caretCharacter, shaped.caretX.size() - 1);
        *caretX = left + shaped.caretX[index] / ppp;
    }
    if (!Drawing()) {
        return;
    }
    for (const GuiTextPainter::GlyphQuad& glyph : shaped.glyphs) {
        // Glyph boxes are in pixels with y up, hence the subtraction from `top` and the larger y
        // for the upper edge.
        const Rect rect{left + glyph.min.x / ppp, top - glyph.max.y / ppp, (glyph.max.x - glyph.min.x) / ppp,
                        (glyph.max.y - glyph.min.y) / ppp};
        Color tint = textColor;
        if (glyph.color) {
            // A glyph's own colour replaces that of the text but still fades with its alpha.
            tint = Color{glyph.color->r, glyph.color->g, glyph.color->b, glyph.color->a * textColor.a};
        }
        FillScreen(rect, tint, glyph.texture, glyph.uv);
    }
}

void GuiContext::DrawContent(const Rect& screenRect, const GuiContent& content, const GuiStyle& style,
                             const GuiStyleState& state) {
    Rect textRect = screenRect;
    if (content.image && Drawing()) {
        // The image is a square as high as the room inside the padding. In a rect 24 high with
        // padding 1 above and below its side is 22, and the text moves right by 26.
        const float side = std::max(0.0f, screenRect.height - static_cast<float>(style.padding.Vertical()));
        const Rect image{screenRect.x + static_cast<float>(style.padding.left),
                         screenRect.y + static_cast<float>(style.padding.top), side, side};
        FillScreen(image, Color::White(), content.image);
        if (!content.text.empty()) {
            textRect.x += side + 4;
            textRect.width -= side + 4;
        }
    }
    if (!content.text.empty()) {
        DrawText(textRect, content.text, style, state.textColor);
    }
}

// Notes where named controls and texts were drawn. `Run` empties both lists as a drawing pass
// begins, so they describe the last one drawn.
void GuiContext::Remember(int id, const Rect& screenRect, std::string_view text) {
    (void)id;
    if (!Drawing()) {
        return;
    }
    const Rect shown = Intersect(screenRect, scopes.back().clip);
    if (shown.width <= 0 || shown.height <= 0) {
        return; // cut away: a press could not reach it, nor an eye read it
    }
    // The window's title goes in front, so equal names in differently titled windows stay apart.
    const std::string prefix = window >= 0 ? windows[window].title + "/" : std::string();
    if (!nextName.empty()) {
        named.push_back({prefix + nextName, shown, window});
    }
    if (!text.empty()) {
        labels.push_back({std::string(text), shown, window});
    }
}

// ---- controls ----

void GuiContext::Label(const Rect& rect, const GuiContent& content, const GuiStylePtr& style) {
    StaticContent(rect, content, StyleOr(style, skin->label));
}

void GuiContext::Box(const Rect& rect, const GuiContent& content, const GuiStylePtr& style) {
    StaticContent(rect, content, StyleOr(style, skin->box));
}

void GuiContext::StaticContent(const Rect& rect, const GuiContent& content, const GuiStyle& used) {
    const Rect screen = ToScreen(rect);
    const int id = 0;
    Remember(id, screen, content.text);
    // Cleared even though a label has no number, or the name would pass to the next control.
    nextName.clear();
    if (Drawing()) {
        DrawStyle(screen, used.normal);
        DrawContent(screen, content, used, used.normal);
    }
}

void GuiContext::DrawTexture(const Rect& rect, const std::shared_ptr<Texture>& texture, const Rect& uv) {
    if (texture) {
        FillScreen(ToScreen(rect), Color::White(), texture, uv);
    }
}

void GuiContext::DrawRotatedTexture(const Rect& rect, const std::shared_ptr<Texture>& texture, float degrees) {
    if (!Drawing() || !texture) {
        return;
    }
    const Rect screen = ToScreen(rect);
    const Rect& clip = scopes.back().clip;
    const float ppp = pixelsPerPoint;
    const float height = screenPoints.y * ppp;
    const Vector2 centre = screen.Center();
    // With y down, a positive angle turns the picture clockwise.
    const float radians = degrees * 3.14159265f / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // The tint and the fading are worked out here because this quad does not go through
    // `FillScreen`.
    Color tinted = color;
    if (!enabled) {
        tinted.a *= kDisabledAlpha;
    }
    const Color32 vertexColor(tinted);
    // The corners turned about the centre, y down, then into pixels with y up; the clip goes to the batch.
    const auto corner = [&](float x, float y, Vector2 uv) {
        const float dx = x - centre.x;
        const float dy = y - centre.y;
        const Vector2 turned{centre.x + dx * c - dy * s, centre.y + dx * s + dy * c};
        return CanvasVertex{{turned.x * ppp, height - turned.y * ppp}, uv, vertexColor};
    };
    CanvasDrawList& list = Target();
    // A turned quad cannot be cut to a rectangle by moving its corners, so the clip is kept whole
    // and given to the batch. In pixels with y up its origin is the lower edge, hence `YMax`.
    const Rect pixelClip{clip.x * ppp, height - clip.YMax() * ppp, clip.width * ppp, clip.height * ppp};
    // The clip must agree as well as the texture, since it holds for everything in the batch.
    if (list.batches.empty() || list.batches.back().texture != texture || list.batches.back().clip != pixelClip) {
        CanvasBatch& batch = list.batches.emplace_back();
        batch.firstIndex = static_cast<std::uint32_t>(list.indices.size());
        batch.texture = texture;
        batch.clip = pixelClip;
    }
    const auto first = static_cast<std::uint32_t>(list.vertices.size());
    // The lower left corner on the screen takes uv (0, 0), as v runs upwards while y runs down.
    list.vertices.push_back(corner(screen.x, screen.YMax(), {0, 0}));
    list.vertices.push_back(corner(screen.XMax(), screen.YMax(), {1, 0}));
    list.vertices.push_back(corner(screen.XMax(), screen.y, {1, 1}));
    list.vertices.push_back(corner(screen.x, screen.y, {0, 1}));
    list.indices.insert(list.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    list.batches.back().indexCount += 6;
}

void GuiContext::DrawRect(const Rect& rect, Color fill) {
    FillScreen(ToScreen(rect), fill);
}

bool GuiContext::Button(const Rect& rect, const GuiContent& content, const GuiStylePtr& style, bool repeat) {
    const GuiStyle& used = StyleOr(style, skin->button);
    const Rect screen = ToScreen(rect);
    const int id = NextId(repeat ? ControlKind::RepeatButton : ControlKind::Button, rect);
    Remember(id, screen, content.text);
    nextName.clear();
    const bool hover = MouseOver(screen);
    bool result = false;
    switch (event.type) {
    case GuiEventType::MouseDown:
        if (hover && event.button == 0) {
            // From here to the release the button owns the mouse, even if the pointer leaves it.
            activeControl = id;
            event.Use();
        }
        break;
    case GuiEventType::MouseUp:
        if (activeControl == id) {
            activeControl = 0;
            event.Use();
            // A click counts only if the button was pressed and the pointer is still over it on
            // release; sliding off first calls it off.
            result = !repeat && hover;
        }
        break;
    case GuiEventType::MouseDrag:
        if (activeControl == id) {
            event.Use();
        }
        break;
    default: break;
    }
    // Holds in every pass while the button is held under the pointer, drawing passes included, so
    // it may be true more than once a frame. In the pass of the release it is already false.
    if (repeat && activeControl == id && hover) {
        result = true;
    }
    if (Drawing()) {
        const GuiStyleState& state = StateFor(used, hover, activeControl == id && hover, false, false);
        DrawStyle(screen, state);
        DrawContent(screen, content, used, state);
    }
    // A repeat button leaves `changed` alone.
    if (result && !repeat) {
        changed = true;
    }
    return result;
}

// The press and the release come in different passes, with `activeControl` carrying the press
// across. True only in the pass of a release over the control that was pressed.
bool GuiContext::Clicked(int id, bool hover) {
    if (event.type == GuiEventType::MouseDown && hover && event.button == 0) {
        activeControl = id;
        event.Use();
    } else if (event.type == GuiEventType::MouseUp && activeControl == id) {
        activeControl = 0;
        event.Use();
        return hover;
    }
    return false;
}

bool GuiContext::Toggle(const Rect& rect, bool value, const GuiContent& content, const GuiStylePtr& style) {
    const GuiStyle& used = StyleOr(style, skin->toggle);
    const Rect screen = ToScreen(rect);
    const int id = NextId(ControlKind::Toggle, rect);
    Remember(id, screen, content.text);
    nextName.clear();
    const bool hover = MouseOver(screen);
    bool result = value;
    if (Clicked(id, hover)) {
        result = !value;
        changed = true;
    }
    if (Drawing()) {
        // Without a fixed width the box is 4 points lower than the row and at most 16: a row of 24
        // gives 16, one of 14 gives 10.
        const float side = used.fixedWidth > 0 ? used.fixedWidth : std::min(screen.height - 4, 16.0f);
        const Rect box{screen.x + 2, screen.y + (screen.height - side) * 0.5f, side, side};
        const GuiStyleState& state = StateFor(used, hover, activeControl == id && hover, false, false);
        DrawStyle(box, state);
        if (value) {
            // The mark keeps at least 3 points from the box's edge: a side of 16 gives 3.52, a
            // side of 10 gives 3.
            const float inset = std::max(3.0f, side * 0.22f);
            FillScreen({box.x + inset, box.y + inset, side - 2 * inset, side - 2 * inset}, used.onNormal.background);
        }
        Rect text = screen;
        text.x += side + 6;
        text.width -= side + 6;
        DrawContent(text, content, used, state);
    }
    return result;
}

int GuiContext::SelectionGrid(const Rect& rect, int selected, std::span<const GuiContent> contents, int perRow,
                              const GuiStylePtr& style) {
    const GuiStyle& used = StyleOr(style, skin->button);
    const int count = static_cast<int>(contents.size());
    if (count == 0) {
        return selected;
    }
    // A `perRow` of 0 or less gives one column, and one above the count gives no empty columns.
    const int columns = std::max(1, std::min(perRow, count));
    // Rounded up, so 7 entries in 3 columns take 3 rows.
    const int rows = (count + columns - 1) / columns;
    const Rect screen = ToScreen(rect);
    const float gap = 2;
    // The gaps are taken off first: 100 points in 3 columns leave (100 - 4) / 3 = 32 for a cell.
    const float cellWidth = (screen.width - gap * static_cast<float>(columns - 1)) / static_cast<float>(columns);
    const float cellHeight = (screen.height - gap * static_cast<float>(rows - 1)) / static_cast<float>(rows);
    const int id = NextId(ControlKind::Grid, rect);
    // `NextId` has read the name for the grid as a whole; the copy serves to name the cells, as
    // "grid/text" for a grid named "grid".
    const std::string name = nextName;
    nextName.clear();
    int result = selected;
    for (int i = 0; i < count; ++i) {
        const Rect cell{screen.x + static_cast<float>(i % columns) * (cellWidth + gap),
                        screen.y + static_cast<float>(i / columns) * (cellHeight + gap), cellWidth, cellHeight};
        // Cell numbers come from the grid's number and the index, so a held cell keeps its number
        // while the grid's rect and place among its likes do.
        const int cellId =
            static_cast<int>((static_cast<std::uint32_t>(id) * 31u + static_cast<std::uint32_t>(i) + 1u) & 0x7FFFFFFF);
        if (!name.empty()) {
            nextName = name + "/" + contents[i].text;
        }
        Remember(cellId, cell, contents[i].text);
        nextName.clear();
        const bool hover = MouseOver(cell);
        if (Clicked(cellId, hover)) {
            result = i;
            // A click on the cell already selected is used up but changes nothing. An earlier
            // change in this pass is kept.
            changed = changed || i != selected;
        }
        if (Drawing()) {
            const GuiStyleState& state = StateFor(used, hover, activeControl == cellId && hover, i == selected, false);
            DrawStyle(cell, state);
            DrawContent(cell, contents[i], used, state);
        }
    }
    return result;
}

float GuiContext::Slider(const Rect& rect, float value, float start, float end, bool vertical,
                         const GuiStylePtr& slider, const GuiStylePtr& thumb) {
    const GuiStyle& track = StyleOr(slider, vertical ? skin->verticalSlider : skin->horizontalSlider);
    const GuiStyle& knob = StyleOr(thumb, vertical ? skin->verticalSliderThumb : skin->horizontalSliderThumb);
    const Rect screen = ToScreen(rect);
    const int id = NextId(ControlKind::Slider, rect);
    Remember(id, screen, {});
    nextName.clear();
    const float length = vertical ? screen.height : screen.width;
    const float across = vertical ? screen.width : screen.height;
    // Never longer than the track, so that `travel` is not negative. `fixedWidth` is the thumb's
    // length along the track in both directions.
    const float thumbSize = std::min(length, knob.fixedWidth > 0 ? knob.fixedWidth : std::max(10.0f, across));
    const float travel = std::max(0.0f, length - thumbSize);
    const auto valueAt = [&](Vector2 mouse) {
        const float along = vertical ? mouse.y - screen.y : mouse.x - screen.x;
        // The middle of the thumb goes to the pointer. With a track of 112 and a thumb of 12 the
        // travel is 100, so a pointer at 31 gives a share of 0.25, which is 2 on a scale from 0 to
        // 8.
        const float share = travel > 0 ? std::clamp((along - thumbSize * 0.5f) / travel, 0.0f, 1.0f) : 0.0f;
        // `start` may be greater than `end`; the value then falls along the track.
        return start + (end - start) * share;
    };
    const bool hover = MouseOver(screen);
    float result = value;
    if (event.type == GuiEventType::MouseDown && hover && event.button == 0) {
        activeControl = id;
        result = valueAt(MouseScreen());
        event.Use();
    } else if ((event.type == GuiEventType::MouseDrag || event.type == GuiEventType::MouseMove) &&
               activeControl == id) {
        // Hover is not asked here, so a held thumb goes on following a pointer that has left the
        // track, stopped at the ends by the clamp.
        result = valueAt(MouseScreen());
        event.Use();
    } else if (event.type == GuiEventType::MouseUp && activeControl == id) {
        activeControl = 0;
        event.Use();
    }
    if (result != value) {
        changed = true;
    }
    if (Drawing()) {
        const GuiStyleState& trackState = StateFor(track, hover, false, false, false);
        const Rect groove = vertical ? Rect{screen.x + across * 0.35f, screen.y, across * 0.3f, screen.height}
                                     : Rect{screen.x, screen.y + across * 0.35f, screen.width, across * 0.3f};
        DrawStyle(groove, trackState);
        // `std::clamp` needs its bounds in order, and the scale may run downwards.
        const float lo = std::min(start, end);
        const float hi = std::max(start, end);
        // For drawing only: a value outside the scale shows at the nearer end but is returned as
        // it came.
        const float clamped = std::clamp(result, lo, hi);
        const float share = end != start ? (clamped - start) / (end - start) : 0.0f;
        const float at = share * travel;
        const Rect knobRect = vertical ? Rect{screen.x, screen.y + at, across, thumbSize}
                                       : Rect{screen.x + at, screen.y, thumbSize, across};
        DrawStyle(knobRect, StateFor(knob, hover, activeControl == id, false, false));
    }
    return result;
}

std::string GuiContext::EditText(const Rect& rect, std::string_view text, int maxLength, bool multiline,
                                 std::optional<char32_t> mask, const GuiStylePtr& style) {
    const GuiStyle& used = StyleOr(style, multiline ? skin->textArea : skin->textField);
    const Rect screen = ToScreen(rect);
    const int id = NextId(ControlKind::Text, rect);
    // A masked text is kept out of the remembered labels; the field's name and place still go in.
    Remember(id, screen, mask ? std::string_view() : text);
    const std::string name = nextName;
    nextName.clear();
    const bool hover = MouseOver(screen);
    std::string value(text);
    // Comes before `focused` is worked out, so the press that gives the focus already counts in
    // this pass.
    FocusTextOnPress(id, name, hover, value.size());
    const bool focused = keyboardControl == id && enabled;
    if (focused) {
        EditFocusedText(id, value, multiline, maxLength);
    }
    // Compared with what the caller passed in, so moving the caret or taking the focus does not
    // count as a change.
    if (value != text) {
        changed = true;
    }
    if (Drawing()) {
        DrawTextField({screen, used, hover, focused, multiline, mask}, value);
    }
    return value;
}

void GuiContext::FocusTextOnPress(int id, const std::string& name, bool hover, std::size_t length) {
    if (event.type != GuiEventType::MouseDown || event.button != 0) {
        return;
    }
    if (hover) {
        keyboardControl = id;
        keyboardName = name;
        caretControl = id;
        // A press puts the caret at the end of the text, wherever in the field it lands.
        caret = length;
        event.Use();
    } else if (keyboardControl == id) {
        // Only the field that has the focus gives it up. When the press lands on another field,
        // the order of the two calls does not matter: the new one's number is either set
        // afterwards or no longer equal to this one.
        keyboardControl = 0;
    }
}

void GuiContext::EditFocusedText(int id, std::string& value, bool multiline, int maxLength) {
    editingThisFrame = true;
    // The focus can also come from `FocusControl`, without a press; the caret still belongs to
    // another field then and starts at the end of this one.
    if (caretControl != id) {
        caretControl = id;
        caret = value.size();
    }
    // The caller may hand in a different text from the one last returned. The caret is a byte
    // offset, so it is first kept within the text and then moved back to the start of a character:
    // in "aé", of 3 bytes, offset 2 becomes 1.
    caret = std::min(caret, value.size());
    while (caret > 0 && caret < value.size() && IsContinuation(value[caret])) {
        --caret;
    }
    if (event.type == GuiEventType::KeyDown) {
        if (!EditWithKey(event, value, caret, multiline, maxLength)) {
            // `EditWithKey` answers false when the key ends the editing.
            keyboardControl = 0;
        }
    } else if (event.type == GuiEventType::KeyUp && static_cast<int>(event.keyCode) < 256) {
        event.Use();
    }
}

void GuiContext::DrawTextField(const TextFieldLook& field, const std::string& value) {
    const GuiStyle& used = field.style;
    const Rect& screen = field.screen;
    const GuiStyleState& state = StateFor(used, field.hover, false, false, field.focused);
    DrawStyle(screen, state);
    std::string shown = value;
    // Bytes become characters here, because the caret positions of a shaped text go by character.
    // In "aé" the caret at byte 3 stands after 2 characters, which also fits a masked text with
    // its one mask for each.
    std::size_t caretCharacter = CharacterCount(std::string_view(value).substr(0, caret));
    if (field.mask) {
        shown = EncodeUtf8(std::u32string(CharacterCount(value), *field.mask));
    }
    // A copy of the scope with a narrower clip, so that a long text and the caret stay inside the
    // field while origin and scroll view remain the same.
    Scope inner = scopes.back();
    inner.clip = Intersect(inner.clip, screen);
    scopes.push_back(inner);
    float caretX = 0;
    // The caret's place is asked for even without focus; it is then simply not drawn.
    DrawText(screen, shown, used, state.textColor, &caretX, field.focused ? caretCharacter : 0);
    if (field.focused) {
        const float lineHeight = used.fontSize * TextLayout::kLineHeight;
        const Rect inside = Inset(screen, used.padding);
        const float top = field.multiline ? inside.y : inside.y + (inside.height - lineHeight) * 0.5f;
        FillScreen({caretX, top, 1.5f, lineHeight}, state.textColor);
    }
    scopes.pop_back();
}

Vector2 GuiContext::BeginScrollView(const Rect& rect, Vector2 scroll, const Rect& view, bool alwaysHorizontal,
                                    bool alwaysVertical, const GuiStylePtr& horizontal, const GuiStylePtr& vertical) {
    return scrollViews->Begin(rect, scroll, view, alwaysHorizontal, alwaysVertical, horizontal, vertical);
}

void GuiContext::EndScrollView(bool handleWheel) {
    scrollViews->End(handleWheel);
}

void GuiContext::BeginGroup(const Rect& rect) {
    PushScope(ToScreen(rect));
}

Vector2 GuiContext::PushScope(const Rect& screen) {
    // Read before the new scope is pushed, as it depends on the origin in force. The event's
    // position is then restated for the new scope, and the screen position goes back to callers
    // that restore it themselves.
    const Vector2 mouse = MouseScreen();
    Scope scope;
    scope.origin = screen.Position();
    // Clips only shrink on the way in, so a group cannot draw outside the one around it.
    scope.clip = Intersect(scopes.back().clip, screen);
    scopes.push_back(scope);
    event.mousePosition = mouse - scope.origin;
    return mouse;
}

void GuiContext::EndGroup() {
    // The first scope belongs to the pass and stays, so an `EndGroup` without its `BeginGroup`
    // does nothing.
    if (scopes.size() <= 1) {
        return;
    }
    // Taken before the scope goes, for the same reason as in `PushScope`.
    const Vector2 mouse = MouseScreen();
    scopes.pop_back();
    event.mousePosition = mouse - scopes.back().origin;
}

Rect GuiContext::Window(int id, const Rect& rect, const Gui::WindowFunction& function, const GuiContent& title,
                        const GuiStylePtr& style) {
    const GuiStyle& used = StyleOr(style, skin->window);
    WindowState& state = windows[id];
    if (std::find(windowOrder.begin(), windowOrder.end(), id) == windowOrder.end()) {
        // A window seen for the first time goes on top.
        windowOrder.push_back(id);
    }
    state.lastFrame = frame;
    state.title = title.text;
    // During a drag the rect kept here counts and the caller's is ignored. Afterwards the caller's
    // counts again, so a caller must pass back what it was returned if the window is to stay where
    // it was dropped.
    if (draggedWindow != id) {
        state.rect = ToScreen(rect);
    }
    const int outer = window;
    // Must be set before `MouseOver`, which compares it with `hotWindow`, and before any drawing,
    // since it picks the list to draw into.
    window = id;
    const Rect screen = state.rect;
    if (event.type == GuiEventType::MouseDown && MouseOver(screen)) {
        // Done before the window's own controls run, so a press that one of them uses up still
        // raises the window.
        BringWindowToFront(id);
    }
    if (Drawing()) {
        DrawStyle(screen, used.normal);
        const Rect strip{screen.x, screen.y, screen.width, kTitleHeight};
        FillScreen(strip, used.active.background);
        nextName = title.text;
        // The strip is remembered under the bare title, while the controls inside get the title as
        // a prefix.
        named.push_back({title.text, Intersect(strip, scopes.back().clip), window});
        nextName.clear();
        GuiStyle titleStyle = used;
        titleStyle.bold = true;
        DrawText(strip, title.text, titleStyle, used.normal.textColor);
    }
    const Vector2 mouse = PushScope(screen);
    if (function) {
        function(id);
    }
    scopes.pop_back();
    // Back to the coordinates of the scope around the window, for the test below and for what the
    // caller runs next.
    event.mousePosition = mouse - scopes.back().origin;
    // What the window's controls left of a press on it goes no further down.
    if ((event.type == GuiEventType::MouseDown || event.type == GuiEventType::ScrollWheel) && hotWindow == id &&
        screen.Contains(MouseScreen())) {
        event.Use();
    }
    window = outer;
    return state.rect;
}

void GuiContext::DragWindow(const Rect& rect) {
    // Has a meaning only inside a window function.
    if (window < 0) {
        return;
    }
    const int id = NextId(ControlKind::DragArea, rect);
    nextName.clear();
    WindowState& state = windows[window];
    // The given rect is in the window's coordinates, and the part beyond the window's edges does
    // not take hold.
    const Rect area = Intersect(ToScreen(rect), state.rect);
    const Vector2 mouse = MouseScreen();
    if (event.type == GuiEventType::MouseDown && event.button == 0 && MouseOver(area)) {
        activeControl = id;
        draggedWindow = window;
        dragControl = id;
        dragStartMouse = mouse;
        // Movement is measured from the start of the drag, not from the last event. Taken at mouse
        // x 300 with the window at 100, a mouse at 350 puts it at 150, and what the clamp held
        // back is not lost when the pointer returns.
        dragStartRect = state.rect;
        event.Use();
    } else if (event.type == GuiEventType::MouseDrag && activeControl == id && draggedWindow == window) {
        Rect moved = dragStartRect;
        moved.x += mouse.x - dragStartMouse.x;
        moved.y += mouse.y - dragStartMouse.y;
        // Some of the title strip always stays on the screen, to take hold of again.
        moved.x = std::clamp(moved.x, 40 - moved.width, screenPoints.x - 40);
        // On a screen of 1136 by 640, a window 200 wide can have x from -160 to 1096 and y from 0
        // to 620.
        moved.y = std::clamp(moved.y, 0.0f, screenPoints.y - kTitleHeight);
        state.rect = moved;
        event.Use();
    } else if (event.type == GuiEventType::MouseUp && activeControl == id) {
        activeControl = 0;
        draggedWindow = -1;
        event.Use();
    }
}

void GuiContext::BringWindowToFront(int id) {
    // An id not in the order is ignored. The move changes the stacking at `EndFrame` and the
    // choice of `hotWindow` from the next pass on, not in this one.
    if (auto found = std::find(windowOrder.begin(), windowOrder.end(), id); found != windowOrder.end()) {
        windowOrder.erase(found);
        windowOrder.push_back(id);
    }
}

// Rounds the font size as `DrawText` does, so that the measure agrees with what is drawn, and adds
// the padding: a rect of this width just holds the text.
float GuiContext::MeasureText(std::string_view text, const GuiStylePtr& style) {
    const GuiStyle& used = StyleOr(style, skin->label);
    const GuiTextPainter::Shaped& shaped =
        painter.Shape(text, std::round(used.fontSize * pixelsPerPoint), used.bold, used.richText);
    return shaped.width / pixelsPerPoint + static_cast<float>(used.padding.Horizontal());
}

} // namespace sitework::engine
