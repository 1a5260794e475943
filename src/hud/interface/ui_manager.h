/// The one manager of the interface, in the menu and in the game: it hosts the toolkit (its per-frame channel, the
/// icon table, the pause and the cover of a modal popup), answers the back key and keeps the developer overlay. In
/// the game it also gives the tutorials their hints: highlighted HUD controls with a notice, the pointer over the
/// world, the interface goals and the highlight of the context menu's actions.
#pragma once

#include "data/localization/text_id.h"
#include "engine_api/objects/delegate.h"
#include "foundation/core/manager.h"
#include "hud/interface/control_hints.h"
#include "hud/interface/icon_table.h"
#include "hud/interface/interface_map_mode.h"
#include "missions/runtime/mission_interface.h"
#include "ui/canvas/focus_frame.h"
#include "ui/canvas/interface_host.h"
#include "ui/icons/icon_id.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace sitework {

class AnimatedButton;
class BasePopupView;
class DeviceInfoReport;
class GameObject;
class MissionData;
class HintHighlighter;
class Location;
class PointerHint;
class Sprite;
class Text;
struct InGameChangedArgs;
struct InterfaceEventArgs;

class UIManager : public Manager<UIManager>, public IInterfaceHost, public IInterfaceHints {
public:
    UIManager();
    ~UIManager() override;

    /// Highlight styles: the button event that ends a hint, a tap or a long press.
    static constexpr std::int32_t kTapStyle = 1;
    static constexpr std::int32_t kLongPressStyle = 32;
    /// The open pick list of interface states 7 to 9.
    static constexpr std::int32_t kMachineList = 1;
    static constexpr std::int32_t kPlaceList = 2;
    static constexpr std::int32_t kCameraViewList = 3;

    /// Icons by id; an id with no picture gives none.
    IconTable iconSprites;
    /// The developer overlay's label; shown only in builds with the debug menu.
    Ref<Text> debugLabel;
    /// Shown until the main menu is up.
    Ref<GameObject> startCover;
    /// The main menu, laid out for tablets and desktops, and for phones, where it is drawn 1.2 times larger.
    Ref<GameObject> menuPanelPrefab;
    Ref<GameObject> menuPanelPrefabPhone;
    /// Where the menu panel goes.
    Ref<GameObject> menuParent;
    /// The menu panel made at set-up.
    Ref<GameObject> menuPanel;

    // What the toolkit asks of its host.
    Ref<IUpdateChannel> GetUpdateChannel() override { return this; }
    std::shared_ptr<Sprite> GetSprite(IconId id) override;
    bool IsDaytime() override;
    std::string GetCompanyLogoPath() override;
    bool SetGamePaused(bool paused) override;
    void CoverForModal(bool covered) override;
    /// Shows or hides the game's HUD, when a game is loaded.
    void SetHudVisible(bool visible) override;
    bool SetCameraControlEnabled(bool enabled) override {
        const bool changed = cameraControlEnabled != enabled;
        cameraControlEnabled = enabled;
        return changed;
    }

    /// The pointer over the world, made from `pointerPrefab` when the first game loads.
    Ref<GameObject> pointerPrefab;
    Ref<PointerHint> pointer;
    /// The HUD's highlighter, found beside the HUD when a game loads.
    Ref<HintHighlighter> hintHighlighter;

    // The tutorials' hints.
    bool ShowControlHint(std::int32_t controlFlag, std::int32_t showNotice) override {
        return ControlHints::ShowControlHint(controlFlag, showNotice);
    }
    void HideControlHint(std::int32_t controlFlag, std::int32_t closeNotice) override {
        ControlHints::HideControlHint(controlFlag, closeNotice);
    }
    void ShowPointer(bool autoHide, std::int32_t style, const Vector3& position) override;
    void HidePointer() override;
    bool CheckInterfaceState(std::int32_t state, bool checkOnly) override;
    void ReleaseInterfaceState(std::int32_t state, bool skip) override;
    void HighlightActionButtons(std::int32_t mask, bool openPanel) override;
    void ClearActionButtons(std::int32_t mask, bool closePanel) override;
    /// Opens the career menu on the briefing of that mission, or switches the open menu to it.
    void OpenPageFor(const MissionData& mission) override;
    /// Lifts the button with a highlight of that style and shows the text in the notice view.
    void ShowHint(AnimatedButton& button, std::int32_t style, const std::string& text);
    void HideHint(AnimatedButton& button);
    // The navigation target, held by the HUD's minimap; nothing happens while no game is loaded.

    /// With `announce`, setting the current target again clears it, and a toast tells either.
    static void SetNavigationTarget(Ref<Location> location, bool announce);
    static void ClearNavigationTarget(bool announce);
    static void ClearNavigationTargetIf(Ref<Location> location, bool announce);
    static void SetTargetPosition(float x, float y, float z);

    /// Open flags that hide the HUD, pause the game and take the camera.
    static constexpr std::int32_t kPageFlagsAll = 7;

    /// Opens the career menu on a window, for a site (0: the one at the player's position); an open menu switches.
    static void OpenPage(std::int32_t flags, std::int32_t page, std::int32_t siteId);

    // The map mode: the paused town seen from above, with the map panel over it.

    static void EnterMapMode(bool hideHud, bool sound) { InterfaceMapMode::EnterMapMode(hideHud, sound); }
    static void LeaveMenuMode(bool viaLoadingScreen, bool showHud, bool sound) {
        InterfaceMapMode::LeaveMenuMode(viaLoadingScreen, showHud, sound);
    }
    static void SetMapMode(bool on, bool hud, bool sound, bool viaLoadingScreen) {
        InterfaceMapMode::SetMapMode(on, hud, sound, viaLoadingScreen);
    }
    static std::int32_t LocationPageFor(std::int32_t kind) { return InterfaceMapMode::LocationPageFor(kind); }
    static void OpenLocationPage(const Location& location) { InterfaceMapMode::OpenLocationPage(location); }
    static bool HasLocationPage(std::int32_t kind) { return InterfaceMapMode::HasLocationPage(kind); }

    /// The icon of a cargo type in the icon table; one shared icon for a type that has none of its own.
    static IconId GetCargoIconId(std::string_view cargoName);

    /// Acts on the back key once, as in a frame in which it was let go.
    void HandleBackKey();
    /// Acts on the Return key once: the open modal popup answers as its highlighted button would.
    void HandleSubmitKey();
    /// Something stands over the play (a menu, a popup, a pick list, the map, a thing's menu), or no game runs: the
    /// menus' arrows and stick may find a control by themselves.
    static bool IsPlayCovered();
    void ToggleHudFocus();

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
    void OnInGameChanged(const InGameChangedArgs& args);
    /// The button of an interface state's hint; none when the interface lacks it, which is an error for a show.
    Ref<AnimatedButton> StateHintButton(std::int32_t state, bool forShow);
    void ShowStateHint(std::int32_t state);
    void HideStateHint(std::int32_t state);
    /// The handlers that wait for the HUD to show; each removes itself at once.
    template <std::int32_t State>
    void OnHudShownForHint(const InterfaceEventArgs& args);
    void OnHudShownForActionPanel(const InterfaceEventArgs& args);
    /// The handler that shows an interface state's hint once the HUD shows; none for a state whose hint never waits.
    Delegate<void(const InterfaceEventArgs&)> HudShownHandler(std::int32_t state);
    void DeferStateHint(std::int32_t state);
    void CancelDeferredHint(std::int32_t state);
    /// A place's menu opens its page here; what has no page here goes to whoever opened pages before.
    void OpenPlacePage(const Location& location);
    bool HasPlacePage(const Location& location);

    std::unique_ptr<DeviceInfoReport> deviceReport;
    bool hudVisible = true;
    /// Modal covers now in place.
    int coverDepth = 0;
    /// The first modal of a stack hid the HUD, so the last one to close shows it again.
    bool hudCovered = false;
    /// The first modal of a stack faded the showroom's controls, so the last one to close brings them back.
    bool showroomCovered = false;
    bool cameraControlEnabled = true;
    /// The modal popup that was open as Return went down; only that one answers when it comes up.
    Ref<BasePopupView> submitPressedOver;
    FocusFrame focusFrame;
    Delegate<void(const Location&)> previousPageOpener;
    Delegate<bool(const Location&)> previousPageCheck;
};

} // namespace sitework
