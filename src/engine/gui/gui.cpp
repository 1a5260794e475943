// The immediate-mode interface: controls that are drawn, and answer the input, in the call that names them.
#include "engine_api/gui/gui.h"

#include "engine/gui/gui_context.h"
#include "engine/gui/gui_system.h"

namespace sitework {
namespace {

using engine::GuiContext;

// Null outside a pass. The calls below then draw nothing and give back the value they were handed
// or a neutral one.
GuiContext* Context() {
    return GuiContext::Current();
}

/// Runs the passes of `Gui::Dispatch` when no engine is there.
GuiContext& StandAlone() {
    // Kept from one dispatch to the next, so that a press in one and the release in another meet
    // the same held control.
    static GuiContext context{engine::GuiTextPainter(nullptr, nullptr)};
    return context;
}

// Gives all five states the same look, so that the skin only has to name the differences. The
// states are copies: a later change to `normal` does not reach `hover`. The clear border has alpha
// 0, which `DrawStyle` takes as no border.
GuiStylePtr MakeStyle(Color background, Color text = Color{0.92f, 0.93f, 0.95f}) {
    auto style = std::make_shared<GuiStyle>();
    style->normal = {text, background, Color::Clear()};
    style->hover = style->normal;
    style->active = style->normal;
    style->onNormal = style->normal;
    style->focused = style->normal;
    return style;
}

constexpr Color kAccent{0.16f, 0.47f, 0.78f, 1.0f};
constexpr Color kLine{1, 1, 1, 0.14f};

} // namespace

std::shared_ptr<GuiSkin> GuiSkin::MakeDefault() {
    auto skin = std::make_shared<GuiSkin>();
    skin->label = MakeStyle(Color::Clear());
    skin->label->padding = {2, 2, 1, 1};

    skin->box = MakeStyle({0.07f, 0.08f, 0.09f, 0.88f});
    // `normal` is enough here, since boxes and labels are drawn in that state alone.
    skin->box->normal.border = kLine;

    skin->button = MakeStyle({0.22f, 0.25f, 0.29f, 0.96f});
    skin->button->alignment = TextAnchor::Center;
    skin->button->normal.border = kLine;
    skin->button->hover.background = {0.30f, 0.34f, 0.39f, 0.98f};
    skin->button->hover.border = kLine;
    skin->button->active.background = kAccent;
    // Doubles as the look of the selected cell, because `SelectionGrid` falls back to the button
    // style.
    skin->button->onNormal.background = kAccent;
    skin->button->onNormal.border = {1, 1, 1, 0.3f};

    skin->toggle = MakeStyle({0.05f, 0.06f, 0.07f, 0.95f});
    skin->toggle->normal.border = {1, 1, 1, 0.35f};
    skin->toggle->hover.border = {1, 1, 1, 0.7f};
    skin->toggle->active.border = kAccent;
    // The fill of the mark inside the box when the toggle is on; the box itself is drawn in its
    // normal, hover or active state.
    skin->toggle->onNormal.background = {0.35f, 0.75f, 1.0f, 1.0f};
    skin->toggle->padding = {2, 2, 1, 1};

    skin->textField = MakeStyle({0.03f, 0.04f, 0.05f, 0.96f});
    skin->textField->normal.border = {1, 1, 1, 0.22f};
    skin->textField->hover.border = {1, 1, 1, 0.4f};
    skin->textField->focused.border = {0.35f, 0.7f, 1.0f, 1.0f};
    // Tags that are typed show as typed, which keeps the caret's character count in step with the
    // characters on show.
    skin->textField->richText = false;
    skin->textField->padding = {5, 5, 2, 2};
    // A copy rather than a shared pointer, so that the alignment below changes the area alone. It
    // comes after the field is complete, as later changes would not carry over.
    skin->textArea = std::make_shared<GuiStyle>(*skin->textField);
    skin->textArea->alignment = TextAnchor::TopLeft;

    skin->window = MakeStyle({0.10f, 0.11f, 0.13f, 0.94f});
    skin->window->normal.border = {1, 1, 1, 0.2f};
    // `GuiContext::Window` fills the title strip with this colour, whether or not the window is
    // pressed.
    skin->window->active.background = {0.13f, 0.30f, 0.50f, 1.0f};
    skin->window->padding = {8, 8, 1, 1};

    skin->horizontalSlider = MakeStyle({0.03f, 0.04f, 0.05f, 1.0f});
    skin->horizontalSlider->normal.border = {1, 1, 1, 0.25f};
    // Copied again because `MakeStyle` filled `hover` before the border was set; without this the
    // border would vanish under the pointer.
    skin->horizontalSlider->hover = skin->horizontalSlider->normal;
    skin->horizontalSliderThumb = MakeStyle({0.75f, 0.78f, 0.82f, 1.0f});
    skin->horizontalSliderThumb->hover.background = Color::White();
    skin->horizontalSliderThumb->active.background = {0.35f, 0.7f, 1.0f, 1.0f};
    // The thumb's length along the track. The vertical thumb copies it and there it counts as
    // height.
    skin->horizontalSliderThumb->fixedWidth = 12;
    skin->verticalSlider = std::make_shared<GuiStyle>(*skin->horizontalSlider);
    skin->verticalSliderThumb = std::make_shared<GuiStyle>(*skin->horizontalSliderThumb);

    skin->verticalScrollbar = MakeStyle({0.02f, 0.03f, 0.04f, 0.6f});
    skin->verticalScrollbarThumb = MakeStyle({0.45f, 0.48f, 0.52f, 0.9f});
    skin->verticalScrollbarThumb->hover.background = {0.6f, 0.63f, 0.67f, 1.0f};
    skin->verticalScrollbarThumb->active.background = {0.35f, 0.7f, 1.0f, 1.0f};
    // The horizontal bars are copies too, so a game may restyle one direction without touching the
    // other.
    skin->horizontalScrollbar = std::make_shared<GuiStyle>(*skin->verticalScrollbar);
    skin->horizontalScrollbarThumb = std::make_shared<GuiStyle>(*skin->verticalScrollbarThumb);
    skin->scrollView = MakeStyle(Color::Clear());
    return skin;
}

// Points at the running pass's own event, so using it up in a handler is seen by the controls that
// follow. Null outside a pass.
GuiEvent* GuiEvent::current() {
    GuiContext* context = Context();
    return context ? &context->CurrentEvent() : nullptr;
}

void Gui::Label(const Rect& rect, const GuiContent& content, const GuiStylePtr& style) {
    if (GuiContext* c = Context()) {
        c->Label(rect, content, style);
    }
}

void Gui::Box(const Rect& rect, const GuiContent& content, const GuiStylePtr& style) {
    if (GuiContext* c = Context()) {
        c->Box(rect, content, style);
    }
}

void Gui::DrawTexture(const Rect& rect, const std::shared_ptr<Texture>& texture) {
    if (GuiContext* c = Context()) {
        c->DrawTexture(rect, texture);
    }
}

void Gui::DrawTexture(const Rect& rect, const std::shared_ptr<Texture>& texture, float degrees) {
    if (GuiContext* c = Context()) {
        c->DrawRotatedTexture(rect, texture, degrees);
    }
}

void Gui::DrawTextureWithTexCoords(const Rect& rect, const std::shared_ptr<Texture>& texture, const Rect& uv) {
    if (GuiContext* c = Context()) {
        c->DrawTexture(rect, texture, uv);
    }
}

void Gui::DrawRect(const Rect& rect, Color fill) {
    if (GuiContext* c = Context()) {
        c->DrawRect(rect, fill);
    }
}

bool Gui::Button(const Rect& rect, const GuiContent& content, const GuiStylePtr& style) {
    GuiContext* c = Context();
    // The last argument tells a click, answered once on release, from a repeat button, which
    // answers for as long as it is held.
    return c && c->Button(rect, content, style, false);
}

bool Gui::RepeatButton(const Rect& rect, const GuiContent& content, const GuiStylePtr& style) {
    GuiContext* c = Context();
    return c && c->Button(rect, content, style, true);
}

bool Gui::Toggle(const Rect& rect, bool value, const GuiContent& content, const GuiStylePtr& style) {
    GuiContext* c = Context();
    // Without a pass the value comes back as it was, so a caller that assigns the result to its
    // own variable loses nothing.
    return c ? c->Toggle(rect, value, content, style) : value;
}

int Gui::Toolbar(const Rect& rect, int selected, std::span<const GuiContent> contents, const GuiStylePtr& style) {
    GuiContext* c = Context();
    // A toolbar is a grid with as many columns as entries, hence a single row. With no entries the
    // grid returns `selected`.
    return c ? c->SelectionGrid(rect, selected, contents, static_cast<int>(contents.size()), style) : selected;
}

int Gui::SelectionGrid(const Rect& rect, int selected, std::span<const GuiContent> contents, int perRow,
                       const GuiStylePtr& style) {
    GuiContext* c = Context();
    return c ? c->SelectionGrid(rect, selected, contents, perRow, style) : selected;
}

float Gui::HorizontalSlider(const Rect& rect, float value, float left, float right, const GuiStylePtr& slider,
                            const GuiStylePtr& thumb) {
    GuiContext* c = Context();
    return c ? c->Slider(rect, value, left, right, false, slider, thumb) : value;
}

float Gui::VerticalSlider(const Rect& rect, float value, float top, float bottom, const GuiStylePtr& slider,
                          const GuiStylePtr& thumb) {
    GuiContext* c = Context();
    return c ? c->Slider(rect, value, top, bottom, true, slider, thumb) : value;
}

std::string Gui::TextField(const Rect& rect, std::string_view text, int maxLength, const GuiStylePtr& style) {
    GuiContext* c = Context();
    return c ? c->EditText(rect, text, maxLength, false, std::nullopt, style) : std::string(text);
}

std::string Gui::TextArea(const Rect& rect, std::string_view text, int maxLength, const GuiStylePtr& style) {
    GuiContext* c = Context();
    return c ? c->EditText(rect, text, maxLength, true, std::nullopt, style) : std::string(text);
}

std::string Gui::PasswordField(const Rect& rect, std::string_view text, char32_t mask, int maxLength,
                               const GuiStylePtr& style) {
    GuiContext* c = Context();
    // The mask changes only what is drawn; the returned string holds the real text.
    return c ? c->EditText(rect, text, maxLength, false, mask, style) : std::string(text);
}

Vector2 Gui::BeginScrollView(const Rect& rect, Vector2 scrollPosition, const Rect& view, bool alwaysShowHorizontal,
                             bool alwaysShowVertical, const GuiStylePtr& horizontalScrollbar,
                             const GuiStylePtr& verticalScrollbar) {
    GuiContext* c = Context();
    return c ? c->BeginScrollView(rect, scrollPosition, view, alwaysShowHorizontal, alwaysShowVertical,
                                  horizontalScrollbar, verticalScrollbar)
             : scrollPosition;
}

void Gui::EndScrollView(bool handleScrollWheel) {
    if (GuiContext* c = Context()) {
        c->EndScrollView(handleScrollWheel);
    }
}

void Gui::BeginGroup(const Rect& rect) {
    if (GuiContext* c = Context()) {
        c->BeginGroup(rect);
    }
}

void Gui::EndGroup() {
    if (GuiContext* c = Context()) {
        c->EndGroup();
    }
}

Rect Gui::Window(int id, const Rect& rect, const WindowFunction& function, const GuiContent& title,
                 const GuiStylePtr& style) {
    GuiContext* c = Context();
    return c ? c->Window(id, rect, function, title, style) : rect;
}

void Gui::DragWindow(const Rect& rect) {
    if (GuiContext* c = Context()) {
        c->DragWindow(rect);
    }
}

void Gui::BringWindowToFront(int id) {
    if (GuiContext* c = Context()) {
        c->BringWindowToFront(id);
    }
}

bool Gui::enabled() {
    GuiContext* c = Context();
    // True without a pass, matching the value that `GuiContext::Run` starts each pass with.
    return !c || c->enabled;
}

void Gui::SetEnabled(bool value) {
    if (GuiContext* c = Context()) {
        c->enabled = value;
    }
}

Color Gui::color() {
    GuiContext* c = Context();
    return c ? c->color : Color::White();
}

void Gui::SetColor(Color value) {
    // Multiplies what is drawn from here to the end of the pass; the next pass starts with white
    // again.
    if (GuiContext* c = Context()) {
        c->color = value;
    }
}

bool Gui::changed() {
    GuiContext* c = Context();
    return c && c->changed;
}

void Gui::SetChanged(bool value) {
    if (GuiContext* c = Context()) {
        c->changed = value;
    }
}

// The reference belongs to the skin held at this moment. `SetSkin` gives up the context's share of
// it, so fetch it again after a change.
const GuiSkin& Gui::skin() {
    if (GuiContext* c = Context()) {
        return *c->skin;
    }
    static const std::shared_ptr<GuiSkin> fallback = GuiSkin::MakeDefault();
    return *fallback;
}

void Gui::SetSkin(std::shared_ptr<GuiSkin> value) {
    // A null skin is ignored, because the controls dereference `skin` without asking.
    if (GuiContext* c = Context(); c && value) {
        c->skin = std::move(value);
    }
}

void Gui::SetNextControlName(std::string_view name) {
    if (GuiContext* c = Context()) {
        c->SetNextControlName(name);
    }
}

void Gui::FocusControl(std::string_view name) {
    if (GuiContext* c = Context()) {
        c->FocusControl(name);
    }
}

std::string Gui::GetNameOfFocusedControl() {
    GuiContext* c = Context();
    return c ? c->FocusedControlName() : std::string();
}

float Gui::MeasureText(std::string_view text, const GuiStylePtr& style) {
    GuiContext* c = Context();
    return c ? c->MeasureText(text, style) : 0.0f;
}

// Works between passes, from the rects that the windows had when last run. The argument is in
// pixels with y up, while windows are in points with y down: at 2 pixels per point on a screen 640
// points high, pixel (200, 1000) becomes point (100, 140).
bool Gui::IsOverWindow(Vector2 screenPixels) {
    auto* system = engine::GuiSystem::TryGet();
    if (!system || !system->HasLayers()) {
        return false;
    }
    const GuiContext& context = system->Context();
    const float ppp = context.PixelsPerPoint();
    return context.IsPointerOverWindow({screenPixels.x / ppp, context.ScreenPoints().y - screenPixels.y / ppp});
}

// A running pass comes first, since it may belong to another context than the system's. With
// neither a pass nor a system a fixed size stands in, so that layout code still gets something to
// divide by.
Vector2 Gui::ScreenSize() {
    if (GuiContext* c = Context()) {
        return c->ScreenPoints();
    }
    if (auto* system = engine::GuiSystem::TryGet()) {
        return system->Context().ScreenPoints();
    }
    return {1136, 640};
}

float Gui::PixelsPerPoint() {
    if (GuiContext* c = Context()) {
        return c->PixelsPerPoint();
    }
    return 1;
}

GuiEvent Gui::Dispatch(GuiEvent event, const std::function<void()>& onGui) {
    // A dispatch from within a pass stays in that pass's context, with its windows, focus and held
    // control. The returned event shows what the controls made of it.
    if (GuiContext* running = Context()) {
        return running->Run(event, onGui);
    }
    if (auto* system = engine::GuiSystem::TryGet()) {
        return system->Context().Run(event, onGui);
    }
    return StandAlone().Run(event, onGui);
}

GuiLayer::GuiLayer(int depth, std::function<void()> onGui) : depth(depth), onGui(std::move(onGui)) {
    // A layer made while there is no system is not registered, and nothing here adds it later.
    if (auto* system = engine::GuiSystem::TryGet()) {
        system->Add(*this);
    }
}

GuiLayer::~GuiLayer() {
    // The system may be gone before the layer is, so it is asked for again instead of being
    // remembered.
    if (auto* system = engine::GuiSystem::TryGet()) {
        system->Remove(*this);
    }
}

} // namespace sitework
