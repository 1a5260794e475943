/// Two composite controls on the grid panel: a value picker with previous and next buttons, and a splitter bar
/// that moves the boundary between two columns or rows of its grid.
#pragma once

#include "devtools/gui/gui_controls.h"
#include "devtools/gui/gui_focusable.h"
#include "devtools/gui/gui_panels.h"

#include <span>

namespace sitework {

/// Picks one of a fixed list of at least two values with a previous and a next button beside (or below and above)
/// a label; takes a place in its page's focus order and moves on Left and Right commands.
class GuiItemSelector : public GuiFocusable<GuiGridPanel> {
public:
    /// Throws `std::invalid_argument` for fewer than two values.
    GuiItemSelector(bool vertical, std::span<const std::string> texts);
    GuiItemSelector(bool vertical, std::vector<GuiContent> contents);

    bool IsVertical;
    bool Wraps = false;
    const std::vector<GuiContent>& Items() const { return items; }
    int SelectedIndex() const { return selectedIndex; }
    void SetSelectedIndex(int index);
    const GuiContent& SelectedItem() const { return items[static_cast<std::size_t>(selectedIndex)]; }
    /// Throws `std::invalid_argument` for a content that is not one of the values.
    void SelectItem(const GuiContent* content);
    void SelectPrevious();
    void SelectNext();

    /// Percent of the length for each button, 0 to 50.
    float ButtonSize();
    void SetButtonSize(float percent);
    bool BoxSpansButtons() const;
    void SetBoxSpansButtons(bool value);

    GuiBox& FocusFrame() { return *focusFrame; }
    GuiBox& BackgroundBox() { return *background; }
    GuiButton& PreviousButton() { return *previous; }
    GuiButton& NextButton() { return *next; }
    GuiLabel& Label() { return *label; }

    bool ReleasesEngineFocus() const override { return true; }

    bool HandleCommand(const GuiInputCommand& command) override;

    Handlers SelectionChanged;
    Handlers GotFocus;
    Handlers LostFocus;

protected:
    virtual void OnSelectionChanged() { SelectionChanged.Raise(*this); }
    void OnGotFocus() override;
    void OnLostFocus() override;

private:
    void SetUp();
    void ShowSelection();
    GuiGridDefinitionCollection& Axis() { return IsVertical ? RowDefinitions() : ColumnDefinitions(); }

    std::vector<GuiContent> items;
    std::shared_ptr<GuiBox> focusFrame = std::make_shared<GuiBox>();
    std::shared_ptr<GuiBox> background = std::make_shared<GuiBox>();
    std::shared_ptr<GuiButton> previous;
    std::shared_ptr<GuiButton> next;
    std::shared_ptr<GuiLabel> label;
    int selectedIndex = 0;
};

/// A bar in a cell of its grid; dragging it moves the boundary between the column (or row) before it and the one
/// after it, within their limits, and rewrites the grid's lengths so that the new sizes stay.
class GuiGridSplitter : public GuiBox {
public:
    GuiGridSplitter();

    /// The bar can be taken this far beyond its bounds across it.
    float GripMargin = 2;
    /// A vertical bar between columns; otherwise a horizontal one between rows.
    bool ResizeColumns = false;

    /// Throws `std::logic_error` for a parent that is not a grid.
    void SetParent(IGuiElement* value) override;
    void HandleEvent(GuiEvent* event) override;

    void Resize(float dx, float dy);
    /// The sizes after a move of `delta` at the bar that stands at `index` over `span` definitions.
    static void ResizeDefinitions(std::vector<float>& sizes, const std::vector<float>& minimums,
                                  const std::vector<float>& maximums, int index, int span, float delta);

    const Rect& HitArea() const { return hitArea; }
    bool IsCapturing() const { return capturing; }

protected:
    void OnBoundsChanged() override;
    void OnMouseDown(GuiMouseButtonEventArgs& args) override;
    void OnMouseUp(GuiMouseButtonEventArgs& args) override;
    void OnMouseDrag(GuiMouseMoveEventArgs& args) override;

private:
    Rect hitArea;
    bool capturing = false;
};

/// Keeps the font sizes of a set of styles in proportion to the screen: each is the base size (a tenth of the
/// weighted sum of the screen's width and height) times its factor, worked out again after a setting changed.
class GuiFontScaler {
public:
    void Register(GuiStylePtr style, float factor) { registrations.emplace_back(std::move(style), factor); }
    void Unregister(const GuiStylePtr& style);
    void Clear() { registrations.clear(); }

    float ReserveFactor() const { return reserveFactor; }
    void SetReserveFactor(float value);
    float WidthWeight() const { return widthWeight; }
    void SetWidthWeight(float value);
    float HeightWeight() const { return heightWeight; }
    void SetHeightWeight(float value);
    float BaseSize() const { return baseSize; }
    void SetBaseSize(float value) { baseSize = value; }

    /// Works the sizes out for a screen of that many pixels when a setting changed since the last time.
    void Update(int screenWidth, int screenHeight);
    /// For the screen the game draws.
    void Update();

    GuiHandlers<GuiFontScaler&> Changed;

private:
    std::vector<std::pair<GuiStylePtr, float>> registrations;
    bool dirty = true;
    float reserveFactor = 0.2f;
    float widthWeight = 1;
    float heightWeight = 1;
    float baseSize = 0;
};

} // namespace sitework
