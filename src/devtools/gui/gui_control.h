/// The base of the widget toolkit: a control that keeps its requested size, the rectangle that layout gave it, its
/// alignment and grid cell, its visibility and enabled state, and draws itself with the immediate-mode interface.
///
/// Controls are plain objects, held by the containers they are added to (`std::shared_ptr`). Everything runs on the
/// main thread, from a layer's pass (see `engine_api/gui/gui.h`).
#pragma once

#include "devtools/gui/gui_values.h"
#include "engine_api/gui/gui.h"
#include "engine_api/math/rect.h"

#include <functional>
#include <memory>
#include <string>

namespace sitework {

class GuiPage;
class GuiContainer;

enum class GuiElementKind { Control = 0, Container = 1, Root = 2 };
enum class GuiVerticalAlignment { Top = 0, Center = 1, Bottom = 2, Stretch = 3 };
enum class GuiHorizontalAlignment { Left = 0, Center = 1, Right = 2, Stretch = 3 };
/// Hidden is not drawn and gets no events, but keeps its room; Collapsed also measures nothing and has no margin.
enum class GuiVisibility { Visible = 0, Hidden = 1, Collapsed = 2 };
/// The side of a dock panel that a child goes to; any other value fills what is left.
enum class GuiDock { Left = 0, Top = 1, Right = 2, Bottom = 3, Fill = 4 };

/// Whatever can own a control: a control, a container, a page.
class IGuiElement {
public:
    virtual ~IGuiElement() = default;
    virtual bool IsEnabled() const = 0;
    virtual GuiElementKind Kind() const = 0;
    virtual IGuiElement* Parent() const = 0;
};

class GuiControl : public IGuiElement {
public:
    using Handlers = GuiHandlers<GuiControl&>;
    using MouseHandlers = GuiHandlers<GuiControl&, GuiMouseEventArgs&>;
    using MouseButtonHandlers = GuiHandlers<GuiControl&, GuiMouseButtonEventArgs&>;
    using MouseMoveHandlers = GuiHandlers<GuiControl&, GuiMouseMoveEventArgs&>;
    /// Shown on a context click inside the control, with the pointer's position.
    using ContextMenuFunction = std::function<void(GuiControl&, Vector2)>;

    GuiControl();
    ~GuiControl() override = default;
    GuiControl(const GuiControl&) = delete;
    GuiControl& operator=(const GuiControl&) = delete;

    // IGuiElement
    /// False under a disabled parent; otherwise the control's own flag.
    bool IsEnabled() const override;
    GuiElementKind Kind() const override { return GuiElementKind::Control; }
    IGuiElement* Parent() const override { return parent; }
    void SetEnabled(bool value) { ownEnabled = value; }
    virtual void SetParent(IGuiElement* value) { parent = value; }

    float Scale() const { return scale; }
    /// At least 0.01.
    void SetScale(float value) { scale = std::max(value, 0.01f); }

    virtual bool CanFocus() const { return false; }

    const Rect& LayoutRect() const { return layoutRect; }
    virtual void SetLayoutRect(const Rect& value);
    float X() const { return layoutRect.x; }
    float Y() const { return layoutRect.y; }
    float Width() const { return layoutRect.width; }
    float Height() const { return layoutRect.height; }
    virtual void SetX(float value);
    virtual void SetY(float value);
    virtual void SetWidth(float value);
    virtual void SetHeight(float value);

    /// The size the control asks for; the available rectangle is a hint. 0 while collapsed.
    virtual float MeasureWidth(const Rect& available);
    virtual float MeasureHeight(const Rect& available);

    /// Zero while collapsed.
    GuiEdges Margin() const { return visibility == GuiVisibility::Collapsed ? GuiEdges() : margin; }
    void SetMargin(const GuiEdges& value);

    /// Screen points, written only by layout.
    const Rect& Bounds() const { return bounds; }
    const Rect& GetBounds() const { return bounds; }
    void SetBoundsIfChanged(const Rect& rect);
    float ActualWidth() const { return bounds.width; }
    float ActualHeight() const { return bounds.height; }
    Vector2 ActualSize() const { return bounds.Size(); }

    GuiVerticalAlignment VerticalAlignment() const { return verticalAlignment; }
    void SetVerticalAlignment(GuiVerticalAlignment value);
    GuiHorizontalAlignment HorizontalAlignment() const { return horizontalAlignment; }
    void SetHorizontalAlignment(GuiHorizontalAlignment value);

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

    int Dock() const { return dock; }
    void SetDock(int value);
    void SetDock(GuiDock value) { SetDock(static_cast<int>(value)); }
    int Row() const { return row; }
    void SetRow(int value);
    int Column() const { return column; }
    void SetColumn(int value);
    int RowSpan() const { return rowSpan; }
    void SetRowSpan(int value);
    int ColumnSpan() const { return columnSpan; }
    void SetColumnSpan(int value);
    /// Row, column and spans at once.
    void SetCell(int row, int column, int rowSpan = 1, int columnSpan = 1);

    GuiVisibility Visibility() const { return visibility; }
    void SetVisibility(GuiVisibility value);
    bool IsVisible() const { return visibility == GuiVisibility::Visible; }

    bool IsMouseOver() const { return mouseOver; }
    bool MouseEventsEnabled() const { return mouseEventsEnabled; }
    void SetMouseEventsEnabled(bool value) { mouseEventsEnabled = value; }
    bool HandlesEventsInDraw() const { return handlesEventsInDraw; }
    void SetHandlesEventsInDraw(bool value) { handlesEventsInDraw = value; }
    bool InEventPass() const { return inEventPass; }

    void SetContextMenu(ContextMenuFunction menu) { contextMenu = std::move(menu); }

    /// The page above the control, once found; none while the control hangs in no page.
    GuiPage* GetRoot();
    /// To the end (drawn last, on top) or the start of its container's children.
    void BringToFront();
    void SendToBack();

    /// Places the control in the slot by its measured size, margin and alignment.
    static void Place(GuiControl& control, const Rect& slot);

    /// The draw pass: handles the current event first when the control does so in drawing, then draws.
    void Draw();
    /// Routes the current event to the control; the base runs the mouse dispatch.
    virtual void HandleEvent(GuiEvent* event);
    /// Offers a command; true when the control used it.
    virtual bool HandleCommand(const GuiInputCommand& command);
    virtual bool IsOrContains(const GuiControl& control) const { return &control == this; }
    virtual GuiControl* GetControlAt(float x, float y);
    virtual bool HitTest(float x, float y) const;

    /// 0 none, 1 left, 2 right, 3 middle, up to 8.
    static int MapMouseButton(int engineButton);

    Handlers LayoutRectChanged;
    Handlers BoundsChanged;
    Handlers LayoutChanged;
    Handlers VisibilityChanged;
    MouseHandlers MouseEnter;
    MouseHandlers MouseLeave;
    MouseButtonHandlers MouseDown;
    MouseButtonHandlers MouseUp;
    MouseMoveHandlers MouseDrag;
    MouseMoveHandlers MouseMove;
    MouseMoveHandlers MouseWheel;

protected:
    virtual void OnLayoutRectChanged();
    virtual void OnBoundsChanged();
    virtual void OnLayoutChanged();
    virtual void OnVisibilityChanged();
    virtual void OnMouseEnter(GuiMouseEventArgs& args) { MouseEnter.Raise(*this, args); }
    virtual void OnMouseLeave(GuiMouseEventArgs& args) { MouseLeave.Raise(*this, args); }
    virtual void OnMouseDown(GuiMouseButtonEventArgs& args) { MouseDown.Raise(*this, args); }
    virtual void OnMouseUp(GuiMouseButtonEventArgs& args) { MouseUp.Raise(*this, args); }
    virtual void OnMouseDrag(GuiMouseMoveEventArgs& args) { MouseDrag.Raise(*this, args); }
    virtual void OnMouseMove(GuiMouseMoveEventArgs& args) { MouseMove.Raise(*this, args); }
    virtual void OnMouseWheel(GuiMouseMoveEventArgs& args) { MouseWheel.Raise(*this, args); }

    /// Draws the control's own content.
    virtual void OnDraw() = 0;
    virtual void BeginEnabledScope();
    virtual void EndEnabledScope();
    virtual void SetGuiEnabled(bool value) { Gui::SetEnabled(value); }
    virtual void RestoreGuiEnabled() { Gui::SetEnabled(true); }
    void HandleMouseEvent(GuiEvent* event);

private:
    GuiPage* FindRoot() const;

    IGuiElement* parent = nullptr;
    float scale = 1;
    bool ownEnabled = true;
    Rect layoutRect{0, 0, 300, 16};
    GuiEdges margin;
    Rect bounds;
    GuiVerticalAlignment verticalAlignment = GuiVerticalAlignment::Stretch;
    GuiHorizontalAlignment horizontalAlignment = GuiHorizontalAlignment::Stretch;
    std::string name;
    int dock = 1;
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    GuiVisibility visibility = GuiVisibility::Visible;
    GuiPage* root = nullptr;
    bool mouseOver = false;
    bool mouseEventsEnabled = false;
    bool handlesEventsInDraw = false;
    bool inEventPass = false;
    ContextMenuFunction contextMenu;
    bool enabledScope = false;
};

using GuiControlPtr = std::shared_ptr<GuiControl>;

} // namespace sitework
