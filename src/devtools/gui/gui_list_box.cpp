// The list of the toolkit: its items are child controls, stacked and shown in an engine scroll view, with one or
// several chosen, drawn as boxes behind them.
#include "devtools/gui/gui_list_box.h"

#include "devtools/gui/gui_page.h"
#include "engine_api/input/input.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace sitework {

// Runs a list as a cycle of three steps: `BeginEnabledScope` settles the scroll position and opens
// the scroll view, `OnDraw` takes the pointer and paints, `EndEnabledScope` closes the view. The
// choice lives in `selectedItems`; `selectedIndex` goes with it in single mode and serves the key
// commands there. A press in single mode is parked in `pending` and becomes a choice at the
// release, so that a finger's drag can scroll instead. Commands change the choice directly and
// leave `scrollRequest` behind, which the next `BeginEnabledScope` uses up to bring the chosen
// item into view.
GuiListBox::GuiListBox() : background(std::make_shared<GuiBox>()), focusBackground(std::make_shared<GuiBox>()) {
    SetScrollBarSize(16);
    background->SetParent(this);
    background->SetVisibility(GuiVisibility::Hidden);
    focusBackground->SetParent(this);
    SetPadding(GuiEdges());
}

// Throws `std::logic_error` in single mode. The items stand in the order in which they were
// chosen, not in list order.
const std::vector<GuiControl*>& GuiListBox::SelectedItems() const {
    if (SelectionMode == GuiListSelectionMode::Single) {
        throw std::logic_error("a list of one choice has no list of chosen items: ask for the chosen item");
    }
    return selectedItems;
}

// Null in the other modes too, even when exactly one item is chosen there.
GuiControl* GuiListBox::SelectedItem() const {
    if (SelectionMode != GuiListSelectionMode::Single || selectedItems.empty()) {
        return nullptr;
    }
    return selectedItems.front();
}

// Works in single mode and does nothing in the others. Null clears the choice; an item that is not
// in the list, or whose index is the chosen one already, is ignored without a notice. Both fields
// are written before `OnSelectionChanged`, so that a handler reads the new choice.
void GuiListBox::SetSelectedItem(GuiControl* item) {
    if (SelectionMode != GuiListSelectionMode::Single) {
        return;
    }
    if (!item) {
        if (!selectedItems.empty()) {
            selectedIndex = -1;
            selectedItems.clear();
            OnSelectionChanged();
        }
        return;
    }
    const int index = Items().IndexOf(*item);
    if (index < 0 || index == selectedIndex) {
        return;
    }
    selectedItems = {item};
    selectedIndex = index;
    OnSelectionChanged();
}

void GuiListBox::SetSelectedIndex(int index) {
    if (SelectionMode != GuiListSelectionMode::Single) {
        return;
    }
    // A negative index clears the choice and one past the end takes the last item: 9 in a list of
    // 4 gives 3. In an empty list the upper limit is -1, so there too the choice is cleared.
    const int j = index < 0 ? -1 : std::min(index, Items().Count() - 1);
    if (j == selectedIndex) {
        return;
    }
    SetSelectedItem(j < 0 ? nullptr : &Items()[j]);
}

bool GuiListBox::SetScrollPosition(Vector2 value) {
    if (value != scrollPosition) {
        scrollPosition = value;
        return true;
    }
    return false;
}

void GuiListBox::SetScrollX(float value) {
    if (value != scrollPosition.x) {
        scrollPosition.x = value;
    }
}

void GuiListBox::SetScrollY(float value) {
    if (value != scrollPosition.y) {
        scrollPosition.y = value;
    }
}

void GuiListBox::SetScrollBarSize(float value) {
    scrollBarSize = value;
    SetPadding(Padding());
}

void GuiListBox::SetOrientation(GuiOrientation value) {
    GuiStackPanel::SetOrientation(value);
    SetPadding(Padding());
}

void GuiListBox::SetBackgroundVisible(bool value) {
    background->SetVisibility(value ? GuiVisibility::Visible : GuiVisibility::Hidden);
}

void GuiListBox::OnItemActivated() {
    // With the timer stopped, a third quick press starts a new count instead of activating the
    // item again.
    doubleClickTimer.Stop();
    ItemActivated.Raise(*this);
}

bool GuiListBox::IsSelected(const GuiControl& item) const {
    return std::find(selectedItems.begin(), selectedItems.end(), &item) != selectedItems.end();
}

// A newly chosen item goes to the end, so `selectedItems` is not sorted by place; code that needs
// the first or last chosen item has to search the list for it.
void GuiListBox::Toggle(GuiControl& item) {
    if (const auto found = std::find(selectedItems.begin(), selectedItems.end(), &item); found != selectedItems.end()) {
        selectedItems.erase(found);
    } else {
        selectedItems.push_back(&item);
    }
}

void GuiListBox::BeginEnabledScope() {
    GuiStackPanel::BeginEnabledScope();
    const Rect client = GetClientRect();
    const Rect& extent = ContentExtent();
    viewRect = extent;
    // The view is at least as large as the client area, less the bar's thickness across the list,
    // so that the bar along the list does not call up a second one. A vertical list with a client
    // of 200 by 100, content of 150 by 300 and a bar of 16 gets a view of 184 by 300.
    viewRect.width = std::max(extent.width, client.width);
    viewRect.height = std::max(extent.height, client.height);
    if (IsVerticalList()) {
        viewRect.width -= scrollBarSize;
    } else {
        viewRect.height -= scrollBarSize;
    }
    // Both backgrounds are drawn before the scroll view opens and therefore stay in place while
    // the items scroll.
    if (background->IsVisible()) {
        background->SetBoundsIfChanged(Bounds());
        background->Draw();
    }
    if (IsFocused()) {
        focusBackground->SetBoundsIfChanged(Bounds());
        focusBackground->Draw();
    }
    // Scrolls when the centre of the chosen item is out of sight; an item cut by less than half
    // stays as it is. With a client height of 100 and a scroll of 50, an item of height 20 at 20
    // has its centre at 30, above the view, and the scroll becomes 20. At 160 its centre is 170,
    // beyond 150, and the scroll becomes 160 + 20 - 100 = 80.
    if (AutoScrollToSelection && scrollRequest && SelectionMode == GuiListSelectionMode::Single) {
        if (GuiControl* b = SelectedItem()) {
            if (IsVerticalList()) {
                const float top = b->Bounds().y - client.y;
                const float centre = top + b->Bounds().height * 0.5f;
                if (ScrollY() > centre) {
                    SetScrollY(top);
                } else if (centre > ScrollY() + client.height) {
                    SetScrollY(top + b->Bounds().height - client.height);
                }
            } else {
                const float left = b->Bounds().x - client.x;
                const float centre = left + b->Bounds().width * 0.5f;
                if (ScrollX() > centre) {
                    SetScrollX(left);
                } else if (centre > ScrollX() + client.width) {
                    SetScrollX(left + b->Bounds().width - client.width);
                }
            }
        }
    }
    if (Input::TouchCount() > 0) {
        const Touch& touch = Input::Touches().front();
        if (touch.phase == TouchPhase::Moved) {
            const float ppp = Gui::PixelsPerPoint();
            // The screen's y runs up, the list's down: a finger moving up scrolls the list on.
            const Vector2 moved{-touch.deltaPosition.x / ppp, touch.deltaPosition.y / ppp};
            scrollPosition += moved;
            if (pending) {
                // Distances add up without their sign, so 3 points up and 3 down make 6. Beyond 5
                // along the list the touch counts as scrolling, and the parked press is given up
                // so that its release chooses nothing.
                pending->dragged += Vector2{std::abs(moved.x), std::abs(moved.y)};
                if ((IsVerticalList() ? pending->dragged.y : pending->dragged.x) > 5) {
                    pending.reset();
                }
            }
        }
    }
    // The request lasts for one pass; if it stayed set, the list would spring back to the chosen
    // item whenever the user scrolled away.
    scrollRequest = false;
    // The two styles count as a pair: with one of them missing, neither is passed on.
    const bool styled = HorizontalScrollbarStyle && VerticalScrollbarStyle;
    SetScrollPosition(Gui::BeginScrollView(client, scrollPosition, viewRect, AlwaysShowHorizontal, AlwaysShowVertical,
                                           styled ? HorizontalScrollbarStyle : nullptr,
                                           styled ? VerticalScrollbarStyle : nullptr));
}

void GuiListBox::EndEnabledScope() {
    // The scroll view was opened inside the base class's scope and has to be closed before it.
    Gui::EndScrollView(HandleScrollWheel);
    GuiStackPanel::EndEnabledScope();
}

// The pointer comes first, so that the highlights show a choice made in this very pass and no
// longer include items that have left the list. The items are drawn last, over the highlights.
void GuiListBox::OnDraw() {
    HandlePointer();
    DrawHighlights();
    GuiStackPanel::OnDraw();
}

// Gathers the changes from vanished items and from the pointer, and reports them with one
// `OnSelectionChanged`. In single mode a press reports nothing by itself; the change comes with
// the release, which is accepted outside the client area too.
void GuiListBox::HandlePointer() {
    bool change = DropVanishedItems();
    GuiEvent* e = GuiEvent::current();
    const Rect client = GetClientRect();
    // Inside the scroll view the pointer is in the content's coordinates. Taking off the scroll
    // tests it against the visible area, while `ItemAt` needs it unshifted.
    if (e && e->IsMouse() && e->type == GuiEventType::MouseDown && e->button == 0 &&
        client.Contains(e->mousePosition - scrollPosition) && IsEnabled()) {
        if (const int index = ItemAt(e->mousePosition); index >= 0) {
            change |= Press(index, *e);
        }
    } else if (SelectionMode == GuiListSelectionMode::Single && e && e->IsMouse() && e->type == GuiEventType::MouseUp &&
               e->button == 0 && pending) {
        change |= Release(e->mousePosition);
    }
    if (change) {
        Focus();
        OnSelectionChanged();
    }
}

// Takes out chosen items that are no longer children and tells whether there were any. The index
// is then looked up again in single mode and is -1 otherwise.
bool GuiListBox::DropVanishedItems() {
    const std::size_t before = selectedItems.size();
    std::erase_if(selectedItems, [&](GuiControl* item) { return !Items().Contains(*item); });
    if (selectedItems.size() == before) {
        return false;
    }
    selectedIndex = -1;
    if (SelectionMode == GuiListSelectionMode::Single && !selectedItems.empty()) {
        selectedIndex = Items().IndexOf(*selectedItems.front());
    }
    return true;
}

// Bounds leave out the margin, so a press in the gap between two items hits neither, although the
// highlight covers that gap.
int GuiListBox::ItemAt(Vector2 point) {
    for (int i = 0; i < Items().Count(); ++i) {
        if (Items()[i].Bounds().Contains(point)) {
            return i;
        }
    }
    return -1;
}

// Returns whether the choice changed at once. In single mode an unchosen item is parked and the
// timer started; after the release has chosen it, a second press while the timer runs activates
// it.
bool GuiListBox::Press(int index, const GuiEvent& e) {
    GuiControl& item = Items()[index];
    switch (SelectionMode) {
    case GuiListSelectionMode::Multiple: Toggle(item); return true;
    case GuiListSelectionMode::Single:
        if (!IsSelected(item)) {
            pending = PendingPress{&item, index, e.mousePosition, {}};
            doubleClickTimer.Start(true, DoubleClickTime);
        } else if (doubleClickTimer.IsActive()) {
            OnItemActivated();
        } else {
            doubleClickTimer.Start(true, DoubleClickTime);
        }
        return false;
    case GuiListSelectionMode::Extended:
        // The modifiers are compared as a whole, so Shift together with Control is treated like a
        // plain press.
        if (e.modifiers == kModifierShift) {
            return SelectRangeTo(index);
        }
        if (e.modifiers == kModifierControl) {
            Toggle(item);
            return true;
        }
        // A plain press narrows several chosen items to this one; on the sole chosen item it
        // changes nothing and raises no notice.
        if (!IsSelected(item) || selectedItems.size() > 1) {
            selectedItems = {&item};
            return true;
        }
        return false;
    }
    return false;
}

// Replaces the choice with the run from the pressed item to the nearest chosen one, looking after
// it first and before it only if none is found there. With 2 and 7 chosen, a press on 4 gives 4 to
// 7 and drops 2. Without another chosen item nothing changes.
bool GuiListBox::SelectRangeTo(int index) {
    int found = -1;
    for (int f = index + 1; f < Items().Count() && found < 0; ++f) {
        if (IsSelected(Items()[f])) {
            found = f;
        }
    }
    if (found >= 0) {
        selectedItems.clear();
        for (int k = index; k <= found; ++k) {
            selectedItems.push_back(&Items()[k]);
        }
        return true;
    }
    for (int b = index - 1; b >= 0 && found < 0; --b) {
        if (IsSelected(Items()[b])) {
            found = b;
        }
    }
    if (found >= 0) {
        selectedItems.clear();
        for (int k = index; k >= found; --k) {
            selectedItems.push_back(&Items()[k]);
        }
        return true;
    }
    return false;
}

// Needs a parked press, which is used up whether or not it chooses. The pointer must have stayed
// within half the item's size along the list, less than 10 for a height of 20, and the item must
// still be in the list.
bool GuiListBox::Release(Vector2 point) {
    const bool near = IsVerticalList() ? std::abs(point.y - pending->position.y) < pending->item->Height() * 0.5f
                                       : std::abs(point.x - pending->position.x) < pending->item->Width() * 0.5f;
    const bool chosen = near && Items().Contains(*pending->item);
    if (chosen) {
        selectedItems = {pending->item};
        selectedIndex = Items().IndexOf(*pending->item);
    }
    pending.reset();
    return chosen;
}

void GuiListBox::DrawHighlights() {
    if (selectedItems.empty()) {
        return;
    }
    if (!SelectionStyle) {
        // The skin's box style is stored at the first need and kept, so a later change of skin
        // does not alter it.
        SelectionStyle = Gui::skin().box;
    }
    Rect r = GetClientRect();
    if (IsVerticalList()) {
        r.x += 1;
        r.width -= 2;
    } else {
        r.y += 1;
        r.height -= 2;
    }
    for (GuiControl* s : selectedItems) {
        const GuiEdges m = s->Margin();
        // The margin is added along the list: an item at 50 with a height of 20 and margins of 3
        // gets a box from 47 with a height of 26.
        const Rect box = IsVerticalList()
                             ? Rect{r.x, s->Bounds().y - m.Top, r.width, s->Bounds().height + m.Vertical()}
                             : Rect{s->Bounds().x - m.Left, r.y, s->Bounds().width + m.Horizontal(), r.height};
        Gui::Box(box, GuiContent(), SelectionStyle);
    }
}

// In an empty list, and in the modes of several choices without `second`, the command goes on to
// the base class. A command that was taken asks for scrolling even if the choice stayed, which
// brings back a chosen item that was scrolled away.
bool GuiListBox::HandleCommand(const GuiInputCommand& c) {
    const GuiCommand previous = IsVerticalList() ? GuiCommand::Up : GuiCommand::Left;
    const GuiCommand next = IsVerticalList() ? GuiCommand::Down : GuiCommand::Right;
    const bool taken = Items().Count() > 0 && (SelectionMode == GuiListSelectionMode::Single
                                                   ? MoveSelection(c.code, previous, next)
                                                   : c.second && WidenSelection(c.code, previous, next));
    if (!taken) {
        scrollRequest = false;
        return GuiStackPanel::HandleCommand(c);
    }
    scrollRequest = true;
    if (!IsFocused()) {
        Focus();
    }
    return true;
}

// Returns whether the command is one of the list's, not whether the choice moved: the next command
// on the last item is still taken and does not reach the base class. With nothing chosen, previous
// and next both choose the first item. `SetSelectedIndex` raises the notice.
bool GuiListBox::MoveSelection(GuiCommand code, GuiCommand previous, GuiCommand next) {
    const int count = Items().Count();
    if (selectedIndex < 0 && (code == previous || code == next)) {
        SetSelectedIndex(0);
    } else if (code == previous) {
        if (selectedIndex >= 1) {
            SetSelectedIndex(selectedIndex - 1);
        }
    } else if (code == next) {
        if (selectedIndex < count - 1) {
            SetSelectedIndex(selectedIndex + 1);
        }
    } else if (code == GuiCommand::End) {
        if (selectedIndex < count - 1) {
            SetSelectedIndex(count - 1);
        }
    } else if (code == GuiCommand::Home) {
        if (selectedIndex > 0) {
            SetSelectedIndex(0);
        }
    } else {
        return false;
    }
    return true;
}

// Grows the choice outwards from its ends: with 2 and 5 chosen of 8, previous adds 1 and next adds
// 6. With nothing chosen both are taken without effect.
bool GuiListBox::WidenSelection(GuiCommand code, GuiCommand previous, GuiCommand next) {
    const int count = Items().Count();
    bool change = false;
    if (code == previous) {
        int first = -1;
        for (int i = 0; i < count && first < 0; ++i) {
            if (IsSelected(Items()[i])) {
                first = i;
            }
        }
        if (first >= 1) {
            selectedItems.push_back(&Items()[first - 1]);
            change = true;
        }
    } else if (code == next) {
        int last = -1;
        for (int i = count - 1; i >= 0 && last < 0; --i) {
            if (IsSelected(Items()[i])) {
                last = i;
            }
        }
        if (last >= 0 && last + 1 < count) {
            selectedItems.push_back(&Items()[last + 1]);
            change = true;
        }
    } else if ((code == GuiCommand::End || code == GuiCommand::Home) && selectedItems.size() == 1) {
        // End and Home need exactly one chosen item, from which they extend; otherwise the command
        // is not taken. From 2 in a list of 6, End adds 3, 4 and 5, and Home adds 1 and 0.
        const int d = Items().IndexOf(*selectedItems.front());
        if (code == GuiCommand::End) {
            for (int i = d + 1; i < count; ++i) {
                selectedItems.push_back(&Items()[i]);
                change = true;
            }
        } else {
            for (int i = d - 1; i >= 0; --i) {
                selectedItems.push_back(&Items()[i]);
                change = true;
            }
        }
    } else {
        return false;
    }
    // One notice covers the whole command, however many items it added.
    if (change) {
        OnSelectionChanged();
    }
    return true;
}

} // namespace sitework
