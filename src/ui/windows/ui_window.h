/// The base of every window of a menu panel: its id within the panel, the window that back leads to, its open flag
/// and the hooks that every window fills: set-up once, fill, clear, open, close and reload.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <string>

namespace sitework {

class MenuPanel;

class UIWindow : public ManagedBehaviour {
public:
    /// Open, and its panel is shown: a window of a hidden panel is never open.
    bool IsOpen() const;
    bool GetOpenFlag() const { return isOpen; }
    Ref<UIWindow> GetBackWindow() const { return backWindow; }
    void SetBackWindow(Ref<UIWindow> window);
    bool HasBackWindow() const { return hasBackWindow || BackLeadsToOpener(); }
    Ref<MenuPanel> Owner() const { return owner; }

    /// Once, by the panel that collects it: the window starts closed and inactive, then sets itself up.
    void Register(Ref<MenuPanel> panel);
    /// Opening an open window or closing a closed one calls no hook.
    void SetOpen(bool open);
    /// The commands of `SendToOwner`: the panel closes, and shows the HUD again or leaves it hidden.
    static constexpr std::int32_t kCloseToHud = 1;
    static constexpr std::int32_t kCloseHidingHud = 0;

    /// Hands a command to the panel, as a window's buttons that act on the panel do.
    void SendToOwner(std::int32_t command);

    /// By its panel as it shows the window: the window of the panel that was shown before, none when the panel opened
    /// on it.
    void SetOpenedFrom(Ref<UIWindow> window) { openedFrom = window; }

    /// Instantly clears and fills; otherwise clears now and fills a frame later.
    virtual void Reload(bool instant);
    /// Shows the back window in the panel; false when there is none. A window may ask first.
    virtual bool OpenBackWindow();

    /// Never 0 for a real window.
    std::int32_t windowId = 0;
    /// The picture that the header of its panel shows while it is open; empty shows the panel's own.
    std::string headerIcon;
    /// A window reached from more than one place goes back where it was opened from; back leads to `backWindow` only
    /// when it was the first window its panel showed.
    bool backToOpener = false;

    static void DescribeFields(FieldTable<UIWindow>& fields);

protected:
    virtual void Initialize() = 0;
    virtual void Populate() = 0;
    virtual void OnOpened() { ReloadNow(); }
    virtual void OnClosed() { ClearContent(); }
    virtual void ReloadNow();
    virtual Routine ReloadRoutine();
    virtual void ClearContent() {}

private:
    bool BackLeadsToOpener() const { return backToOpener && openedFrom; }

    Ref<MenuPanel> owner;
    Ref<UIWindow> backWindow;
    Ref<UIWindow> openedFrom;
    bool hasBackWindow = false;
    bool isOpen = false;
    /// The reload that waits for its frame to fill the window, if any.
    Coroutine pendingReload;
};

} // namespace sitework
