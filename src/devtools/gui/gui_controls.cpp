// The leaf controls of the toolkit: labels and boxes, images, buttons, toggles, sliders, text and password fields, and
// the choice controls (popup list and tab group).
#include "devtools/gui/gui_controls.h"

#include "devtools/gui/gui_page.h"
#include "engine_api/input/input.h"
#include "engine_api/rendering/texture.h"
#include "engine_api/system/log.h"

#include <algorithm>
#include <cmath>

namespace sitework {

// Draws the leaf controls with immediate-mode calls and turns what those calls return into state
// changes. Value setters compare first, so feeding them the result of every draw raises events
// only on a real change. Commands enter buttons, sliders and toggles through `HandleCommand` and
// end in the same methods as the mouse. Focus takes a detour: `OnGotFocus` leaves a request, which
// the end of the next draw hands to the engine by the control's name. `GuiInputState` makes
// commands out of polled keys.
void GuiChoiceItem::SetSelected(bool value) {
    if (value == selected) {
        return;
    }
    selected = value;
    value ? OnSelected() : OnDeselected();
}

// ---- focusable controls ----

void GuiFocusableControl::OnGotFocus() {
    engineFocusRequest = true;
    GotFocus.Raise(*this);
}

void GuiFocusableControl::OnLostFocus() {
    engineFocusRequest = false;
    LostFocus.Raise(*this);
}

// The mouse part runs first and may use the event, which then reaches no key handler. Keys go only
// to a control that holds the focus, and a key event without a key code is passed over.
void GuiFocusableControl::HandleEvent(GuiEvent* event) {
    GuiControl::HandleEvent(event);
    if (!event || event->type == GuiEventType::Used || !IsFocused() || !keyEventsEnabled || !event->IsKey() ||
        event->keyCode == KeyCode::None) {
        return;
    }
    GuiKeyEventArgs args(event->keyCode, static_cast<char16_t>(event->character));
    event->type == GuiEventType::KeyDown ? OnKeyDown(args) : OnKeyUp(args);
    if (args.Handled) {
        event->Use();
    }
}

// Runs after `OnDraw`, so the name given there is known when the engine is asked to focus it. The
// request is dropped after one draw, met or not; kept, it would pull the keyboard back on every
// draw. An invisible control does not draw, so its request waits until it is shown.
void GuiFocusableControl::EndEnabledScope() {
    GuiStyledControl::EndEnabledScope();
    if (IsFocused() && engineFocusRequest) {
        if (Name().empty()) {
            Log::Warning("A control without a name has the focus of its page, and the keyboard cannot reach it");
        } else {
            Gui::FocusControl(Name());
        }
    }
    engineFocusRequest = false;
}

// The name goes to the next engine control drawn, so callers do this right before their own `Gui`
// call.
void GuiFocusableControl::NameNextControl() const {
    if (!Name().empty()) {
        Gui::SetNextControlName(Name());
    }
}

// ---- labels, boxes and images ----

void GuiLabel::OnDraw() {
    if (!Name().empty()) {
        Gui::SetNextControlName(Name());
    }
    Gui::Label(Bounds(), Content, Style());
}

GuiOutlinedLabel::GuiOutlinedLabel()
    : left(std::make_shared<GuiLabel>()),
      lower(std::make_shared<GuiLabel>()),
      upper(std::make_shared<GuiLabel>()),
      right(std::make_shared<GuiLabel>()) {}

GuiOutlinedLabel::GuiOutlinedLabel(std::string text) : GuiOutlinedLabel() {
    Content.text = std::move(text);
}

// The copies are in no container, so they get the parent by hand. Without one, a copy's
// `BeginEnabledScope` would take it for a top element and switch the interface on under a disabled
// parent.
void GuiOutlinedLabel::SetParent(IGuiElement* value) {
    right->SetParent(value);
    upper->SetParent(value);
    lower->SetParent(value);
    left->SetParent(value);
    GuiLabel::SetParent(value);
}

void GuiOutlinedLabel::SetStyle(GuiStylePtr value) {
    GuiLabel::SetStyle(std::move(value));
    styleDirty = true;
}

// Each copy keeps the full size and moves one way: with x 10 and a left offset of 1 the left copy
// starts at 9.
void GuiOutlinedLabel::OnBoundsChanged() {
    const Rect& b = Bounds();
    const GuiEdges& o = OutlineOffset;
    left->SetBoundsIfChanged({b.x - o.Left, b.y, b.width, b.height});
    right->SetBoundsIfChanged({b.x + o.Right, b.y, b.width, b.height});
    upper->SetBoundsIfChanged({b.x, b.y - o.Top, b.width, b.height});
    lower->SetBoundsIfChanged({b.x, b.y + o.Bottom, b.width, b.height});
    GuiLabel::OnBoundsChanged();
}

void GuiOutlinedLabel::OnDraw() {
    if (const GuiStylePtr& style = Style()) {
        // The outline works on its own copy of the style, so its colour and size do not touch the
        // label's. Both are written on every draw; only a new style, flagged by `SetStyle`, needs
        // a new copy.
        if (!outlineStyle || styleDirty) {
            outlineStyle = std::make_shared<GuiStyle>(*style);
            for (GuiLabel* copy : {left.get(), lower.get(), upper.get(), right.get()}) {
                copy->SetStyle(outlineStyle);
            }
            styleDirty = false;
        }
        outlineStyle->normal.textColor = OutlineColor;
        outlineStyle->hover.textColor = OutlineColor;
        outlineStyle->fontSize = style->fontSize + static_cast<float>(FontSizeDelta);
    } else {
        outlineStyle.reset();
    }
    // The copies go first and the label itself last, so its text lies over the outline.
    for (GuiLabel* copy : {left.get(), upper.get(), right.get(), lower.get()}) {
        copy->Content.image = Content.image;
        copy->Content.text = Content.text;
        copy->Draw();
    }
    GuiLabel::OnDraw();
}

void GuiBox::OnDraw() {
    Gui::Box(Bounds(), Content, Style());
}

void GuiImage::OnDraw() {
    if (!Image) {
        return;
    }
    // The tint is interface-wide state, so both ways out below put the old colour back; otherwise
    // later controls would be drawn tinted.
    const Color before = Gui::color();
    Gui::SetColor(Tint);
    const Rect& b = Bounds();
    // A given aspect wins, then the texture's own, then 1 when a height of 0 leaves nothing to
    // divide by.
    const float aspect = ImageAspect > 0 ? ImageAspect
                         : Image->Height() > 0
                             ? static_cast<float>(Image->Width()) / static_cast<float>(Image->Height())
                             : 1.0f;
    const float boundsAspect = b.height > 0 ? b.width / b.height : 1.0f;
    if (Rotation) {
        // Turned, the picture fills its bounds: a turned picture has no upright part to fit or crop.
        Gui::DrawTexture(b, Image, *Rotation);
        Gui::SetColor(before);
        return;
    }
    switch (ScaleMode) {
    case GuiScaleMode::StretchToFill: Gui::DrawTexture(b, Image); break;
    case GuiScaleMode::ScaleToFit: {
        Rect fit = b;
        // In bounds of 200 by 100, a picture of aspect 4 is limited by width: height 200 / 4 = 50,
        // moved down 25. One of aspect 1 is limited by height: width 100, moved right 50.
        if (aspect > boundsAspect) {
            fit.height = b.width / aspect;
            fit.y += (b.height - fit.height) * 0.5f;
        } else {
            fit.width = b.height * aspect;
            fit.x += (b.width - fit.width) * 0.5f;
        }
        Gui::DrawTexture(fit, Image);
        break;
    }
    case GuiScaleMode::ScaleAndCrop: {
        Rect uv{0, 0, 1, 1};
        // Here the bounds stay and the sampled part shrinks. In bounds of aspect 2, a picture of
        // aspect 4 shows half its width, u from 0.25 to 0.75; one of aspect 1 shows half its
        // height.
        if (aspect > boundsAspect) {
            uv.width = boundsAspect / aspect;
            uv.x = (1 - uv.width) * 0.5f;
        } else {
            uv.height = aspect / boundsAspect;
            uv.y = (1 - uv.height) * 0.5f;
        }
        Gui::DrawTextureWithTexCoords(b, Image, uv);
        break;
    }
    }
    Gui::SetColor(before);
}

void GuiTiledImage::OnDraw() {
    if (!Image) {
        return;
    }
    const Rect area = Bounds();
    const float tileWidth = TileWidthFromTexture ? static_cast<float>(Image->Width()) : area.width;
    const float tileHeight = TileHeightFromTexture ? static_cast<float>(Image->Height()) : area.height;
    // A tile without size would never move `dest` forward, and the loops would not end.
    if (tileWidth <= 0 || tileHeight <= 0) {
        return;
    }
    Rect dest{area.x, area.y, tileWidth, tileHeight};
    Rect uv;
    while (dest.x < area.XMax()) {
        dest.width = tileWidth;
        uv.width = 1;
        // The last column is cut, not squeezed: an area 100 wide with tiles of 40 gets 40, 40 and
        // 40 - (120 - 100) = 20, which samples half the picture's width.
        if (dest.XMax() > area.XMax()) {
            dest.width = tileWidth - (dest.XMax() - area.XMax());
            uv.width = dest.width / tileWidth;
        }
        while (dest.y < area.YMax()) {
            dest.height = tileHeight;
            uv.height = 1;
            if (dest.YMax() > area.YMax()) {
                dest.height = tileHeight - (dest.YMax() - area.YMax());
                uv.height = dest.height / tileHeight;
            }
            uv.x = 0;
            // A cut tile keeps the range that ends at 1: a quarter of the height samples v from
            // 0.75 to 1.
            uv.y = 1 - uv.height;
            Gui::DrawTextureWithTexCoords(dest, Image, uv);
            dest.y += tileHeight;
        }
        dest.y = area.y;
        dest.x += tileWidth;
    }
}

// ---- buttons ----

bool GuiButton::HandleCommand(const GuiInputCommand& command) {
    if (command.code == GuiCommand::Activate) {
        OnClick();
        return true;
    }
    return GuiFocusableControl::HandleCommand(command);
}

void GuiButton::OnDraw() {
    NameNextControl();
    if (Gui::Button(Bounds(), Content, Style())) {
        OnClick();
    }
}

// The first `Activate` presses and repeats, later ones only repeat. While pressed, any other
// command releases the button and counts as used.
bool GuiRepeatButton::HandleCommand(const GuiInputCommand& command) {
    if (command.code == GuiCommand::Activate) {
        if (!pressed) {
            OnPressed();
        }
        pressed = true;
        OnRepeat();
        return true;
    }
    if (!pressed) {
        return false;
    }
    OnReleased();
    pressed = false;
    return true;
}

// `pressed` is shared with the commands: a draw in which the engine reports no hold also releases
// a press that a command began.
void GuiRepeatButton::OnDraw() {
    NameNextControl();
    if (Gui::RepeatButton(Bounds(), Content, Style())) {
        if (!pressed) {
            OnPressed();
        }
        pressed = true;
        OnRepeat();
    } else {
        if (pressed) {
            OnReleased();
        }
        pressed = false;
    }
}

// ---- the slider ----

void GuiValueSlider::SetValue(float newValue) {
    if (newValue != value) {
        value = newValue;
        OnValueChanged();
    }
}

// The limit set last wins: in a range of 0 to 10, a minimum of 15 makes it 15 to 15.
void GuiValueSlider::SetMinimum(float newValue) {
    minimum = newValue;
    if (maximum < minimum) {
        maximum = minimum;
    }
}

void GuiValueSlider::SetMaximum(float newValue) {
    maximum = newValue;
    if (minimum > maximum) {
        minimum = maximum;
    }
}

Rect GuiValueSlider::SliderRect() const {
    Rect r = Bounds();
    // The bar is narrowed across its direction and centred: in a height of 20, a thickness of 8
    // starts 6 lower. A thickness of 0 keeps the whole bounds.
    if (Thickness > 0) {
        if (IsVertical) {
            r.x += (r.width - Thickness) * 0.5f;
            r.width = Thickness;
        } else {
            r.y += (r.height - Thickness) * 0.5f;
            r.height = Thickness;
        }
    }
    return r;
}

void GuiValueSlider::OnDraw() {
    NameNextControl();
    const Rect r = SliderRect();
    const bool styled = Style() && ThumbStyle;
    const float v = IsVertical ? Gui::VerticalSlider(r, value, minimum, maximum, styled ? Style() : nullptr,
                                                     styled ? ThumbStyle : nullptr)
                               : Gui::HorizontalSlider(r, value, minimum, maximum, styled ? Style() : nullptr,
                                                       styled ? ThumbStyle : nullptr);
    if (v != value) {
        value = v;
        OnValueChanged();
    }
}

// Arrows across the slider's direction leave `next` empty and return false, so the caller can use
// them otherwise. On a vertical slider up lowers the value: from 5 with a step of 1 to 4.
bool GuiValueSlider::HandleCommand(const GuiInputCommand& command) {
    std::optional<float> next;
    switch (command.code) {
    case GuiCommand::Left: next = IsVertical ? std::nullopt : std::optional(value - Step); break;
    case GuiCommand::Right: next = IsVertical ? std::nullopt : std::optional(value + Step); break;
    case GuiCommand::Up: next = IsVertical ? std::optional(value - Step) : std::nullopt; break;
    case GuiCommand::Down: next = IsVertical ? std::optional(value + Step) : std::nullopt; break;
    case GuiCommand::Home: next = minimum; break;
    case GuiCommand::End: next = maximum; break;
    default: break;
    }
    if (!next) {
        return false;
    }
    SetValue(*next);
    return true;
}

// ---- toggles ----

GuiToggle::~GuiToggle() {
    // The group keeps a plain pointer to the toggle, which must be gone from its list before the
    // toggle is.
    if (group) {
        group->Remove(*this);
    }
}

void GuiToggle::SetValue(bool newValue) {
    if (newValue == value) {
        return;
    }
    // Stored before anything is raised, because handlers may read the value or, in a group, set it
    // again before `OnValueChanged` runs.
    value = newValue;
    newValue ? OnChecked() : OnUnchecked();
    OnValueChanged();
}

// The way to join or leave a group: it keeps the toggle's pointer and the group's list in step,
// which `Add` and `Remove` alone do not.
void GuiToggle::SetGroup(GuiToggleGroup* newGroup) {
    if (group) {
        group->Remove(*this);
    }
    group = newGroup;
    if (group) {
        group->Add(*this);
    }
}

bool GuiToggle::HandleCommand(const GuiInputCommand& command) {
    if (command.code == GuiCommand::Activate) {
        SetValue(!value);
        return true;
    }
    return GuiFocusableControl::HandleCommand(command);
}

void GuiToggle::OnDraw() {
    NameNextControl();
    SetValue(Gui::Toggle(Bounds(), value, Content, Style()));
}

GuiToggleGroup::~GuiToggleGroup() {
    // Walks a copy, as `SetGroup(nullptr)` calls back into `Remove`, which erases from `members`.
    // Clearing the pointers keeps toggles that outlive the group from reaching for it.
    for (const Member& member : std::vector(members)) {
        member.toggle->SetGroup(nullptr);
    }
}

void GuiToggleGroup::Add(GuiToggle& toggle) {
    if (std::any_of(members.begin(), members.end(), [&](const Member& m) { return m.toggle == &toggle; })) {
        return;
    }
    // The handlers hold this group's address; their ids are kept because `Remove` needs them to
    // unsubscribe.
    const int checked = toggle.Checked.Add([this](GuiControl& sender) { OnToggleChecked(sender); });
    const int unchecked = toggle.Unchecked.Add([this](GuiControl& sender) { OnToggleUnchecked(sender); });
    members.push_back({&toggle, checked, unchecked});
}

bool GuiToggleGroup::Remove(GuiToggle& toggle) {
    const auto found =
        std::find_if(members.begin(), members.end(), [&](const Member& m) { return m.toggle == &toggle; });
    if (found == members.end()) {
        return false;
    }
    toggle.Checked.Remove(found->checked);
    toggle.Unchecked.Remove(found->unchecked);
    members.erase(found);
    return true;
}

// Unchecks the others. Their notices arrive while `busy` is set and are ignored; otherwise
// `OnToggleUnchecked` would check each of them again.
void GuiToggleGroup::OnToggleChecked(GuiControl& sender) {
    if (busy) {
        return;
    }
    busy = true;
    for (const Member& member : std::vector(members)) {
        if (member.toggle != &sender) {
            member.toggle->SetValue(false);
        }
    }
    busy = false;
}

// Keeps a choice from being emptied: unchecking the checked toggle, say by a click, sets it
// straight back to true.
void GuiToggleGroup::OnToggleUnchecked(GuiControl& sender) {
    if (busy) {
        return;
    }
    busy = true;
    for (const Member& member : std::vector(members)) {
        if (member.toggle == &sender) {
            member.toggle->SetValue(true);
            break;
        }
    }
    busy = false;
}

// ---- text ----

void GuiTextField::SetText(std::string_view value) {
    if (value != text) {
        text = value;
        OnTextChanged();
    }
}

void GuiTextField::OnDraw() {
    NameNextControl();
    const int n = MaxLength;
    // With a style and a limit the field holds one line, as the engine's form with both does.
    if (Style() && n >= 1) {
        SetText(Gui::TextField(Bounds(), text, n, Style()));
    } else {
        // A limit below 1 counts as none and is passed as -1.
        SetText(Gui::TextArea(Bounds(), text, n >= 1 ? n : -1, Style()));
    }
}

void GuiPasswordField::OnDraw() {
    NameNextControl();
    SetText(Gui::PasswordField(Bounds(), Text(), MaskCharacter, MaxLength >= 1 ? MaxLength : -1, Style()));
}

// ---- choices ----

void GuiPopupList::SetSelectedIndex(int value) {
    if (value == selectedIndex) {
        return;
    }
    if (selectedIndex >= 0 && selectedIndex < Items.Count() && Items[selectedIndex].IsSelected()) {
        Items[selectedIndex].SetSelected(false);
    }
    selectedIndex = value;
    if (value >= 0 && value < Items.Count() && !Items[value].IsSelected()) {
        Items[value].SetSelected(true);
    }
}

GuiListItem* GuiPopupList::SelectedItem() const {
    return selectedIndex >= 0 && selectedIndex < Items.Count() ? &Items[selectedIndex] : nullptr;
}

// None selects the first item, not nothing.
void GuiPopupList::SetSelectedItem(const GuiListItem* item) {
    SetSelectedIndex(item ? Items.IndexOf(*item) : 0);
}

void GuiPopupList::OnDraw() {
    const std::vector<GuiContent>& captions = Items.GetContents();
    SetSelectedIndex(Gui::Toolbar(Bounds(), selectedIndex, captions, Style()));
}

// The order matters to handlers: the old tab is deselected, then the index change is announced,
// and only then is the new tab told.
void GuiTabGroup::SetSelectedIndex(int value) {
    if (value == selectedIndex) {
        return;
    }
    if (selectedIndex >= 0 && selectedIndex < Items.Count()) {
        Items[selectedIndex].SetSelected(false);
    }
    selectedIndex = value;
    OnSelectedIndexChanged();
    if (value >= 0 && value < Items.Count()) {
        Items[value].SetSelected(true);
    }
}

GuiTabItem* GuiTabGroup::GetSelectedItem() const {
    return selectedIndex >= 0 && selectedIndex < Items.Count() ? &Items[selectedIndex] : nullptr;
}

void GuiTabGroup::SelectItem(const GuiTabItem* item) {
    SetSelectedIndex(item ? Items.IndexOf(*item) : 0);
}

void GuiTabGroup::OnDraw() {
    if (!Name().empty()) {
        Gui::SetNextControlName(Name());
    }
    SetSelectedIndex(Gui::SelectionGrid(Bounds(), selectedIndex, Items.GetContents(), Columns, Style()));
}

// ---- the input snapshot ----

bool GuiInputState::Read() {
    Reset();
    mousePosition = Input::MousePosition();
    shift = Input::IsShiftHeld();
    control = Input::IsControlHeld();
    alt = Input::IsAltHeld();
    bool result = shift || control;
    if (Input::GetKeyDown(KeyCode::Escape)) {
        key = Key::Escape;
        result = true;
    }
    static constexpr std::pair<KeyCode, Key> kKeys[] = {
        {KeyCode::UpArrow, Key::Up},       {KeyCode::DownArrow, Key::Down},    {KeyCode::LeftArrow, Key::Left},
        {KeyCode::RightArrow, Key::Right}, {KeyCode::Tab, Key::Tab},           {KeyCode::Home, Key::Home},
        {KeyCode::End, Key::End},          {KeyCode::KeypadEnter, Key::Enter}, {KeyCode::Return, Key::Enter},
    };
    for (const auto& [engineKey, code] : kKeys) {
        if (Input::GetKeyDown(engineKey)) {
            key = code;
            return true;
        }
    }
    return result;
}

GuiInputCommand GuiInputState::ToCommand() const {
    GuiInputCommand command;
    // Escape has no command and leaves the code at its default. Tab is `Next` with or without
    // shift, which travels in `second`.
    switch (key) {
    case Key::Left: command.code = GuiCommand::Left; break;
    case Key::Right: command.code = GuiCommand::Right; break;
    case Key::Up: command.code = GuiCommand::Up; break;
    case Key::Down: command.code = GuiCommand::Down; break;
    case Key::Enter: command.code = GuiCommand::Activate; break;
    case Key::Home: command.code = GuiCommand::Home; break;
    case Key::End: command.code = GuiCommand::End; break;
    case Key::Tab: command.code = GuiCommand::Next; break;
    default: break;
    }
    const float ppp = Gui::PixelsPerPoint();
    // Turns pixels counted from the bottom into points counted from the top: at 2 pixels per point
    // and a screen 540 points high, y 200 becomes 540 - 100 = 440.
    command.position = {mousePosition.x / ppp, Gui::ScreenSize().y - mousePosition.y / ppp};
    command.second = shift;
    return command;
}

} // namespace sitework
