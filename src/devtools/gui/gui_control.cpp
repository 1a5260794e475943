// The base of the widget toolkit: a control that keeps its requested size, the rectangle that layout gave it, its
// alignment and grid cell, its visibility and enabled state, and draws itself with the immediate-mode interface.
#include "devtools/gui/gui_control.h"

#include "devtools/gui/gui_container.h"
#include "devtools/gui/gui_page.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace sitework {

// Turns property changes into layout notices, slots into bounds, and the current event into mouse
// calls. A setter that finds a real change ends in `OnLayoutChanged`, by which a container hears
// of its children; layout answers through `Place`, which measures the control and writes `bounds`.
// Hit tests read those bounds, so they are only as fresh as the last layout. `Draw` wraps event
// handling and `OnDraw` in an enabled scope that counts on the parent's scope being open around
// it.
std::string GuiEdges::ToString() const {
    return fmt::format("(left {}, top {}, right {}, bottom {})", Left, Top, Right, Bottom);
}

// The number is checked before the unit, so even an automatic length throws on NaN or infinity.
// The unit check keeps a bad cast out of `ToString`, which uses the unit as an array index.
GuiLength::GuiLength(GuiLengthUnit givenUnit, float givenValue) {
    if (std::isnan(givenValue)) {
        throw std::invalid_argument("a length is a number");
    }
    if (std::isinf(givenValue)) {
        throw std::invalid_argument("a length is finite");
    }
    if (givenUnit != GuiLengthUnit::Auto && givenUnit != GuiLengthUnit::Fixed &&
        givenUnit != GuiLengthUnit::Proportional) {
        throw std::invalid_argument("a length is automatic, fixed or a share");
    }
    unit = givenUnit;
    value = givenUnit == GuiLengthUnit::Auto ? 0.0f : givenValue;
}

std::string GuiLength::ToString() const {
    static constexpr const char* kNames[] = {"Auto", "Fixed", "Proportional"};
    return fmt::format("{} {}", kNames[static_cast<int>(unit)], value);
}

// The values repeat the member initialisers, so the setters find no change and raise nothing.
// Inside this constructor the virtual setters run in this class's version, not in a derived one.
GuiControl::GuiControl() {
    SetDock(1);
    SetWidth(300);
    SetHeight(16);
}

// A parent that is a control asks its own parent in turn, so one disabled ancestor is enough. The
// own flag stays as it was and counts again once the ancestors are enabled.
bool GuiControl::IsEnabled() const {
    if (parent && !parent->IsEnabled()) {
        return false;
    }
    return ownEnabled;
}

// Changes all four numbers under one notice; the single setters below raise one each.
void GuiControl::SetLayoutRect(const Rect& value) {
    if (value != layoutRect) {
        layoutRect = value;
        OnLayoutRectChanged();
    }
}

void GuiControl::SetX(float value) {
    if (value != layoutRect.x) {
        layoutRect.x = value;
        OnLayoutRectChanged();
    }
}

void GuiControl::SetY(float value) {
    if (value != layoutRect.y) {
        layoutRect.y = value;
        OnLayoutRectChanged();
    }
}

void GuiControl::SetWidth(float value) {
    if (value != layoutRect.width) {
        layoutRect.width = value;
        OnLayoutRectChanged();
    }
}

void GuiControl::SetHeight(float value) {
    if (value != layoutRect.height) {
        layoutRect.height = value;
        OnLayoutRectChanged();
    }
}

float GuiControl::MeasureWidth(const Rect&) {
    return visibility == GuiVisibility::Collapsed ? 0.0f : Width();
}

float GuiControl::MeasureHeight(const Rect&) {
    return visibility == GuiVisibility::Collapsed ? 0.0f : Height();
}

// Compares with the stored margin, not with `Margin()`, which reads zero while collapsed; a margin
// set then is kept for later.
void GuiControl::SetMargin(const GuiEdges& value) {
    if (!(value == margin)) {
        margin = value;
        OnLayoutChanged();
    }
}

// The test keeps a repeated layout quiet: without it every pass would raise `BoundsChanged` again
// though nothing moved.
void GuiControl::SetBoundsIfChanged(const Rect& rect) {
    if (rect.x != bounds.x || rect.y != bounds.y || rect.width != bounds.width || rect.height != bounds.height) {
        bounds = rect;
        OnBoundsChanged();
    }
}

void GuiControl::SetVerticalAlignment(GuiVerticalAlignment value) {
    if (value != verticalAlignment) {
        verticalAlignment = value;
        OnLayoutChanged();
    }
}

void GuiControl::SetHorizontalAlignment(GuiHorizontalAlignment value) {
    if (value != horizontalAlignment) {
        horizontalAlignment = value;
        OnLayoutChanged();
    }
}

void GuiControl::SetDock(int value) {
    if (value != dock) {
        dock = value;
        OnLayoutChanged();
    }
}

void GuiControl::SetRow(int value) {
    if (value != row) {
        row = std::max(value, 0);
        OnLayoutChanged();
    }
}

void GuiControl::SetColumn(int value) {
    if (value != column) {
        column = std::max(value, 0);
        OnLayoutChanged();
    }
}

void GuiControl::SetRowSpan(int value) {
    if (value != rowSpan) {
        rowSpan = std::max(value, 1);
        OnLayoutChanged();
    }
}

void GuiControl::SetColumnSpan(int value) {
    if (value != columnSpan) {
        columnSpan = std::max(value, 1);
        OnLayoutChanged();
    }
}

void GuiControl::SetCell(int cellRow, int cellColumn, int cellRowSpan, int cellColumnSpan) {
    SetRow(cellRow);
    SetColumn(cellColumn);
    SetRowSpan(cellRowSpan);
    SetColumnSpan(cellColumnSpan);
}

void GuiControl::SetVisibility(GuiVisibility value) {
    if (value != visibility) {
        visibility = value;
        OnVisibilityChanged();
    }
}

void GuiControl::OnLayoutRectChanged() {
    LayoutRectChanged.Raise(*this);
    OnLayoutChanged();
}

// Stops at its own event: bounds are what layout produces, and going on to `OnLayoutChanged` would
// report a new layout change from within the layout pass.
void GuiControl::OnBoundsChanged() {
    BoundsChanged.Raise(*this);
}

void GuiControl::OnLayoutChanged() {
    LayoutChanged.Raise(*this);
}

void GuiControl::OnVisibilityChanged() {
    VisibilityChanged.Raise(*this);
    OnLayoutChanged();
}

// Only a found page is remembered. A control asked before its tree hangs in a page gets null and
// searches again next time.
GuiPage* GuiControl::GetRoot() {
    if (!root) {
        root = FindRoot();
    }
    return root;
}

GuiPage* GuiControl::FindRoot() const {
    for (IGuiElement* element = parent; element; element = element->Parent()) {
        if (element->Kind() == GuiElementKind::Root) {
            return dynamic_cast<GuiPage*>(element);
        }
    }
    return nullptr;
}

// `Kind` is asked before the static cast, so a control without a parent, or right under a root,
// stays where it is.
void GuiControl::BringToFront() {
    if (parent && parent->Kind() == GuiElementKind::Container) {
        static_cast<GuiContainer*>(parent)->Children().MoveToEnd(*this);
    }
}

void GuiControl::SendToBack() {
    if (parent && parent->Kind() == GuiElementKind::Container) {
        static_cast<GuiContainer*>(parent)->Children().MoveToStart(*this);
    }
}

// A margin shifts an edge-aligned control only as far as the slot's opposite edge. In a slot at y
// 10 with height 100, a control 30 high with top margin 20 gets y min(30, 80) = 30; with margin 90
// it gets min(100, 80) = 80. Centring ignores margins, and stretching drops the measured size for
// the slot less both margins.
void GuiControl::Place(GuiControl& control, const Rect& slot) {
    const GuiEdges m = control.Margin();
    Rect r = slot;
    r.height = std::min(control.MeasureHeight(slot), slot.height);
    switch (control.VerticalAlignment()) {
    case GuiVerticalAlignment::Top: r.y = std::min(slot.y + m.Top, slot.y + slot.height - r.height); break;
    case GuiVerticalAlignment::Center: r.y = slot.y + (slot.height - r.height) * 0.5f; break;
    case GuiVerticalAlignment::Bottom: r.y = std::max(slot.y, slot.y + slot.height - r.height - m.Bottom); break;
    case GuiVerticalAlignment::Stretch:
        r.height = slot.height - (m.Top + m.Bottom);
        r.y = slot.y + m.Top;
        break;
    }
    r.width = std::min(control.MeasureWidth(slot), slot.width);
    switch (control.HorizontalAlignment()) {
    case GuiHorizontalAlignment::Left: r.x = std::min(slot.x + m.Left, slot.x + slot.width - r.width); break;
    case GuiHorizontalAlignment::Center: r.x = slot.x + (slot.width - r.width) * 0.5f; break;
    case GuiHorizontalAlignment::Right: r.x = std::max(slot.x, slot.x + slot.width - r.width - m.Right); break;
    case GuiHorizontalAlignment::Stretch:
        r.width = slot.width - (m.Left + m.Right);
        r.x = slot.x + m.Left;
        break;
    }
    control.SetBoundsIfChanged(r);
}

void GuiControl::Draw() {
    if (visibility != GuiVisibility::Visible) {
        return;
    }
    BeginEnabledScope();
    // Events come before drawing, so what a handler changes shows in the same pass. `inEventPass`
    // is what lets `HandleMouseEvent` through for such a control.
    if (handlesEventsInDraw) {
        inEventPass = true;
        HandleEvent(GuiEvent::current());
        inEventPass = false;
    }
    OnDraw();
    EndEnabledScope();
}

// Opens a scope only where the enabled state changes. Under a disabled parent the interface is
// already off, and closing a scope there would turn it on again for the siblings drawn next.
void GuiControl::BeginEnabledScope() {
    if (!parent) {
        SetGuiEnabled(ownEnabled);
        enabledScope = true;
    } else if (parent->IsEnabled() && !ownEnabled) {
        SetGuiEnabled(false);
        enabledScope = true;
    }
}

void GuiControl::EndEnabledScope() {
    if (enabledScope) {
        RestoreGuiEnabled();
        enabledScope = false;
    }
}

void GuiControl::HandleEvent(GuiEvent* event) {
    HandleMouseEvent(event);
}

bool GuiControl::HandleCommand(const GuiInputCommand&) {
    return false;
}

GuiControl* GuiControl::GetControlAt(float x, float y) {
    return HitTest(x, y) ? this : nullptr;
}

bool GuiControl::HitTest(float x, float y) const {
    return bounds.Contains({x, y});
}

// Shifts the engine's zero-based button by one to leave 0 for none: 0 gives 1, 2 gives 3, and 7
// and above give 8.
int GuiControl::MapMouseButton(int engineButton) {
    if (engineButton < 0) {
        return 0;
    }
    return engineButton < 8 ? engineButton + 1 : 8;
}

void GuiControl::HandleMouseEvent(GuiEvent* event) {
    // A control that takes events in its draw ignores those routed to it from elsewhere, so one
    // event is not handled twice.
    if (handlesEventsInDraw && !inEventPass) {
        return;
    }
    if (!IsEnabled() || !event) {
        return;
    }
    const GuiEventType type = event->type;
    const bool pointer = event->IsMouse() || type == GuiEventType::ScrollWheel;
    if (mouseEventsEnabled && pointer) {
        const Vector2 p = event->mousePosition;
        if (HitTest(p.x, p.y)) {
            // Entering is noticed on the first pointer event inside, so `OnMouseEnter` comes
            // before the press or move that revealed it.
            if (!mouseOver) {
                mouseOver = true;
                GuiMouseEventArgs enter(event->modifiers, p.x, p.y);
                OnMouseEnter(enter);
            }
            const int button = MapMouseButton(event->button);
            bool handled = false;
            if (type == GuiEventType::MouseDown || type == GuiEventType::MouseUp) {
                GuiMouseButtonEventArgs args(event->modifiers, button, event->clickCount, p.x, p.y);
                type == GuiEventType::MouseUp ? OnMouseUp(args) : OnMouseDown(args);
                handled = args.Handled;
            } else {
                GuiMouseMoveEventArgs args(event->modifiers, button, p.x, p.y, event->delta.x, event->delta.y);
                if (type == GuiEventType::MouseMove) {
                    OnMouseMove(args);
                } else if (type == GuiEventType::ScrollWheel) {
                    OnMouseWheel(args);
                } else {
                    OnMouseDrag(args);
                }
                handled = args.Handled;
            }
            if (handled) {
                event->Use();
            }
        } else if (mouseOver) {
            mouseOver = false;
            GuiMouseEventArgs leave(event->modifiers, p.x, p.y);
            OnMouseLeave(leave);
        }
    }
    // Runs even with mouse events disabled. The type is read again because a mouse handler above
    // may have used the event, and a used event opens no menu.
    if (contextMenu && event->type != GuiEventType::Used && event->type == GuiEventType::ContextClick &&
        HitTest(event->mousePosition.x, event->mousePosition.y)) {
        contextMenu(*this, event->mousePosition);
        event->Use();
    }
}

} // namespace sitework
