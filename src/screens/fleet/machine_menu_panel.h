/// The menu over the running game that holds the machine windows: the company's fleet, the machine dealer and
/// their filter pages, with tabs between the two lists and a back button from a filter page to its list. Machines that
/// it rents, buys or requests come to the place where it was opened: the yard of the site where the player stands, or
/// of the site that the career menu it was opened from stands for.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/objects/delegate.h"
#include "screens/fleet/i_machine_menu_host.h"
#include "ui/windows/menu_panel.h"

#include <cstdint>
#include <string>

namespace sitework {

class AnimatedButton;
class Text;

class MachineMenuPanel : public MenuPanel, public IMachineMenuHost {
public:
    /// What the HUD's buttons open it with: the HUD hides, the game pauses and the camera stays still.
    static constexpr std::int32_t kOpenFlags = kPanelHideHud | kPanelPauseGame | kPanelTakeCamera;

    MachineMenuPanel();

    /// The company's yard unless the content names another place.
    std::string defaultPlace;
    Ref<AnimatedButton> fleetTab;
    Ref<AnimatedButton> dealerTab;
    /// Shown while the page has a window to go back to (a filter page's list); the title stands beside it.
    Ref<AnimatedButton> backButton;
    /// The shown window's title.
    Ref<Text> title;
    /// The tab of the list in front, and the other.
    Color frontTabColour = Color::White();
    Color backTabColour = Color::Gray();

    static void DescribeFields(FieldTable<MachineMenuPanel>& fields);

    /// The panel of the loaded game, if there is one.
    static Ref<MachineMenuPanel> Instance();
    /// Opens the panel of the loaded game on the page; false without one. Machines come to `place`, or, when it is
    /// empty, to the yard of the site where the player's machine stands. `back` is the menu that handed over to this
    /// one, if any: the close button and the back key then lead there, as the player opened it, and not to the game.
    static bool OpenPage(std::int32_t pageId, std::string place = {}, Action back = {});
    /// The yard of a site (an expansion stage); 0 is the site where the player's machine stands. Empty without the
    /// game's places.
    static std::string PlaceAtSite(std::int32_t siteId);

    bool ShowPage(std::int32_t pageId) override;
    /// Forgets the menu it was opened from: a close other than the player's own goes on into the game.
    void Close(bool showHud) override;
    /// The filter pages go back to their list; the lists to the menu it was opened from, else into the game.
    void Back() override;

    std::string GetCurrentPlace() override { return currentPlace.empty() ? defaultPlace : currentPlace; }
    void RequestLoadingTransition() override { loadingOnClose = true; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnInitialized() override;
    void OnOpened(std::int32_t argument) override;
    void OnCloseClicked() override;

private:
    void RefreshTabs(std::int32_t pageId);
    void RefreshBackButton();
    /// Closes, and opens the menu it was opened from.
    void CloseToOpener();

    std::string currentPlace;
    Action backToOpener;
    bool loadingOnClose = false;
    /// The title's left edge without the back button, as the prefab places it.
    float titleLeft = 0;
};

} // namespace sitework
