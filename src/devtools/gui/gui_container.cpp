// A control that owns child controls: the base of every panel, list and page content of the toolkit.
#include "devtools/gui/gui_container.h"

#include "devtools/gui/gui_page.h"

#include <algorithm>
#include <stdexcept>

namespace sitework {

// ---- the child list ----

GuiControlCollection::GuiControlCollection(IGuiElement* owner) : owner(owner) {}

// Children are held by shared pointers and can outlive the list, so each one loses its parent link
// and its handler here.
GuiControlCollection::~GuiControlCollection() {
    for (const GuiControlPtr& child : items) {
        Release(*child);
    }
}

int GuiControlCollection::IndexOf(const GuiControl& control) const {
    const auto found =
        std::find_if(items.begin(), items.end(), [&](const GuiControlPtr& item) { return item.get() == &control; });
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

// The handler captures this collection, so its id is stored beside the control for Release to
// find. A handler left behind would call into a destroyed list.
void GuiControlCollection::Adopt(GuiControl& control) {
    control.SetParent(owner);
    const int id = control.LayoutChanged.Add([this](GuiControl&) { OnChanged(); });
    subscriptions.emplace_back(&control, id);
}

void GuiControlCollection::Release(GuiControl& control) {
    control.SetParent(nullptr);
    for (auto it = subscriptions.begin(); it != subscriptions.end(); ++it) {
        if (it->first == &control) {
            control.LayoutChanged.Remove(it->second);
            subscriptions.erase(it);
            // The erase has invalidated the iterator, so the loop must end here. One entry is
            // enough, because Add and Insert refuse a control that is already in the list.
            break;
        }
    }
}

void GuiControlCollection::Add(GuiControlPtr control) {
    if (!control) {
        throw std::invalid_argument("a control collection takes no empty control");
    }
    // A duplicate is ignored without a notification, and the control keeps its place.
    if (Contains(*control)) {
        return;
    }
    items.push_back(control);
    Adopt(*control);
    OnChanged();
}

void GuiControlCollection::Insert(int index, GuiControlPtr control) {
    if (!control) {
        throw std::invalid_argument("a control collection takes no empty control");
    }
    // An index equal to the count is valid and appends. The range is checked before the duplicate
    // test, so a bad index throws even for a control already in the list.
    if (index < 0 || index > Count()) {
        throw std::out_of_range("no such place in the control collection");
    }
    if (Contains(*control)) {
        return;
    }
    items.insert(items.begin() + index, control);
    Adopt(*control);
    OnChanged();
}

bool GuiControlCollection::Remove(const GuiControl& control) {
    const int index = IndexOf(control);
    if (index < 0) {
        return false;
    }
    // The list may hold the last reference to the control, so this copy keeps it alive through the
    // erase, Release and the notification.
    const GuiControlPtr kept = items[static_cast<std::size_t>(index)];
    items.erase(items.begin() + index);
    Release(*kept);
    OnChanged();
    return true;
}

void GuiControlCollection::Clear() {
    // The children move to a local list first, so the collection is already empty while they are
    // released and when OnChanged runs.
    const std::vector<GuiControlPtr> kept = std::move(items);
    items.clear();
    for (const GuiControlPtr& child : kept) {
        Release(*child);
    }
    OnChanged();
}

void GuiControlCollection::MoveToEnd(const GuiControl& control) {
    const int index = IndexOf(control);
    if (index >= 0) {
        // Rotating by one place keeps the order of the others: moving B in A B C D gives A C D B.
        // Parent and subscription stay as they are, and OnChanged is not called.
        std::rotate(items.begin() + index, items.begin() + index + 1, items.end());
    }
}

void GuiControlCollection::MoveToStart(const GuiControl& control) {
    const int index = IndexOf(control);
    if (index >= 0) {
        // The mirror case: moving C in A B C D gives C A B D.
        std::rotate(items.begin(), items.begin() + index, items.begin() + index + 1);
    }
}

bool GuiControlCollection::Enumerator::MoveNext() {
    // A changed count means the list was edited during the walk, so the index is set again from
    // the control last returned. If the walk stands on C at index 2 and A is removed, C is found
    // at 1 and the step below goes on to D at 2.
    if (items->size() != rememberedCount) {
        if (current && index >= 0) {
            const auto found = std::find(items->begin(), items->end(), current);
            if (found != items->end()) {
                index = static_cast<int>(found - items->begin());
            }
        }
        rememberedCount = items->size();
    }
    ++index;
    if (index >= static_cast<int>(items->size())) {
        current.reset();
        return false;
    }
    current = (*items)[static_cast<std::size_t>(index)];
    return true;
}

// ---- the container ----

GuiContainer::GuiContainer() : children(std::make_unique<GuiControlCollection>(this)) {
    // A change of the child list is treated as a change of this container's own layout, which
    // marks it for arranging and passes the news on through the base class.
    childrenChanged = children->Changed.Add([this](GuiControlCollection&) { OnLayoutChanged(); });
}

GuiContainer::~GuiContainer() = default;

void GuiContainer::SetPadding(const GuiEdges& value) {
    padding = value;
    InvalidateArrange();
}

// The area left inside the padding, in the same coordinates as the bounds. Bounds of (10, 20, 200,
// 100) with a padding of 5 on all sides give (15, 25, 190, 90).
Rect GuiContainer::GetClientRect() const {
    const GuiEdges p = Padding();
    const Rect& b = Bounds();
    return {b.x + p.Left, b.y + p.Top, b.width - (p.Left + p.Right), b.height - (p.Top + p.Bottom)};
}

void GuiContainer::OnBoundsChanged() {
    InvalidateArrange();
    GuiControl::OnBoundsChanged();
}

void GuiContainer::OnLayoutChanged() {
    InvalidateArrange();
    GuiControl::OnLayoutChanged();
}

void GuiContainer::OnDraw() {
    children->ForEach([](GuiControl& child) { child.Draw(); });
}

// Works from the top down and then measures: children are placed, nested containers lay themselves
// out, and only then are the bounds read, since automatic sizing may have changed them. Nested
// containers are not visited when this one is not due.
void GuiContainer::UpdateLayout() {
    if (!arrangeDue) {
        return;
    }
    ArrangeChildren();
    children->ForEach([](GuiControl& child) {
        if (child.Kind() == GuiElementKind::Container) {
            static_cast<GuiContainer&>(child).UpdateLayout();
        }
    });
    Vector2 min;
    Vector2 max;
    const Rect& own = Bounds();
    for (int i = 0; i < children->Count(); ++i) {
        // Offsets are relative to the container's corner. In a container at (100, 50), a child at
        // (110, 60) of 40 by 20 has the offset (10, 10) and its far corner at (50, 30).
        const Rect& b = (*children)[i].Bounds();
        const float x = b.x - own.x;
        const float y = b.y - own.y;
        min = {std::min(min.x, x), std::min(min.y, y)};
        max = {std::max(max.x, x + b.width), std::max(max.y, y + b.height)};
    }
    contentExtent = {own.x + min.x, own.y + min.y, max.x - min.x, max.y - min.y};
    if (autoWidth) {
        SetWidth(contentExtent.width);
    }
    if (autoHeight) {
        SetHeight(contentExtent.height);
    }
    // Cleared last, so that a mark set on this container during the pass, as OnBoundsChanged does,
    // does not make it due again.
    arrangeDue = false;
}

// Offers the event to the children from last to first, so a later child comes before the earlier
// ones. The first to use it ends the walk, and the container's own mouse handling runs only if
// none did.
void GuiContainer::HandleEvent(GuiEvent* event) {
    if ((HandlesEventsInDraw() && !InEventPass()) || !event || event->type == GuiEventType::Used) {
        return;
    }
    GuiPage* page = GetRoot();
    for (int i = children->Count() - 1; i >= 0; --i) {
        if (i >= children->Count()) {
            continue; // a handler took children away
        }
        // The shared pointer keeps the child alive even if its own handler removes it from the
        // list.
        const GuiControlPtr child = children->At(i);
        if (!child || (page && page->HasCapture(*child))) {
            continue;
        }
        if (child->IsVisible()) {
            child->HandleEvent(event);
        }
        if (event->type == GuiEventType::Used) {
            return;
        }
    }
    HandleMouseEvent(event);
}

// Only children under the command's position are asked, from first to last, until one accepts. The
// container handles nothing itself, so false means that no child took it.
bool GuiContainer::HandleCommand(const GuiInputCommand& command) {
    for (int i = 0; i < children->Count(); ++i) {
        GuiControl& child = (*children)[i];
        if (child.Bounds().Contains(command.position) && child.HandleCommand(command)) {
            return true;
        }
    }
    return false;
}

bool GuiContainer::IsOrContains(const GuiControl& control) const {
    if (&control == this) {
        return true;
    }
    for (int i = 0; i < children->Count(); ++i) {
        if ((*children)[i].IsOrContains(control)) {
            return true;
        }
    }
    return false;
}

// Gives the deepest control at the point, or the container itself when no child is hit. A point
// outside the container ends the search, so children reaching beyond it are not found there.
GuiControl* GuiContainer::GetControlAt(float x, float y) {
    if (!HitTest(x, y)) {
        return nullptr;
    }
    for (int i = 0; i < children->Count(); ++i) {
        if (GuiControl* found = (*children)[i].GetControlAt(x, y)) {
            return found;
        }
    }
    return this;
}

// Searches depth first and returns the first match. A container's own name is not compared, only
// the names inside it.
GuiControl* GuiContainer::FindByName(std::string_view wanted) {
    for (int i = 0; i < children->Count(); ++i) {
        GuiControl& child = (*children)[i];
        if (child.Kind() == GuiElementKind::Container) {
            if (GuiControl* found = static_cast<GuiContainer&>(child).FindByName(wanted)) {
                return found;
            }
        } else if (child.Kind() == GuiElementKind::Control && child.Name() == wanted) {
            return &child;
        }
    }
    return nullptr;
}

// Null means the control takes no focus now. One that says it can must also implement the focus
// interface, otherwise this throws.
IGuiFocusable* AsFocusable(GuiControl& control) {
    if (!control.CanFocus()) {
        return nullptr;
    }
    auto* focusable = dynamic_cast<IGuiFocusable*>(&control);
    if (!focusable) {
        throw std::bad_cast();
    }
    return focusable;
}

template <class Better>
IGuiFocusable* GuiContainer::SearchFocusable(const Better& better) {
    IGuiFocusable* best = nullptr;
    for (int i = 0; i < children->Count(); ++i) {
        GuiControl& child = (*children)[i];
        IGuiFocusable* candidate = nullptr;
        if (child.IsEnabled() && child.CanFocus()) {
            candidate = AsFocusable(child);
        } else if (child.Kind() == GuiElementKind::Container && !child.CanFocus()) {
            candidate = static_cast<GuiContainer&>(child).SearchFocusable(better);
        }
        if (candidate && better(*candidate, best)) {
            best = candidate;
        }
    }
    return best;
}

IGuiFocusable* GuiContainer::FindByTabIndex(int index) {
    return SearchFocusable(
        [&](IGuiFocusable& candidate, IGuiFocusable* best) { return !best && candidate.TabIndex() == index; });
}

// Finds the smallest tab index above the given one: with 5, 1 and 3 in list order and an index of
// 1, 5 is taken first and then replaced by 3. On a tie the earlier control stays. The result is
// null past the last one, with no wrap to the start.
IGuiFocusable* GuiContainer::NextFocusable(int index) {
    return SearchFocusable([&](IGuiFocusable& candidate, IGuiFocusable* best) {
        return candidate.TabIndex() > index && (!best || candidate.TabIndex() < best->TabIndex());
    });
}

// The reverse: the largest tab index below the given one, or null when there is none.
IGuiFocusable* GuiContainer::PreviousFocusable(int index) {
    return SearchFocusable([&](IGuiFocusable& candidate, IGuiFocusable* best) {
        return candidate.TabIndex() < index && (!best || candidate.TabIndex() > best->TabIndex());
    });
}

IGuiFocusable* GuiContainer::FirstFocusable() {
    return SearchFocusable(
        [](IGuiFocusable& candidate, IGuiFocusable* best) { return !best || candidate.TabIndex() < best->TabIndex(); });
}

// The strict comparison means that the first control met wins among equal tab indices, here as in
// FirstFocusable.
IGuiFocusable* GuiContainer::LastFocusable() {
    return SearchFocusable(
        [](IGuiFocusable& candidate, IGuiFocusable* best) { return !best || candidate.TabIndex() > best->TabIndex(); });
}

} // namespace sitework
