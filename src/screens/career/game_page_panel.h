/// The career menu over the running game: a full-screen panel that shows one of its windows at a time (the missions,
/// the fleet, the dealer and the rest), with a header that names the window and leads back, home or out. The
/// interface manager opens it on a window, or hands it a mission to brief.
#pragma once

#include "ui/windows/menu_panel.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace sitework {

class Image;
class MissionBriefingWindow;
class MissionData;
class MissionOffersWindow;
class Text;

class ScreenBehaviourBase;

class GamePagePanel : public MenuPanel {
public:
    /// The site that a window acts for when the panel was opened without one.
    static constexpr std::int32_t kDefaultSiteId = 1;

    /// The picture behind the windows, loaded while the panel is open; none when `backgroundPath` is empty.
    Ref<Image> background;
    std::string backgroundPath;
    Ref<AnimatedButton> backButton;
    Ref<AnimatedButton> homeButton;
    Ref<Text> titleText;
    /// The header's picture: the open window's own icon, or `logoPath` for a window without one.
    Ref<Image> logoImage;
    std::string logoPath;
    /// A second line of the header, such as the time until the offers change.
    Ref<Text> subtitleText;
    /// Told before every window is filled; optional.
    Ref<ScreenBehaviourBase> screenBehaviour;

    /// The panel of the game scene, while one is loaded.
    static Ref<GamePagePanel> Instance();

    /// Opens the panel on a window, or switches the open panel to it.
    void OpenOn(std::int32_t flags, std::int32_t windowId);
    void Close(bool showHud) override;
    /// Shows the window, names it in the header and shows back and home where they lead somewhere.
    bool ShowPage(std::int32_t pageId) override;
    /// The device's back key: the window goes back, or asks; when it cannot, the panel closes.
    void Back() override;
    bool CurrentWindowHandlesBack();
    void ShowHomeWindow();
    void SetTitleText(std::string_view text);
    void SetSubtitleText(std::string_view text);

    /// 0 takes the stage at the player's position.
    void SetSiteId(std::int32_t id);
    std::int32_t GetSiteId() const { return siteId; }

    /// Hands the mission to the briefing and filters the mission list to its category; shows no window.
    void OpenMissionDetails(const MissionData& mission);
    /// The next close runs behind the loading screen.
    void RequestLoadingTransition() { loadingOnClose = true; }

    static void DescribeFields(FieldTable<GamePagePanel>& fields);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnInitialized() override;
    void OnOpened(std::int32_t windowId) override;
    std::string PageName(std::int32_t pageId) const override;

private:
    void LoadBackground();
    void UnloadBackground();

    Ref<MissionOffersWindow> missionListWindow;
    bool missionListCached = false;
    Ref<MissionBriefingWindow> missionDetailWindow;
    bool missionDetailCached = false;
    std::int32_t siteId = kDefaultSiteId;
    bool loadingOnClose = false;
};

} // namespace sitework
