// The root of a tree of controls: a named surface that lays out and draws its content, routes the current event into
// it, keeps the keyboard focus among its controls in step with the engine's, and holds the mouse capture.
#include "devtools/gui/gui_page.h"

#include <algorithm>
#include <stdexcept>

namespace sitework {
namespace {

// Each window built takes this value and raises it by one, so the first gets id 0 and the second
// id 1.
int nextWindowId = 0;

} // namespace

// ---- page ----

GuiPage::GuiPage(std::string pageName) : name(std::move(pageName)) {
    // Tests the member, because the parameter has been moved from by now.
    if (name.empty()) {
        throw std::invalid_argument("a page needs a name");
    }
    SetContent(std::make_shared<GuiGridPanel>());
    SetBoundsRect({0, 0, 200, 200});
}

// The content is shared and can outlive the page, so its pointer back to the page is cleared here.
GuiPage::~GuiPage() {
    if (content) {
        content->SetParent(nullptr);
    }
}

// Detaches the old grid before attaching the new one. Layout, event routing and commands
// dereference the content unchecked, so a page given null must get another grid before it is used
// again.
void GuiPage::SetContent(std::shared_ptr<GuiGridPanel> value) {
    if (content) {
        content->SetParent(nullptr);
    }
    content = std::move(value);
    if (content) {
        content->SetParent(this);
    }
}

void GuiPage::SetBoundsRect(const Rect& value) {
    if (value != bounds) {
        bounds = value;
        OnBoundsChanged();
    }
}

// The old control is told while it is still the recorded one, the new one once it is recorded.
// Nothing is raised when the focus does not change.
void GuiPage::SetFocusedControl(IGuiFocusable* control) {
    if (control == focused) {
        return;
    }
    if (focused) {
        focused->SetFocused(false);
    }
    focused = control;
    if (focused) {
        focused->SetFocused(true);
        // Such a control keeps the page's focus while the engine's is taken away at the next draw.
        // Disarming the sync stops Update from acting on an engine focus name recorded before
        // that.
        if (focused->ReleasesEngineFocus()) {
            resetRequest = true;
            syncArmed = false;
        }
    }
}

void GuiPage::TryFocus(IGuiFocusable& control) {
    if (control.AsControl().CanFocus()) {
        SetFocusedControl(&control);
    }
}

void GuiPage::FocusByName(std::string_view wanted) {
    GuiControl* found = content->FindByName(wanted);
    // Unlike TryFocus, which leaves the focus alone when the control cannot take it, a name that
    // is missing or cannot be focused clears the focus.
    IGuiFocusable* focusable = found && found->CanFocus() ? dynamic_cast<IGuiFocusable*>(found) : nullptr;
    SetFocusedControl(focusable);
}

// The page's focus goes at once, the engine's only at the next draw. Until then the sync stays
// off, or Update could give the focus back from the old engine name.
void GuiPage::ClearFocus() {
    SetFocusedControl(nullptr);
    syncArmed = false;
    dropRequest = true;
}

// Searches by tab index from the focused control, and wraps round to the first when nothing
// follows it or nothing is focused.
void GuiPage::FocusNext() {
    if (focused) {
        if (IGuiFocusable* next = content->NextFocusable(focused->TabIndex())) {
            TryFocus(*next);
            return;
        }
    }
    if (IGuiFocusable* first = content->FirstFocusable()) {
        TryFocus(*first);
    }
}

void GuiPage::FocusPrevious() {
    if (focused) {
        if (IGuiFocusable* previous = content->PreviousFocusable(focused->TabIndex())) {
            TryFocus(*previous);
            return;
        }
    }
    if (IGuiFocusable* last = content->LastFocusable()) {
        TryFocus(*last);
    }
}

// The first control to capture keeps the mouse until it releases it. Asking again is harmless for
// the holder and refused for others.
bool GuiPage::Capture(GuiControl& control) {
    if (captured) {
        return captured == &control;
    }
    captured = &control;
    return true;
}

bool GuiPage::ReleaseCapture(GuiControl& control) {
    if (captured == &control) {
        captured = nullptr;
        return true;
    }
    return false;
}

// The layout rect stays relative to the page, while the bounds are where the content is drawn.
// With bounds {50, 50, 200, 200} and margins of 10 on each side, the layout rect is {10, 10, 180,
// 180} and the bounds are {60, 60, 180, 180}; a window keeps {10, 10, 180, 180} for both.
void GuiPage::LayoutContent() {
    const GuiEdges m = content->Margin();
    const Rect local{m.Left, m.Top, bounds.width - m.Horizontal(), bounds.height - m.Vertical()};
    content->SetLayoutRect(local);
    Rect placed = local;
    if (!UsesLocalCoordinates()) {
        placed.x += bounds.x;
        placed.y += bounds.y;
    }
    content->SetBoundsIfChanged(placed);
    content->UpdateLayout();
}

void GuiPage::HandleEvent(GuiEvent* event) {
    if (!event || event->type == GuiEventType::Repaint) {
        return;
    }
    // Kept from before the routing, since using the event changes its type.
    const GuiEventType type = event->type;
    // A window's content lies in the window's own coordinates, and so must the pointer while it is routed there.
    const Vector2 shift = UsesLocalCoordinates() ? bounds.Position() : Vector2();
    event->mousePosition -= shift;
    RouteEvent(event, type);
    // The engine's event is shared with whatever is drawn next, so the shift is undone. In a
    // window at (100, 50), a pointer at (130, 90) reads as (30, 40) only while it is routed.
    event->mousePosition += shift;
}

// The capturing control comes first, then the focused one, then the whole content, until one of
// them uses the event. A focused control that also holds the capture is not offered it twice.
void GuiPage::RouteEvent(GuiEvent* event, GuiEventType type) {
    if (event->type != GuiEventType::Used && captured) {
        captured->HandleEvent(event);
    }
    if (event->type != GuiEventType::Used && focused && &focused->AsControl() != captured) {
        focused->AsControl().HandleEvent(event);
    }
    if (event->type != GuiEventType::Used) {
        content->HandleEvent(event);
    }
    // Tests the type from before the routing, so the page's key handlers hear a key even when a
    // control has used it, but not one that arrived already used.
    if (type != GuiEventType::Used && event->IsKey() && event->keyCode != KeyCode::None &&
        (type == GuiEventType::KeyDown || type == GuiEventType::KeyUp)) {
        GuiKeyEventArgs args(event->keyCode, static_cast<char16_t>(event->character));
        type == GuiEventType::KeyDown ? OnKeyDown(args) : OnKeyUp(args);
        if (args.Handled) {
            event->Use();
        }
    }
}

// Layout comes first so that events are matched against this pass's positions, and events come
// before drawing so that their effects show at once.
void GuiPage::Draw() {
    LayoutContent();
    HandleEvent(GuiEvent::current());
    DrawContent();
    // The requests stand until Update clears them, so each further draw before it drops the
    // engine's focus again. A drop also clears the page's own focus; a reset leaves it.
    if (dropRequest || resetRequest) {
        Gui::FocusControl("");
        if (dropRequest) {
            SetFocusedControl(nullptr);
        }
        syncArmed = true;
    }
    engineFocusName = Gui::GetNameOfFocusedControl();
}

void GuiPage::DrawContent() {
    content->Draw();
}

void GuiPage::Update() {
    if (!syncArmed) {
        return;
    }
    // Cleared before the focus is set below, because SetFocusedControl may raise a new reset
    // request that must survive.
    syncArmed = false;
    dropRequest = false;
    resetRequest = false;
    // The page follows the engine to the control it names, or loses its focus if that control is
    // not here or cannot take it. An empty name changes nothing, which lets a list box stay
    // focused without the engine's focus.
    if (!engineFocusName.empty() && (!focused || focused->AsControl().Name() != engineFocusName)) {
        GuiControl* found = content->FindByName(engineFocusName);
        IGuiFocusable* focusable = found && found->CanFocus() ? dynamic_cast<IGuiFocusable*>(found) : nullptr;
        SetFocusedControl(focusable);
    }
}

// The focused control is asked first, then the content, and only a command neither takes moves the
// focus. A list can thus use Down for its selection before Down means the next control.
bool GuiPage::HandleCommand(const GuiInputCommand& command, bool moveFocus) {
    if (focused && focused->AsControl().HandleCommand(command)) {
        return true;
    }
    const bool used = content->HandleCommand(command);
    if (!moveFocus || used) {
        return used;
    }
    switch (command.code) {
    case GuiCommand::Down:
    case GuiCommand::Right:
    case GuiCommand::Next: FocusNext(); return true;
    case GuiCommand::Up:
    case GuiCommand::Left: FocusPrevious(); return true;
    default: return false;
    }
}

// The navigator calls this once an update until it answers true, so the focus and the result are
// reset at every step. The drop request clears the focus again at the next draw, so a control
// focused in OnShowing does not keep it.
bool GuiPage::Show() {
    SetFocusedControl(nullptr);
    dropRequest = true;
    syncArmed = false;
    Result = 0;
    return OnShowing();
}

// Result is left alone, unlike in the other steps: the navigator repeats Hide while it is not 0,
// and OverlayClosed handlers can still read the answer.
bool GuiPage::Hide(bool& cancel) {
    SetFocusedControl(nullptr);
    dropRequest = true;
    syncArmed = false;
    return OnHiding(cancel);
}

bool GuiPage::Cover() {
    SetFocusedControl(nullptr);
    dropRequest = true;
    syncArmed = false;
    Result = 0;
    return OnCovering();
}

bool GuiPage::Uncover() {
    SetFocusedControl(nullptr);
    dropRequest = true;
    syncArmed = false;
    Result = 0;
    return OnUncovering();
}

// The return value says that the hide has finished, cancel that it is called off. Leaving cancel
// untouched lets the navigator remove the page.
bool GuiPage::OnHiding(bool&) {
    ClearFocus();
    return true;
}

// ---- window ----

GuiWindow::GuiWindow(std::string windowName) : GuiPage(std::move(windowName)), windowId(nextWindowId++) {
    Title = GuiContent(std::string(kTitlePrefix) + std::to_string(windowId));
    // Keeps the content below the title strip, as it is laid out from the window's top left
    // corner.
    Content().SetMargin({0, kTitleHeight, 0, 0});
}

void GuiWindow::DrawContent() {
    const Rect r =
        Gui::Window(windowId, GetBoundsRect(), [this](int id) { DrawWindowContents(id); }, Title, WindowStyle);
    // The engine returns the rect after any dragging; storing it makes the next pass draw the
    // window there.
    SetBoundsRect(r);
}

void GuiWindow::DrawWindowContents(int) {
    Content().Draw();
    // Comes after the content, so that the controls get a press before the drag area can take it.
    if (Draggable) {
        Gui::DragWindow(DragWholeWindow ? Rect{0, 0, 10000, 10000} : DragRect);
    }
}

// ---- navigator ----

GuiPageNavigator::GuiPageNavigator(std::vector<std::shared_ptr<GuiPage>> given) : pages(std::move(given)) {
    if (pages.empty()) {
        throw std::invalid_argument("a page navigator needs pages");
    }
    for (const std::shared_ptr<GuiPage>& page : pages) {
        if (!page) {
            throw std::invalid_argument("a page navigator takes no empty page");
        }
        // This also refuses a page listed twice, since its first entry has already set the
        // navigator.
        if (page->Navigator()) {
            throw std::invalid_argument("the page " + page->Name() + " belongs to another navigator");
        }
        page->SetNavigator(this);
    }
}

GuiPage* GuiPageNavigator::FindPage(std::string_view wanted) const {
    for (const std::shared_ptr<GuiPage>& page : pages) {
        if (page->Name() == wanted) {
            return page.get();
        }
    }
    return nullptr;
}

// Looks the page up by name, then compares addresses, so another page of the same name does not
// count as this one being open.
bool GuiPageNavigator::IsOpen(const GuiPage& page) const {
    const auto find = [&](const std::vector<GuiPage*>& stack) -> GuiPage* {
        for (GuiPage* p : stack) {
            if (p->Name() == page.Name()) {
                return p;
            }
        }
        return nullptr;
    };
    return find(main) == &page || find(overlays) == &page;
}

void GuiPageNavigator::PushMain(std::string_view wanted) {
    if (wanted.empty()) {
        throw std::invalid_argument("which page?");
    }
    if (!overlays.empty()) {
        throw std::logic_error("the main pages change only while no overlay is open");
    }
    GuiPage* page = FindPage(wanted);
    if (!page) {
        throw std::invalid_argument("there is no page " + std::string(wanted));
    }
    if (page != TopMain()) {
        if (IsOpen(*page)) {
            throw std::invalid_argument("the page " + page->Name() + " is open already");
        }
        // There is one slot: a second push before an update takes the first replaces it.
        pendingMain = page;
    } else if (popRequested && clearRequested) {
        pendingMain = page;
    }
}

void GuiPageNavigator::PushOverlay(std::string_view wanted) {
    if (wanted.empty()) {
        throw std::invalid_argument("which page?");
    }
    GuiPage* page = FindPage(wanted);
    if (!page) {
        throw std::invalid_argument("there is no page " + std::string(wanted));
    }
    if (page != TopOverlay()) {
        if (IsOpen(*page)) {
            throw std::invalid_argument("the page " + page->Name() + " is open already");
        }
        pendingOverlay = page;
    } else if (popRequested && clearRequested) {
        pendingOverlay = page;
    }
}

void GuiPageNavigator::PopMain() {
    if (!overlays.empty()) {
        throw std::logic_error("the main pages change only while no overlay is open");
    }
    if (main.empty()) {
        return;
    }
    // The last main page is not popped when an overlay is named for this case: with only page A
    // open, the overlay appears over A and A stays.
    if (main.size() == 1 && !LastPageOverlayName.empty()) {
        PushOverlay(LastPageOverlayName);
        return;
    }
    popRequested = true;
}

void GuiPageNavigator::Update() {
    // No request is taken while a page is still in transition. One that finishes in this call lets
    // the next request start in the same update.
    if (!StepTransition()) {
        TakeNextRequest();
    }
    if (GuiPage* top = TopMain()) {
        top->Update();
    }
    // Walks a copy, so the loop stays valid if a page's update changes the stack.
    for (GuiPage* overlay : std::vector(overlays)) {
        overlay->Update();
    }
    CloseAnsweredOverlay();
}

bool GuiPageNavigator::StepTransition() {
    if (showing) {
        if (!showing->Show()) {
            return true;
        }
        showing = nullptr;
    } else if (uncovering) {
        if (!uncovering->Uncover()) {
            return true;
        }
        uncovering = nullptr;
    }
    return false;
}

// Takes one request per update. A clear leaves waiting pushes alone, so a clear followed by a push
// empties the stacks in one update and shows the new page in a later one.
void GuiPageNavigator::TakeNextRequest() {
    if (clearRequested) {
        // The pages are dropped without being hidden, and OnEmptied is not called.
        main.clear();
        overlays.clear();
        clearRequested = false;
    } else if (popRequested) {
        HideTopMain();
    } else if (pendingMain) {
        // While the page below is still covering itself the request stays pending, and Cover is
        // called again next update.
        if (main.empty() || main.back()->Cover()) {
            main.push_back(pendingMain);
            showing = pendingMain;
            if (showing->Show()) {
                showing = nullptr;
            }
            pendingMain = nullptr;
        }
    } else if (pendingOverlay) {
        // The page below is not covered or otherwise told when an overlay opens.
        overlays.push_back(pendingOverlay);
        showing = pendingOverlay;
        if (showing->Show()) {
            showing = nullptr;
        }
        pendingOverlay = nullptr;
    }
}

void GuiPageNavigator::HideTopMain() {
    if (main.empty()) {
        popRequested = false; // a clear took the pages away: the pop has nothing left to do
        return;
    }
    bool cancel = false;
    // The pop request stays set, so the next update calls Hide again.
    if (!main.back()->Hide(cancel)) {
        return;
    }
    if (!cancel) {
        main.pop_back();
        if (main.empty()) {
            OnEmptied();
        } else {
            uncovering = main.back();
            if (uncovering->Uncover()) {
                uncovering = nullptr;
            }
        }
    }
    popRequested = false;
}

// A Result other than 0 is the overlay's answer. An unfinished or cancelled hide leaves it set, so
// the next update asks again unless the page puts it back to 0.
void GuiPageNavigator::CloseAnsweredOverlay() {
    GuiPage* top = TopOverlay();
    if (!top || top->Result == 0) {
        return;
    }
    bool cancel = false;
    if (top->Hide(cancel) && !cancel) {
        overlays.pop_back();
        if (GuiPage* below = TopOverlay()) {
            below->OnOverlayClosed(*top);
        } else if (GuiPage* mainTop = TopMain()) {
            mainTop->OnOverlayClosed(*top);
        }
    }
}

// Without a focused control, keys are not routed to one in a page that lies beneath another. The
// focus is put back afterwards, ready for when the page is on top again.
void GuiPageNavigator::DrawWithoutFocus(GuiPage& page) {
    IGuiFocusable* kept = page.FocusedControl();
    page.SetFocusedControl(nullptr);
    page.Draw();
    page.SetFocusedControl(kept);
}

void GuiPageNavigator::Draw() {
    // Used before any page draws, so neither the controls nor the pages' key handlers get the Tab.
    if (GuiEvent* event = GuiEvent::current();
        event && SwallowTabKey && (event->keyCode == KeyCode::Tab || event->character == U'\t')) {
        event->Use();
    }
    if (GuiPage* top = TopMain()) {
        overlays.empty() ? top->Draw() : DrawWithoutFocus(*top);
    }
    // Drawn from the bottom up, so that later overlays cover earlier ones; only the topmost keeps
    // its focus.
    for (std::size_t i = 0; i < overlays.size(); ++i) {
        i + 1 < overlays.size() ? DrawWithoutFocus(*overlays[i]) : overlays[i]->Draw();
    }
}

bool GuiPageNavigator::HandleCommand(const GuiInputCommand& command, bool moveFocus) {
    // An open overlay gets the command alone: what it refuses is not passed on to the pages below.
    if (GuiPage* overlay = TopOverlay()) {
        return overlay->HandleCommand(command, moveFocus);
    }
    if (GuiPage* top = TopMain()) {
        return top->HandleCommand(command, moveFocus);
    }
    return false;
}

} // namespace sitework
