/// The root of a tree of controls: a named surface that lays out and draws its content, routes the current event
/// into it, keeps the keyboard focus among its controls in step with the engine's, and holds the mouse capture.
/// A window shows a page inside an engine window; a navigator shows pages as stacks of main pages and overlays.
#pragma once

#include "devtools/gui/gui_panels.h"

#include <concepts>
#include <memory>
#include <string>
#include <vector>

namespace sitework {

class GuiPageNavigator;

class GuiPage : public IGuiElement {
public:
    using Handlers = GuiHandlers<GuiPage&>;
    using KeyHandlers = GuiHandlers<GuiPage&, GuiKeyEventArgs&>;
    /// Told of a page: the overlay that was closed above this one.
    using GuiPageHandler = GuiHandlers<GuiPage&, GuiPage&>;

    /// Throws `std::invalid_argument` for an empty name.
    explicit GuiPage(std::string name);
    ~GuiPage() override;
    GuiPage(const GuiPage&) = delete;
    GuiPage& operator=(const GuiPage&) = delete;

    bool IsEnabled() const override { return true; }
    GuiElementKind Kind() const override { return GuiElementKind::Root; }
    IGuiElement* Parent() const override { return nullptr; }

    const Rect& GetBoundsRect() const { return bounds; }
    void SetBoundsRect(const Rect& value);
    void SetX(float value) { SetBoundsRect({value, bounds.y, bounds.width, bounds.height}); }
    void SetY(float value) { SetBoundsRect({bounds.x, value, bounds.width, bounds.height}); }
    void SetWidth(float value) { SetBoundsRect({bounds.x, bounds.y, value, bounds.height}); }
    void SetHeight(float value) { SetBoundsRect({bounds.x, bounds.y, bounds.width, value}); }

    const std::string& Name() const { return name; }
    GuiGridPanel& Content() { return *content; }
    void SetContent(std::shared_ptr<GuiGridPanel> value);
    GuiControlCollection& Children() { return content->Children(); }
    GuiPageNavigator* Navigator() const { return navigator; }
    void SetNavigator(GuiPageNavigator* value) { navigator = value; }
    int Result = 0;

    // Focus.
    virtual IGuiFocusable* FocusedControl() const { return focused; }
    virtual void SetFocusedControl(IGuiFocusable* control);
    void TryFocus(IGuiFocusable& control);
    template <class Control>
        requires std::derived_from<Control, IGuiFocusable>
    void TryFocus(Control& control) {
        TryFocus(static_cast<IGuiFocusable&>(control));
    }
    void FocusByName(std::string_view name);
    void ClearFocus();
    void FocusNext();
    void FocusPrevious();

    // The mouse capture.
    bool Capture(GuiControl& control);
    bool ReleaseCapture(GuiControl& control);
    bool HasCapture(const GuiControl& control) const { return captured == &control; }

    /// From a layer's pass.
    virtual void Draw();
    /// Once a frame.
    virtual void Update();
    virtual bool HandleCommand(const GuiInputCommand& command, bool moveFocus);

    // The navigator's steps; each answers whether it is done.
    bool Show();
    bool Hide(bool& cancel);
    bool Cover();
    bool Uncover();

    void OnOverlayClosed(GuiPage& closed) { OverlayClosed.Raise(*this, closed); }

    Handlers BoundsChanged;
    KeyHandlers KeyDown;
    KeyHandlers KeyUp;
    GuiPageHandler OverlayClosed;

protected:
    virtual void OnBoundsChanged() { BoundsChanged.Raise(*this); }
    virtual void OnKeyDown(GuiKeyEventArgs& args) { KeyDown.Raise(*this, args); }
    virtual void OnKeyUp(GuiKeyEventArgs& args) { KeyUp.Raise(*this, args); }
    /// A page drawn inside an engine window places its content from (0, 0).
    virtual bool UsesLocalCoordinates() const { return false; }
    virtual void DrawContent();
    virtual bool OnShowing() { return true; }
    virtual bool OnHiding(bool& cancel);
    virtual bool OnCovering() { return true; }
    virtual bool OnUncovering() { return true; }

    void LayoutContent();
    void HandleEvent(GuiEvent* event);
    void RouteEvent(GuiEvent* event, GuiEventType type);

private:
    Rect bounds{0, 0, 200, 200};
    std::string name;
    std::shared_ptr<GuiGridPanel> content;
    IGuiFocusable* focused = nullptr;
    GuiPageNavigator* navigator = nullptr;
    bool syncArmed = false;
    bool dropRequest = false;
    bool resetRequest = false;
    std::string engineFocusName;
    GuiControl* captured = nullptr;
};

/// A page inside an engine window, which the user can move by its title strip.
class GuiWindow : public GuiPage {
public:
    static constexpr std::string_view kTitlePrefix = "Window ";
    static constexpr float kTitleHeight = 20;

    explicit GuiWindow(std::string name);

    int WindowId() const { return windowId; }
    void SetWindowId(int value) { windowId = value; }
    bool Draggable = false;
    bool DragWholeWindow = false;
    Rect DragRect{0, 0, 1000, kTitleHeight};
    GuiContent Title;
    GuiStylePtr WindowStyle;

protected:
    bool UsesLocalCoordinates() const override { return true; }
    void DrawContent() override;
    /// A moved window tells nobody: its position is its own business.
    void OnBoundsChanged() override {}

private:
    void DrawWindowContents(int id);

    int windowId;
};

/// Named pages as a stack of main pages, of which the top one shows, and a stack of overlays above it. Requests wait
/// for the next update, where each page takes as many frames as it likes to show, hide, cover or uncover itself.
class GuiPageNavigator {
public:
    /// Throws `std::invalid_argument` for no pages, an empty one, or one that another navigator holds.
    explicit GuiPageNavigator(std::vector<std::shared_ptr<GuiPage>> pages);

    GuiPage* FindPage(std::string_view name) const;
    GuiPage* TopMain() const { return main.empty() ? nullptr : main.back(); }
    GuiPage* TopOverlay() const { return overlays.empty() ? nullptr : overlays.back(); }
    bool IsOpen(const GuiPage& page) const;

    /// These throw `std::invalid_argument` for a page that is not there or already open, and `std::logic_error`
    /// while an overlay is open (for the main stack).
    void PushMain(std::string_view name);
    void PushOverlay(std::string_view name);
    void PopMain();
    void RequestClear() { clearRequested = true; }

    std::string LastPageOverlayName;
    bool SwallowTabKey = true;
    GuiHandlers<GuiPageNavigator&> Emptied;

    void Draw();
    void Update();
    bool HandleCommand(const GuiInputCommand& command, bool moveFocus);

    const std::vector<std::shared_ptr<GuiPage>>& Pages() const { return pages; }

protected:
    virtual void OnEmptied() { Emptied.Raise(*this); }

private:
    static void DrawWithoutFocus(GuiPage& page);
    /// A page that is still showing or being uncovered takes another step; true while it goes on.
    bool StepTransition();
    /// The first waiting request: a clear, a pop, then a main page or an overlay to show.
    void TakeNextRequest();
    /// The top main page hides; once it has, the page below it is uncovered, and a hide it cancels keeps it.
    void HideTopMain();
    /// The top overlay hides once it has a result, and the page below it hears that it closed.
    void CloseAnsweredOverlay();

    std::vector<std::shared_ptr<GuiPage>> pages;
    std::vector<GuiPage*> main;
    std::vector<GuiPage*> overlays;
    GuiPage* pendingMain = nullptr;
    GuiPage* pendingOverlay = nullptr;
    bool popRequested = false;
    bool clearRequested = false;
    GuiPage* uncovering = nullptr;
    GuiPage* showing = nullptr;
};

} // namespace sitework
