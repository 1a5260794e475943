// The base of every full-screen menu: it owns the windows among its children, shows one at a time by id, and on opening
// may pause the game, hide the HUD and take the camera from the player, giving back exactly what it took when it
// closes.
#include "ui/windows/menu_panel.h"

#include "data/localization/localization_manager.h"
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "foundation/core/memory_util.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/canvas/interface_root.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/popup_manager.h"
#include "ui/windows/ui_window.h"

namespace sitework {

// Init collects the windows below the panel and makes itself their owner; Open and Close then
// frame a session in which ShowPage swaps one window for another. Open remembers in pausedByOpen
// and cameraControlChanged what its calls reported, and Close undoes just those, while the HUD
// follows the showHud argument instead. The shown page is held as currentPage together with
// hasCurrentPage, and the flag alone tells whether it is on screen. Derived panels hook in through
// the virtual methods.
void MenuPanel::Init() {
    ManagedBehaviour::Init();
    pages.clear();
    for (const Ref<UIWindow>& page : GetComponentsInChildren<UIWindow>(true)) {
        // Looks among the windows accepted so far, so the first one with an id keeps it.
        if (GetPage(page->windowId)) {
            Log::Warning(*page, "a second window with the id {} in {} is left out", page->windowId, Describe());
            continue;
        }
        // Register also runs the window's own set-up, at a time when GetPage finds only the
        // windows accepted before it.
        page->Register(this);
        pages.emplace_back(page->windowId, page);
    }
    if (panelAnimator && panelGroup) {
        panelAnimator->Initialize();
        animated = true;
    }
    if (closeButton) {
        closeButton->GetClickEvent().Add({this, [this] { OnCloseClicked(); }});
    }
    OnInitialized();
}

Ref<UIWindow> MenuPanel::GetPage(std::int32_t pageId) const {
    for (const auto& [id, page] : pages) {
        if (id == pageId) {
            return page;
        }
    }
    return {};
}

// The flags are bits: 3 is kPanelHideHud and kPanelPauseGame together, which leaves the camera
// with the player.
void MenuPanel::Open(std::int32_t flags, std::int32_t argument) {
    if ((flags & kPanelPauseGame) != 0) {
        // Close resumes the game only if this call reported true.
        pausedByOpen = InterfaceRoot::SetGamePaused(true);
    }
    if ((flags & kPanelHideHud) != 0) {
        InterfaceRoot::SetHudVisible(false);
        playCover.Hold(true);
    }
    if ((flags & kPanelTakeCamera) != 0) {
        cameraControlChanged = InterfaceRoot::SetCameraControlEnabled(false);
    }
    SetPanelOpen(true);
    OnOpened(argument);
}

void MenuPanel::Close(bool showHud) {
    if (hasCurrentPage) {
        currentPage->SetOpen(false);
        // Only the flag is cleared: GetCurrentPage still returns the page, while ShowPageOrDefault
        // begins at the default one next time.
        hasCurrentPage = false;
    }
    // A menu that hands over to another lets go of its cover; the next takes its own.
    playCover.Hold(false);
    if (showHud) {
        InterfaceRoot::SetHudVisible(true);
    }
    if (pausedByOpen) {
        InterfaceRoot::SetGamePaused(false);
        pausedByOpen = false;
    }
    MemoryUtil::CollectIfGrown();
    if (cameraControlChanged) {
        InterfaceRoot::SetCameraControlEnabled(true);
        cameraControlChanged = false;
    }
    SetPanelOpen(false);
}

void MenuPanel::Back() {
    // A failed ShowPage inside OpenBackWindow also comes back as false, so a back window that this
    // panel does not know closes the panel.
    if (!hasCurrentPage || !currentPage->OpenBackWindow()) {
        Close(true);
    }
}

void MenuPanel::SetPanelOpen(bool open) {
    if (open) {
        InterfaceRoot::SetActiveMenuPanel(this);
        PopupManager::CloseOpenDialog();
        SetInteractive(true, false);
    } else {
        // Instant, because the object is switched off just below and would leave an animation no
        // time to play.
        SetInteractive(false, true);
        PopupManager::HoldToastSpot(toastSpot, false);
        // Another menu may have made itself the active one already; its entry must not be wiped.
        if (InterfaceRoot::ActiveMenuPanel().Get() == this) {
            InterfaceRoot::SetActiveMenuPanel({});
        }
    }
    GetGameObject().SetActive(open);
    isOpen = open;
    if (open) {
        PopupManager::HoldToastSpot(toastSpot, true);
    }
}

bool MenuPanel::ShowPage(std::int32_t pageId) {
    if (hasCurrentPage && currentPage->windowId == pageId) {
        currentPage->Reload(true);
        return true;
    }
    // Looked up before anything is closed, so that an unknown id leaves the shown page in place.
    const Ref<UIWindow> page = GetPage(pageId);
    if (!page) {
        Log::Warning(*this, "{} has no window {}", Describe(), PageName(pageId));
        return false;
    }
    // Kept apart because currentPage is overwritten below; it stays empty when no page was
    // showing.
    Ref<UIWindow> shownBefore;
    if (hasCurrentPage) {
        currentPage->SetOpen(false);
        hasCurrentPage = false;
        shownBefore = currentPage;
    }
    currentPage = page;
    hasCurrentPage = true;
    // Set before SetOpen, which runs the page's OnOpened: by then the opener and the current page
    // are both in place.
    page->SetOpenedFrom(shownBefore);
    page->SetOpen(true);
    return true;
}

void MenuPanel::ShowPageOrDefault(std::int32_t argument) {
    const Ref<UIWindow> page = hasCurrentPage ? currentPage : defaultPage;
    if (!page) {
        Log::Error(*this, "{} has neither a shown nor a default window", Describe());
        return;
    }
    // With the default OnPageOpened, a page that is already shown ends in ShowPage's reload
    // branch.
    OnPageOpened(argument, page->windowId);
}

void MenuPanel::ShowHelp() {
    if (hasCurrentPage) {
        // With the default PageName and suffix, page 3 asks for the text named Window3Help.
        PopupManager::ShowInfo(LocalizationManager::GetTextByName(PageName(currentPage->windowId) + helpSuffix));
    }
}

void MenuPanel::SetInteractive(bool on, bool instant) {
    // Set only when Init found both an animator and a group; other panels are just switched on and
    // off by SetPanelOpen.
    if (!animated) {
        return;
    }
    if (on) {
        panelAnimator->SetState(UIState::Normal, instant);
        panelGroup->SetBlocksRaycasts(true);
        panelGroup->SetInteractable(true);
    } else {
        // Input is cut before the hiding starts, so a panel that fades out slowly takes no more
        // clicks.
        panelGroup->SetBlocksRaycasts(false);
        panelGroup->SetInteractable(false);
        panelAnimator->SetState(UIState::Hidden, instant);
    }
}

void MenuPanel::DescribeFields(FieldTable<MenuPanel>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("defaultPage", &MenuPanel::defaultPage);
    fields.Add("panelAnimator", &MenuPanel::panelAnimator);
    fields.Add("panelGroup", &MenuPanel::panelGroup);
    fields.Add("closeButton", &MenuPanel::closeButton);
    fields.Add("toastSpot", &MenuPanel::toastSpot);
    fields.Add("helpSuffix", &MenuPanel::helpSuffix);
}

SITEWORK_COMPONENT(MenuPanel);

} // namespace sitework
