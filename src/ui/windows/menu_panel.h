/// The base of every full-screen menu: it owns the windows among its children, shows one at a time by id, and on
/// opening may pause the game, hide the HUD and take the camera from the player, giving back exactly what it took
/// when it closes. While open it is the interface's active menu panel, which the back key asks.
#pragma once

#include "data/config/game_flags.h"
#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sitework {

class AnimatedButton;
class CanvasGroup;
class RectTransform;
class UIStateAnimator;
class UIWindow;

/// What `MenuPanel::Open` takes over; any combination.
enum MenuPanelOpenFlags : std::int32_t {
    kPanelHideHud = 1,
    kPanelPauseGame = 2,
    kPanelTakeCamera = 4,
};

class MenuPanel : public ManagedBehaviour {
public:
    void Init() override;

    void Open(std::int32_t flags, std::int32_t argument = 0);
    /// Derived panels run this base first.
    virtual void Close(bool showHud);
    /// The back key on the active panel: the shown window goes back where it can, else the panel closes.
    virtual void Back();
    /// The page that is shown already is refreshed rather than shown again; an unknown id is refused.
    virtual bool ShowPage(std::int32_t pageId);
    /// The shown page, else the default one, opened with `argument`.
    void ShowPageOrDefault(std::int32_t argument);
    /// Explains the shown page in an information dialog.
    void ShowHelp();
    void SetInteractive(bool on, bool instant);

    /// A command that a window sends to its panel; by default any command closes the panel, showing the HUD
    /// again unless it is 0.
    virtual void OnWindowCommand(std::int32_t command) { Close(command != 0); }

    Ref<UIWindow> GetPage(std::int32_t pageId) const;
    bool IsOpen() const { return isOpen; }
    /// The page shown last, also after it was hidden.
    Ref<UIWindow> GetCurrentPage() const { return currentPage; }
    bool HasCurrentPage() const { return hasCurrentPage; }

    Ref<UIWindow> defaultPage;
    Ref<UIStateAnimator> panelAnimator;
    Ref<CanvasGroup> panelGroup;
    Ref<AnimatedButton> closeButton;
    /// Where the toasts stand while the panel is open, clear of its windows' titles; none leaves them under the HUD's
    /// buttons.
    Ref<RectTransform> toastSpot;
    /// The help texts are named after the page with this after it.
    std::string helpSuffix = "Help";

    static void DescribeFields(FieldTable<MenuPanel>& fields);

protected:
    /// After the pages are found.
    virtual void OnInitialized() {}
    /// The close button: by default the panel closes and the HUD shows again.
    virtual void OnCloseClicked() { Close(true); }
    virtual void OnOpened(std::int32_t /*argument*/) {}
    virtual void OnPageOpened(std::int32_t /*argument*/, std::int32_t pageId) { ShowPage(pageId); }
    /// The name of a page's help text without the suffix.
    virtual std::string PageName(std::int32_t pageId) const { return "Window" + std::to_string(pageId); }

private:
    void SetPanelOpen(bool open);

    std::vector<std::pair<std::int32_t, Ref<UIWindow>>> pages;
    Ref<UIWindow> currentPage;
    bool hasCurrentPage = false;
    bool pausedByOpen = false;
    /// Held while a menu that hides the HUD is open.
    PlayCover playCover;
    bool cameraControlChanged = false;
    bool isOpen = false;
    bool animated = false;
};

} // namespace sitework
