/// The leaf controls of the toolkit: labels and boxes, images, buttons, toggles, sliders, text and password fields,
/// and the choice controls (popup list and tab group).
#pragma once

#include "devtools/gui/gui_container.h"
#include "devtools/gui/gui_focusable.h"
#include "devtools/gui/gui_items.h"

#include <optional>

namespace sitework {

/// A control drawn with a style of its own, or with the skin's style for its kind while it has none.
class GuiStyledControl : public GuiControl {
public:
    virtual const GuiStylePtr& Style() const { return style; }
    virtual void SetStyle(GuiStylePtr value) { style = std::move(value); }

private:
    GuiStylePtr style;
};

/// A control that can hold its page's keyboard focus, and hears the keys while it does.
/// The handlers of a focused control's keys: (sender, arguments).
using GuiKeyEventHandler = GuiHandlers<GuiControl&, GuiKeyEventArgs&>;

class GuiFocusableControl : public GuiFocusable<GuiStyledControl> {
public:
    using KeyHandlers = GuiKeyEventHandler;

    bool ReleasesEngineFocus() const override { return false; }

    bool KeyEventsEnabled() const { return keyEventsEnabled; }
    void SetKeyEventsEnabled(bool value) { keyEventsEnabled = value; }

    void HandleEvent(GuiEvent* event) override;

    Handlers GotFocus;
    Handlers LostFocus;
    KeyHandlers KeyDown;
    KeyHandlers KeyUp;

protected:
    void OnGotFocus() override;
    void OnLostFocus() override;
    virtual void OnKeyDown(GuiKeyEventArgs& args) { KeyDown.Raise(*this, args); }
    virtual void OnKeyUp(GuiKeyEventArgs& args) { KeyUp.Raise(*this, args); }
    void EndEnabledScope() override;
    /// Names the next engine control after this one, when it has a name.
    void NameNextControl() const;

private:
    bool engineFocusRequest = false;
    bool keyEventsEnabled = false;
};

/// A text, drawn with `Gui::Label`.
class GuiLabel : public GuiStyledControl {
public:
    GuiLabel() = default;
    explicit GuiLabel(std::string text) { Content.text = std::move(text); }
    GuiContent Content;

protected:
    void OnDraw() override;
};

/// A label that stands out on any background: the same text four times shifted, in the outline colour, behind it.
class GuiOutlinedLabel : public GuiLabel {
public:
    GuiOutlinedLabel();
    explicit GuiOutlinedLabel(std::string text);

    Color OutlineColor = Color::Black();
    /// Takes effect at the next change of the bounds.
    GuiEdges OutlineOffset{1};
    int FontSizeDelta = 0;

    void SetParent(IGuiElement* value) override;
    void SetStyle(GuiStylePtr value) override;

protected:
    void OnBoundsChanged() override;
    void OnDraw() override;

private:
    bool styleDirty = false;
    GuiStylePtr outlineStyle;
    std::shared_ptr<GuiLabel> left;
    std::shared_ptr<GuiLabel> lower;
    std::shared_ptr<GuiLabel> upper;
    std::shared_ptr<GuiLabel> right;
};

/// A box with a content, drawn with `Gui::Box`.
class GuiBox : public GuiStyledControl {
public:
    GuiContent Content;

protected:
    void OnDraw() override;
};

enum class GuiScaleMode { StretchToFill = 0, ScaleAndCrop = 1, ScaleToFit = 2 };

/// A texture in the bounds, tinted.
class GuiImage : public GuiStyledControl {
public:
    std::shared_ptr<sitework::Texture> Image;
    GuiScaleMode ScaleMode = GuiScaleMode::ScaleToFit;
    bool AlphaBlend = true;
    /// Width over height to assume; 0 takes the texture's own.
    float ImageAspect = 0;
    Color Tint = Color::White();
    /// Degrees about the centre of the bounds; none draws it upright.
    std::optional<float> Rotation;

protected:
    void OnDraw() override;
};

/// The bounds filled with copies of a texture side by side from the top left, the last ones cut at the edges.
class GuiTiledImage : public GuiStyledControl {
public:
    std::shared_ptr<sitework::Texture> Image;
    bool AlphaBlend = true;
    bool TileWidthFromTexture = true;
    bool TileHeightFromTexture = true;

protected:
    void OnDraw() override;
};

class GuiButton : public GuiFocusableControl {
public:
    GuiButton() = default;
    explicit GuiButton(std::string text) { Content.text = std::move(text); }
    GuiContent Content;
    Handlers Click;

    bool HandleCommand(const GuiInputCommand& command) override;

protected:
    virtual void OnClick() { Click.Raise(*this); }
    void OnDraw() override;
};

/// Reports press, hold and release: `Pressed` once, `Repeat` in every pass while held, `Released` once.
class GuiRepeatButton : public GuiFocusableControl {
public:
    GuiContent Content;
    bool IsPressed() const { return pressed; }
    Handlers Pressed;
    Handlers Released;
    Handlers Repeat;

    bool HandleCommand(const GuiInputCommand& command) override;

protected:
    virtual void OnPressed() { Pressed.Raise(*this); }
    virtual void OnReleased() { Released.Raise(*this); }
    virtual void OnRepeat() { Repeat.Raise(*this); }
    void OnDraw() override;

private:
    bool pressed = false;
};

/// Edits a number between two ends, with the pointer or with arrow, Home and End commands.
class GuiValueSlider : public GuiFocusableControl {
public:
    GuiStylePtr ThumbStyle;
    bool IsVertical = false;
    /// Above 0: the slider is drawn in a strip this thick, centred across the bounds.
    float Thickness = 0;
    float Step = 1;

    float Value() const { return value; }
    /// Not clamped to the range.
    void SetValue(float newValue);
    float Minimum() const { return minimum; }
    void SetMinimum(float newValue);
    float Maximum() const { return maximum; }
    void SetMaximum(float newValue);

    Handlers ValueChanged;

    bool HandleCommand(const GuiInputCommand& command) override;
    /// Where the slider is drawn: the bounds, or the strip of its thickness.
    Rect SliderRect() const;

protected:
    virtual void OnValueChanged() { ValueChanged.Raise(*this); }
    void OnDraw() override;

private:
    float value = 50;
    float minimum = 0;
    float maximum = 100;
};

class GuiToggleGroup;

/// A check box with a caption. Return switches it while it has the keyboard.
class GuiToggle : public GuiFocusableControl {
public:
    GuiToggle() = default;
    explicit GuiToggle(std::string text) { Content.text = std::move(text); }
    ~GuiToggle() override;

    GuiContent Content;
    bool Value() const { return value; }
    void SetValue(bool newValue);
    GuiToggleGroup* Group() const { return group; }
    void SetGroup(GuiToggleGroup* newGroup);

    Handlers Checked;
    Handlers Unchecked;
    Handlers ValueChanged;

    bool HandleCommand(const GuiInputCommand& command) override;

protected:
    virtual void OnChecked() { Checked.Raise(*this); }
    virtual void OnUnchecked() { Unchecked.Raise(*this); }
    virtual void OnValueChanged() { ValueChanged.Raise(*this); }
    void OnDraw() override;

private:
    bool value = false;
    GuiToggleGroup* group = nullptr;
};

/// Radio buttons: checking a member unchecks the others, and the checked one cannot be unchecked by the user.
class GuiToggleGroup {
public:
    ~GuiToggleGroup();
    void Add(GuiToggle& toggle);
    bool Remove(GuiToggle& toggle);
    int Count() const { return static_cast<int>(members.size()); }

private:
    void OnToggleChecked(GuiControl& sender);
    void OnToggleUnchecked(GuiControl& sender);

    struct Member {
        GuiToggle* toggle;
        int checked;
        int unchecked;
    };
    std::vector<Member> members;
    bool busy = false;
};

/// An editable text. Without a style it may hold several lines; with one and a maximum length, one.
class GuiTextField : public GuiFocusableControl {
public:
    const std::string& Text() const { return text; }
    void SetText(std::string_view value);
    /// Below 1: no limit.
    int MaxLength = 0;
    Handlers TextChanged;

protected:
    virtual void OnTextChanged() { TextChanged.Raise(*this); }
    void OnDraw() override;

private:
    std::string text;
};

/// A text field that shows a mask for each character.
class GuiPasswordField : public GuiTextField {
public:
    char32_t MaskCharacter = U'\uFFFD';

protected:
    void OnDraw() override;
};

/// A row of buttons of which one is chosen; each entry hears when it is chosen or left.
class GuiPopupList : public GuiStyledControl {
public:
    GuiListItemCollection Items;
    int SelectedIndex() const { return selectedIndex; }
    /// An index outside the list is kept, and chooses nothing.
    void SetSelectedIndex(int value);
    GuiListItem* SelectedItem() const;
    /// None chooses the first entry.
    void SetSelectedItem(const GuiListItem* item);

protected:
    void OnDraw() override;

private:
    int selectedIndex = -1;
};

/// A grid of tab buttons, one for each item, of which one or none is chosen.
class GuiTabGroup : public GuiStyledControl {
public:
    GuiTabItemCollection Items;
    int Columns = 2;
    int SelectedIndex() const { return selectedIndex; }
    void SetSelectedIndex(int value);
    GuiTabItem* GetSelectedItem() const;
    /// None chooses the first tab.
    void SelectItem(const GuiTabItem* item);

    Handlers SelectedIndexChanged;

protected:
    virtual void OnSelectedIndexChanged() { SelectedIndexChanged.Raise(*this); }
    void OnDraw() override;

private:
    int selectedIndex = -1;
};

/// The navigation key pressed in this frame and the modifiers held, read from the engine's input.
struct GuiInputState {
    enum class Key {
        None = 0,
        Left = 1,
        Right = 2,
        Up = 3,
        Down = 4,
        Enter = 5,
        Escape = 6,
        Home = 7,
        End = 8,
        Tab = 9
    };

    Key key = Key::None;
    Vector2 mousePosition;
    bool control = false;
    bool shift = false;
    bool alt = false;

    void Reset() { *this = {}; }
    /// True when a key or a modifier of interest is down; one navigation key a frame, the first of the list wins.
    bool Read();
    /// The command that the key stands for, at the pointer.
    GuiInputCommand ToCommand() const;
};

} // namespace sitework
