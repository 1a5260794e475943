// The one manager of the interface, in the menu and in the game: it hosts the toolkit (its per-frame channel, the icon
// table, the pause and the cover of a modal popup), answers the back key and keeps the developer overlay.
#include "hud/interface/ui_manager.h"

#include "camera_input/camera/game_camera_controller.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/config/app_config.h"
#include "data/config/game_flags.h"
#include "engine_api/canvas/events/event_system.h"
#include "engine_api/canvas/sprite.h"
#include "engine_api/canvas/text.h"
#include "engine_api/canvas/widgets/dropdown.h"
#include "engine_api/canvas/widgets/selectable.h"
#include "engine_api/input/input.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/system/screen.h"
#include "engine_api/time/time.h"
#include "foundation/diagnostics/device_info_report.h"
#include "foundation/events/event_channel_registry.h"
#include "hud/core/hud_controller.h"
#include "locations/menu/location_panel.h"
#include "missions/runtime/mission_interface.h"
#include "screens/career/career_window_id.h"
#include "screens/career/game_page_panel.h"
#include "screens/showroom/showroom_screen.h"
#include "screens/slot_info_panel.h"
#include "ui/canvas/interface_root.h"
#include "ui/icons/icon_id.h"
#include "ui/popups/base_popup_view.h"
#include "ui/popups/popup_manager.h"
#include "ui/windows/menu_panel.h"
#include "world/environment/environment_controller.h"

#include <algorithm>
#include <array>
#include <utility>

namespace sitework {

UIManager::UIManager() = default;
UIManager::~UIManager() = default;

void UIManager::Awake() {
    Manager<UIManager>::Awake();
    deviceReport = std::make_unique<DeviceInfoReport>();
    InterfaceRoot::SetHost(Ref<IInterfaceHost>(this));
    EventChannelRegistry::InGameChanged.Add({this, &UIManager::OnInGameChanged});
    // The menus' arrows and stick are the machine's keys and stick while it is driven; they start finding a control
    // only where the play is covered: outside the game, under a menu, a popup, a pick list, the map or a thing's menu.
    EventSystem::SetNavigationGate(&UIManager::IsPlayCovered);
}

void UIManager::OnDestroy() {
    if (*LocationPanel::openLocationPage == Delegate<void(const Location&)>(this, &UIManager::OpenPlacePage)) {
        *LocationPanel::openLocationPage = previousPageOpener;
    }
    if (*LocationPanel::hasLocationPage == Delegate<bool(const Location&)>(this, &UIManager::HasPlacePage)) {
        *LocationPanel::hasLocationPage = previousPageCheck;
    }
    if (InterfaceRoot::Host().Get() == this) {
        InterfaceRoot::SetHost({});
    }
    if (MissionInterface::GetHints().Get() == this) {
        MissionInterface::SetHints({});
    }
    EventChannelRegistry::InGameChanged.Remove({this, &UIManager::OnInGameChanged});
    EventSystem::SetNavigationGate({});
}

Routine UIManager::OnInitialize() {
    AddUpdate({this, &UIManager::Tick});
    previousPageOpener = *LocationPanel::openLocationPage;
    *LocationPanel::openLocationPage = {this, &UIManager::OpenPlacePage};
    previousPageCheck = *LocationPanel::hasLocationPage;
    *LocationPanel::hasLocationPage = {this, &UIManager::HasPlacePage};
    // The screen's facts decide the layout; the menu start takes the same ones.
    AppConfig::ApplyScreen(Screen::Width(), Screen::Height(), Screen::Dpi());
    const Ref<GameObject> prefab =
        AppConfig::IsSmallScreen() && menuPanelPrefabPhone ? menuPanelPrefabPhone : menuPanelPrefab;
    if (prefab && menuParent) {
        menuPanel = Instantiate(prefab, Ref<Transform>(&menuParent->GetTransform()));
        menuPanel->SetName(prefab->Name());
        // Drawn under the start cover and the popups, which come later among the children.
        menuPanel->GetTransform().SetSiblingIndex(0);
    }
    const bool overlay = AppConfig::IsDebugMenuEnabled();
    if (debugLabel) {
        debugLabel->GetGameObject().SetActive(overlay);
    }
    if (overlay) {
        StartCoroutine(deviceReport->SampleFrameRate());
        StartCoroutine(deviceReport->SampleMemory());
    }
    co_return;
}

void UIManager::Tick() {
    // Tab, or a controller's Back, takes the arrows and the stick from the machine to the HUD's buttons (the pick
    // lists, the menu, the Work / Drive switch, Hook), and a second press, or the back key, gives them back.
    constexpr std::array kFocusKeys{KeyCode::Tab, KeyCode::PadBack};
    if (!Input::IsTextEntryActive() && !GameFlags::IsBusy() &&
        std::ranges::any_of(kFocusKeys, [](KeyCode key) { return Input::GetKeyDown(key); })) {
        ToggleHudFocus();
    }
    // A controller's B is its back key. Either pressed into a text field undid the edit there; it goes no further back.
    for (const KeyCode back : {KeyCode::Escape, KeyCode::PadB}) {
        if (Input::GetKeyUp(back) && !Input::WasPressedWhileTyping(back)) {
            HandleBackKey();
        }
    }
    // Return, or a controller's A, answers only a popup that was open as the key went down: one that a press of it
    // brought up, such as a page's question, waits for a press of its own. A control that the player went to with the
    // arrows or the stick takes the press itself.
    constexpr std::array kSubmitKeys{KeyCode::Return, KeyCode::KeypadEnter, KeyCode::PadA};
    if (std::ranges::any_of(kSubmitKeys, [](KeyCode key) { return Input::GetKeyDown(key); })) {
        submitPressedOver = EventSystem::SubmittedThisFrame() ? Ref<BasePopupView>() : InterfaceRoot::ActiveModal();
    }
    if (std::ranges::any_of(kSubmitKeys, [](KeyCode key) { return Input::GetKeyUp(key); })) {
        if (submitPressedOver && submitPressedOver == InterfaceRoot::ActiveModal()) {
            HandleSubmitKey();
        }
        submitPressedOver = {};
    }
    focusFrame.Follow();
    if (debugLabel && debugLabel->GetGameObject().IsActiveSelf()) {
        const std::string& text = deviceReport->BuildText();
        if (text != debugLabel->GetText()) {
            debugLabel->SetText(text);
        }
    }
}

bool UIManager::IsPlayCovered() {
    const Ref<HudController> hud = HudController::Instance();
    return !GameFlags::IsInGame() || GameFlags::IsWindowSlotAOpen() || GameFlags::IsWindowSlotBOpen() ||
           GameFlags::IsMapViewActive() || PopupManager::IsContextMenuShown() || (hud && hud->IsListOpen());
}

void UIManager::ToggleHudFocus() {
    if (EventSystem::IsNavigating()) {
        EventSystem::EndNavigation();
        return;
    }
    // Over the bare play the HUD's own buttons are near the top; elsewhere the arrows start from the middle.
    const Vector2 from = IsPlayCovered()
                             ? Selectable::ScreenMiddle()
                             : Vector2{static_cast<float>(Screen::Width()) / 2, static_cast<float>(Screen::Height())};
    if (const Ref<Selectable> control = Selectable::FindReachableNearest(from)) {
        EventSystem::NavigateTo(*control);
    }
}

void UIManager::HandleSubmitKey() {
    // A text field being typed into keeps its Return, which ends the edit. Over a camera's flight the popup answers
    // as a tap on its button would.
    if (GameFlags::IsBusy() || GameFlags::IsLeavingGame() || Input::IsTextEntryActive()) {
        return;
    }
    if (const Ref<BasePopupView> modal = InterfaceRoot::ActiveModal()) {
        modal->Confirm();
    }
}

void UIManager::HandleBackKey() {
    if (GameFlags::IsBusy() || GameFlags::IsLeavingGame() || GameFlags::IsCameraFocusActive()) {
        return;
    }
    if (const Ref<BasePopupView> modal = InterfaceRoot::ActiveModal()) {
        modal->Hide();
        return;
    }
    // The HUD's buttons that Tab or a controller's Back went to give the arrows and the stick back to the machine.
    if (!IsPlayCovered() && EventSystem::IsNavigating()) {
        EventSystem::EndNavigation();
        return;
    }
    // An open drop-down list, such as the options' languages, closes first: behind it the key would leave the screen.
    if (Dropdown::HideOpen()) {
        return;
    }
    // The menu of a thing in the world closes first, as a tap beside its entries would: behind it the key would
    // open the career menu under the ring, which stays drawn over it.
    if (PopupManager::IsContextMenuShown()) {
        PopupManager::CloseContextMenu();
        return;
    }
    // An open pick list closes as its close button would: behind it the key would open the career menu, whose close
    // gives the HUD and the mission's messages back over the list's rows.
    if (const Ref<HudController> hud = HudController::Instance(); hud && hud->CloseOpenList()) {
        return;
    }
    if (GameFlags::IsMapViewActive() && !GameFlags::IsWindowSlotBOpen()) {
        LeaveMenuMode(true, true, true);
        return;
    }
    // A menu in window slot A goes back itself: the career menu, the machine menu or, outside the game, the main
    // menu. In the game the main menu waits hidden and has given up the slot: going back there would let go of the
    // company's slot while the game still runs. With no menu open the key opens the career menu.
    const Ref<MenuPanel> panel = InterfaceRoot::ActiveMenuPanel();
    if (panel && GameFlags::IsWindowSlotAOpen() &&
        (!GameFlags::IsInGame() || panel->GetGameObject().IsActiveInHierarchy())) {
        panel->Back();
        return;
    }
    // The depot's showroom, with no menu over it, goes back to the fleet as its fleet button does: behind it the key
    // would open the career menu over the stage, which stayed open under the menu's cards.
    if (GameFlags::IsShowroomActive()) {
        if (const Ref<ShowroomScreen> showroom = ShowroomScreen::Instance(); showroom && showroom->IsShown()) {
            showroom->HideAndOpenPage();
        }
        return;
    }
    if (GameFlags::IsInGame() && GamePagePanel::Instance()) {
        OpenPage(kPageFlagsAll, ToWindowId(CareerWindowId::Home), 0);
    }
}

std::shared_ptr<Sprite> UIManager::GetSprite(IconId id) {
    return iconSprites.Find(id);
}

bool UIManager::IsDaytime() {
    const Ref<EnvironmentController> environment = EnvironmentController::Instance();
    return !environment || environment->GetDayPhase() == DayPhase::Day;
}

std::string UIManager::GetCompanyLogoPath() {
    if (SaveSlotManager::GetCurrentSlot() == 0) {
        return {};
    }
    return SlotInfoPanel::LogoPath(SaveSlotManager::GetCurrentGameState().GetSlotKey(true));
}

bool UIManager::SetGamePaused(bool paused) {
    // Only a running game pauses; the menu has no clock to stop.
    if (!GameFlags::IsInGame() || GameFlags::IsPaused() == paused) {
        return false;
    }
    GameFlags::SetPaused(paused);
    Time::SetTimeScale(paused ? 0.0f : 1.0f);
    return true;
}

void UIManager::CoverForModal(bool covered) {
    // Modals pair their covers, and the HUD comes back only with the last of them. Only a dialog over the bare game
    // hides the HUD, and only that one shows it again. A menu stays drawn under the dialog, dimmed by the backdrop
    // that takes its taps: the main menu outside the game as the career menu in it (window slot A), with the HUD
    // still hidden behind it. Whatever covers the play (a pick list, the map, a menu that hides the HUD) stays open
    // under the dialog as well.
    if (covered) {
        if (coverDepth++ == 0) {
            // Over the showroom the dialog fades the showroom's controls instead; the HUD is hidden already.
            showroomCovered = GameFlags::IsShowroomActive() && !GameFlags::IsWindowSlotAOpen();
            hudCovered = !GameFlags::IsWindowSlotAOpen() && !showroomCovered && !GameFlags::IsPlayCovered();
            if (const Ref<ShowroomScreen> showroom = ShowroomScreen::Instance(); showroom && showroomCovered) {
                showroom->SetVisuals(false, false);
            }
        }
        if (hudCovered) {
            SetHudVisible(false);
        }
    } else if (coverDepth > 0 && --coverDepth == 0) {
        if (std::exchange(hudCovered, false)) {
            SetHudVisible(true);
        }
        if (const Ref<ShowroomScreen> showroom = ShowroomScreen::Instance();
            std::exchange(showroomCovered, false) && showroom && showroom->IsShown()) {
            showroom->SetVisuals(true, false);
        }
    }
}

void UIManager::SetHudVisible(bool visible) {
    // The map keeps the HUD away until it closes, and a camera shot until it ends, whatever closes meanwhile.
    if (visible && GameFlags::IsMapViewActive()) {
        return;
    }
    if (const Ref<GameCameraController> camera = GameCameraController::Instance();
        visible && camera && camera->HoldsHudHidden()) {
        return;
    }
    hudVisible = visible;
    if (const Ref<HudController> hud = HudController::Instance(); hud && HudController::IsShown()) {
        hud->SetVisible(visible, false);
    }
}

IconId UIManager::GetCargoIconId(std::string_view cargoName) {
    struct CargoIcon {
        std::string_view name;
        IconId id;
    };
    static constexpr std::array<CargoIcon, 6> kIcons{{{"BrickPallet", IconId::CargoBricks},
                                                      {"BlockPallet", IconId::CargoBlocks},
                                                      {"SackPallet", IconId::CargoSacks},
                                                      {"OilBarrel", IconId::CargoOil},
                                                      {"PipeBundle", IconId::CargoPipes},
                                                      {"SteelBeam", IconId::CargoBeams}}};
    for (const CargoIcon& icon : kIcons) {
        if (icon.name == cargoName) {
            return icon.id;
        }
    }
    return IconId::CargoOther;
}

void UIManager::OpenPage(std::int32_t flags, std::int32_t page, std::int32_t siteId) {
    const Ref<GamePagePanel> panel = GamePagePanel::Instance();
    if (!panel) {
        Log::Warning("no career menu to open window {} on", page);
        return;
    }
    panel->SetSiteId(siteId);
    panel->OpenOn(flags, page);
}

void UIManager::OpenPageFor(const MissionData& mission) {
    const Ref<GamePagePanel> panel = GamePagePanel::Instance();
    if (!panel) {
        return;
    }
    panel->OpenMissionDetails(mission);
    if (panel->IsOpen()) {
        panel->ShowPage(ToWindowId(CareerWindowId::MissionDetails));
    } else {
        OpenPage(kPageFlagsAll, ToWindowId(CareerWindowId::MissionDetails), 0);
    }
}

void UIManager::SetDebugPanelVisible(bool visible) {
    DeviceInfoReport::OverlayVisible() = visible;
}

void UIManager::DescribeFields(FieldTable<UIManager>& fields) {
    fields.Inherit<ManagerBase>();
    fields.Add("iconSprites", &UIManager::iconSprites);
    fields.Add("debugLabel", &UIManager::debugLabel);
    fields.Add("startCover", &UIManager::startCover);
    fields.Add("menuPanelPrefab", &UIManager::menuPanelPrefab);
    fields.Add("menuPanelPrefabPhone", &UIManager::menuPanelPrefabPhone);
    fields.Add("menuParent", &UIManager::menuParent);
    fields.Add("pointerPrefab", &UIManager::pointerPrefab);
}

SITEWORK_COMPONENT(UIManager);

void UIManager::SetNavigationTarget(Ref<Location> location, bool announce) {
    if (const Ref<INavigationTarget> navigation = MissionInterface::GetNavigation()) {
        navigation->SetNavigationTarget(location, announce);
    }
}

void UIManager::ClearNavigationTarget(bool announce) {
    if (const Ref<INavigationTarget> navigation = MissionInterface::GetNavigation()) {
        navigation->ClearNavigationTarget(announce);
    }
}

void UIManager::ClearNavigationTargetIf(Ref<Location> location, bool announce) {
    if (const Ref<INavigationTarget> navigation = MissionInterface::GetNavigation()) {
        navigation->ClearNavigationTargetIf(location, announce);
    }
}

void UIManager::SetTargetPosition(float x, float y, float z) {
    if (const Ref<INavigationTarget> navigation = MissionInterface::GetNavigation()) {
        navigation->SetTargetPosition({x, y, z});
    }
}

} // namespace sitework
