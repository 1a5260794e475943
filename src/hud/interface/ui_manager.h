/// The one manager of the interface, in the menu and in the game: it hosts the toolkit (its per-frame channel, the
/// icon table, the pause and the cover of a modal popup), answers the back key and keeps the developer overlay.
#pragma once

#include "devtools/diagnostics/device_info_report.h"
#include "foundation/core/manager.h"
#include "hud/interface/icon_table.h"
#include "ui/canvas/interface_host.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace sitework {

class GameObject;
class MissionData;
class Sprite;
class Text;

class UIManager : public Manager<UIManager>, public IInterfaceHost {
public:
    /// Icons by id; an id with no picture gives none.
    IconTable iconSprites;
    /// The developer overlay's label; shown only in builds with the debug menu.
    Ref<Text> debugLabel;
    /// Shown until the main menu is up.
    Ref<GameObject> startCover;
    /// Hidden while a modal popup covers the menu; the menu panel made at set-up when unset.
    Ref<GameObject> coveredRoot;
    /// The main menu, laid out for tablets and desktops, and for phones, where it is drawn 1.2 times larger.
    Ref<GameObject> menuPanelPrefab;
    Ref<GameObject> menuPanelPrefabPhone;
    /// Where the menu panel goes.
    Ref<GameObject> menuParent;
    /// The menu panel made at set-up.
    Ref<GameObject> menuPanel;

    // What the toolkit asks of its host.
    Ref<IUpdateChannel> GetUpdateChannel() override { return this; }
    std::shared_ptr<Sprite> GetSprite(int id) override;
    bool SetGamePaused(bool paused) override;
    void CoverForModal(bool covered) override;
    /// Shows or hides the game's HUD, when a game is loaded.
    void SetHudVisible(bool visible) override;
    bool SetCameraControlEnabled(bool enabled) override {
        const bool changed = cameraControlEnabled != enabled;
        cameraControlEnabled = enabled;
        return changed;
    }

    /// Open flags that hide the HUD, pause the game and take the camera.
    static constexpr std::int32_t kPageFlagsAll = 7;

    /// Opens the career menu on a window, for a site (0: the one at the player's position); an open menu switches.
    static void OpenPage(std::int32_t flags, std::int32_t page, std::int32_t siteId);

    /// The icon of a cargo type in the icon table; one shared icon for a type that has none of its own.
    static int GetCargoIconId(std::string_view cargoName);

    /// Opens the career menu on the briefing of that mission.
    static void OpenPageFor(const MissionData& mission);

    /// Acts on the back key once, as in a frame in which it was let go.
    void HandleBackKey();

    const Ref<GameObject>& GetStartCover() const { return startCover; }
    DeviceInfoReport& GetDeviceReport() { return *deviceReport; }
    static void SetDebugPanelVisible(bool visible);

    static void DescribeFields(FieldTable<UIManager>& fields);

protected:
    void Awake() override;
    void OnDestroy() override;
    Routine OnInitialize() override;

private:
    void Tick();

    std::unique_ptr<DeviceInfoReport> deviceReport;
    bool hudVisible = true;
    bool cameraControlEnabled = true;
};

} // namespace sitework
