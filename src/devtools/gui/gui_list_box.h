/// The list of the toolkit: its items are child controls, stacked and shown in an engine scroll view, with one or
/// several chosen, drawn as boxes behind them. A press and a release on an item choose it; a second press on the
/// chosen item soon after activates it. On a touch screen the list scrolls by dragging.
#pragma once

#include "devtools/gui/gui_controls.h"
#include "devtools/gui/gui_focusable.h"
#include "devtools/gui/gui_panels.h"
#include "foundation/time/game_timer.h"

namespace sitework {

enum class GuiListSelectionMode { Single = 0, Multiple = 1, Extended = 2 };

class GuiListBox : public GuiFocusable<GuiStackPanel> {
public:
    GuiListBox();

    GuiControlCollection& Items() { return Children(); }

    GuiListSelectionMode SelectionMode = GuiListSelectionMode::Single;
    /// Throws `std::logic_error` in single mode.
    const std::vector<GuiControl*>& SelectedItems() const;
    GuiControl* SelectedItem() const;
    void SetSelectedItem(GuiControl* item);
    int SelectedIndex() const { return selectedIndex; }
    void SetSelectedIndex(int index);

    bool AutoScrollToSelection = true;
    float DoubleClickTime = 0.4f;
    GuiStylePtr SelectionStyle;

    Vector2 ScrollPosition() const { return scrollPosition; }
    bool SetScrollPosition(Vector2 value);
    float ScrollX() const { return scrollPosition.x; }
    float ScrollY() const { return scrollPosition.y; }
    void SetScrollX(float value);
    void SetScrollY(float value);
    bool AlwaysShowHorizontal = false;
    bool AlwaysShowVertical = false;
    bool HandleScrollWheel = true;
    GuiStylePtr HorizontalScrollbarStyle;
    GuiStylePtr VerticalScrollbarStyle;
    const Rect& ViewRect() const { return viewRect; }
    float ScrollBarSize() const { return scrollBarSize; }
    void SetScrollBarSize(float value);
    void SetOrientation(GuiOrientation value) override;

    GuiBox& Background() { return *background; }
    GuiBox& FocusBackground() { return *focusBackground; }
    bool BackgroundVisible() const { return background->IsVisible(); }
    void SetBackgroundVisible(bool value);

    bool ReleasesEngineFocus() const override { return true; }

    bool HandleCommand(const GuiInputCommand& command) override;

    Handlers GotFocus;
    Handlers LostFocus;
    Handlers SelectionChanged;
    Handlers ItemActivated;

protected:
    void OnGotFocus() override { GotFocus.Raise(*this); }
    void OnLostFocus() override { LostFocus.Raise(*this); }
    virtual void OnSelectionChanged() { SelectionChanged.Raise(*this); }
    virtual void OnItemActivated();

    void BeginEnabledScope() override;
    void OnDraw() override;
    void EndEnabledScope() override;

private:
    bool IsSelected(const GuiControl& item) const;
    void Toggle(GuiControl& item);
    void HandlePointer();
    /// Forgets the selected items that are no longer in the list; whether any were.
    bool DropVanishedItems();
    /// The item under the point, or -1.
    int ItemAt(Vector2 point);
    /// A press of the first button on an item, as the selection mode takes it; whether the selection changed.
    bool Press(int index, const GuiEvent& e);
    /// From the item to the nearest selected one after it, else before it; whether there was one.
    bool SelectRangeTo(int index);
    /// The button let go after a press on an unselected item: it is chosen if the pointer is still over it.
    bool Release(Vector2 point);
    /// A key of a single-pick list: the pick moves one item, or to either end; false for a key it does not take.
    bool MoveSelection(GuiCommand code, GuiCommand previous, GuiCommand next);
    /// A key of a many-pick list: the picks widen by one item before the first or after the last, or from a lone
    /// pick to either end; false for a key it does not take.
    bool WidenSelection(GuiCommand code, GuiCommand previous, GuiCommand next);
    void DrawHighlights();
    bool IsVerticalList() const { return Orientation() == GuiOrientation::Vertical; }

    std::vector<GuiControl*> selectedItems;
    int selectedIndex = -1;
    GameTimer doubleClickTimer;
    std::shared_ptr<GuiBox> background;
    std::shared_ptr<GuiBox> focusBackground;
    Vector2 scrollPosition;
    Rect viewRect;
    float scrollBarSize = 16;
    bool scrollRequest = false;
    struct PendingPress {
        GuiControl* item = nullptr;
        int index = -1;
        Vector2 position;
        Vector2 dragged;
    };
    std::optional<PendingPress> pending;
};

} // namespace sitework
