/*
 * Takes a menu window through its life: Register stores the panel and runs Initialize once, Open
 * activates the object before OnOpened fills it, and Close runs OnClosed before switching it off.
 */
#include "screens/menu_window.h"

#include "engine_api/resources/field_table.h"
#include "screens/main_menu_panel.h"

namespace sitework {

void MenuWindow::Register(Ref<MainMenuPanel> panel) {
    owner = std::move(panel);
    if (!initialized) {
        initialized = true;
        Initialize();
    }
}

void MenuWindow::Open() {
    GetGameObject().SetActive(true);
    open = true;
    OnOpened();
}

void MenuWindow::Close() {
    // Repeated calls end here, so OnClosed runs once per opening.
    if (!open) {
        return;
    }
    open = false;
    OnClosed();
    GetGameObject().SetActive(false);
}

void MenuWindow::ReloadNow() {
    ClearContent();
    Populate();
}

void MenuWindow::Reload(bool instant) {
    // A hidden window reloads immediately; only a visible one waits a frame.
    if (instant || !GetGameObject().IsActiveInHierarchy()) {
        ReloadNow();
        return;
    }
    StartCoroutine(ReloadNextFrame());
}

Routine MenuWindow::ReloadNextFrame() {
    co_await NextFrame();
    ReloadNow();
}

bool MenuWindow::OpenBackWindow() {
    if (!owner) {
        return false;
    }
    owner->ShowPage(backWindow);
    return true;
}

void MenuWindow::DescribeFields(FieldTable<MenuWindow>& fields) {
    fields.Inherit<Behaviour>();
    fields.Add("windowId", &MenuWindow::windowId);
    fields.Add("backWindow", &MenuWindow::backWindow);
}

} // namespace sitework
