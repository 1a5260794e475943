// The base of every window of a menu panel: its id within the panel, the window that back leads to, its open flag and
// the hooks that every window fills: set-up once, fill, clear, open, close and reload.
#include "ui/windows/ui_window.h"

#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "ui/windows/menu_panel.h"

namespace sitework {

bool UIWindow::IsOpen() const {
    return isOpen && owner && owner->IsOpen();
}

void UIWindow::SetBackWindow(Ref<UIWindow> window) {
    backWindow = window;
    hasBackWindow = static_cast<bool>(window);
}

void UIWindow::Register(Ref<MenuPanel> panel) {
    if (windowId == 0) {
        Log::Warning(*this, "the window {} has no id", Describe());
    }
    owner = panel;
    hasBackWindow = static_cast<bool>(backWindow);
    if (GetGameObject().IsActiveSelf()) {
        GetGameObject().SetActive(false);
    }
    Initialize();
}

void UIWindow::SetOpen(bool open) {
    if (isOpen == open) {
        return;
    }
    isOpen = open;
    if (open) {
        GetGameObject().SetActive(true);
        OnOpened();
    } else {
        OnClosed();
        GetGameObject().SetActive(false);
    }
}

void UIWindow::SendToOwner(std::int32_t command) {
    owner->OnWindowCommand(command);
}

void UIWindow::Reload(bool instant) {
    // A reload asked for while an earlier one waits for its frame takes its place: both would fill the window, each
    // with the whole of its content, as a filter typed faster than the frames come would.
    pendingReload.Stop();
    if (instant) {
        ReloadNow();
    } else {
        pendingReload = StartCoroutine(ReloadRoutine());
    }
}

void UIWindow::ReloadNow() {
    ClearContent();
    Populate();
}

Routine UIWindow::ReloadRoutine() {
    ClearContent();
    co_await NextFrame();
    Populate();
}

bool UIWindow::OpenBackWindow() {
    if (BackLeadsToOpener()) {
        return owner->ShowPage(openedFrom->windowId);
    }
    if (!hasBackWindow || !backWindow) {
        return false;
    }
    return owner->ShowPage(backWindow->windowId);
}

void UIWindow::DescribeFields(FieldTable<UIWindow>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("windowId", &UIWindow::windowId);
    fields.Add("headerIcon", &UIWindow::headerIcon);
    fields.Add("backWindow", &UIWindow::backWindow);
    fields.Add("backToOpener", &UIWindow::backToOpener);
}

} // namespace sitework
