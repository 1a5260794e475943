// The map mode: in and out of the paused town seen from above, with the HUD and the map panel, and the pages of the
// places the map offers: the career menu's window, or the place view's own page.
#include "hud/interface/interface_map_mode.h"

#include "data/config/game_flags.h"
#include "engine_api/coroutines/routine.h"
#include "hud/interface/ui_manager.h"
#include "hud/map/map_panel.h"
#include "locations/core/location.h"
#include "locations/core/location_kind.h"
#include "screens/career/career_window_id.h"
#include "screens/locations/location_view.h"
#include "ui/loading/loading_screen.h"
#include "ui/popups/popup_manager.h"
#include "world/map_view/scene_mode_switch.h"

namespace sitework {

namespace {

/// The loading overlay's elements while the map gives way to the game.
constexpr std::int32_t kLeaveOverlayElements = kLoadingPlainBackground;

Routine LeaveBehindOverlay(bool showHud, bool sound) {
    InterfaceMapMode::LeaveMenuMode(false, showHud, sound);
    co_return;
}

void ShowHud(bool visible) {
    if (const Ref<UIManager> manager = UIManager::Instance()) {
        manager->SetHudVisible(visible);
    }
}

} // namespace

void InterfaceMapMode::EnterMapMode(bool hideHud, bool sound) {
    if (!GameFlags::IsInGame() || GameFlags::IsMapViewActive() || GameFlags::IsBusy()) {
        return;
    }
    GameFlags::SetMapViewActive(true);
    PopupManager::CloseOpenDialog();
    if (hideHud) {
        ShowHud(false);
    }
    if (const Ref<SceneModeSwitch> modes = SceneModeSwitch::Instance()) {
        modes->SetMode(SceneModeSwitch::Mode::Map, sound);
    }
    if (const Ref<MapPanel> panel = MapPanel::Instance()) {
        panel->Show();
    }
}

void InterfaceMapMode::LeaveMenuMode(bool viaLoadingScreen, bool showHud, bool sound) {
    if (viaLoadingScreen) {
        LoadingScreen::Show(LeaveBehindOverlay(showHud, sound), {}, {}, true, kLeaveOverlayElements, false);
        return;
    }
    if (!GameFlags::IsMapViewActive()) {
        return;
    }
    GameFlags::SetMapViewActive(false);
    if (showHud) {
        ShowHud(true);
    }
    if (const Ref<SceneModeSwitch> modes = SceneModeSwitch::Instance()) {
        modes->SetMode(SceneModeSwitch::Mode::Normal, sound);
    }
    if (const Ref<MapPanel> panel = MapPanel::Instance()) {
        panel->Hide();
    }
}

void InterfaceMapMode::SetMapMode(bool on, bool hud, bool sound, bool viaLoadingScreen) {
    if (on) {
        EnterMapMode(hud, sound);
    } else {
        LeaveMenuMode(viaLoadingScreen, hud, sound);
    }
}

std::int32_t InterfaceMapMode::LocationPageFor(std::int32_t kind) {
    switch (static_cast<LocationKind>(kind)) {
    case LocationKind::StageYard: return ToWindowId(CareerWindowId::Home);
    case LocationKind::Dealer: return ToWindowId(CareerWindowId::MachineDealer);
    default: return 0;
    }
}

bool InterfaceMapMode::HasLocationPage(std::int32_t kind) {
    return LocationPageFor(kind) != 0 || LocationView::PageFor(static_cast<LocationKind>(kind)).has_value();
}

void InterfaceMapMode::OpenLocationPage(const Location& location) {
    // The depot, a workshop and a filling station have a page of their own in the place view.
    if (LocationView::PageFor(location.kind) && location.kind != LocationKind::Dealer) {
        if (const Ref<LocationView> view = LocationView::Instance()) {
            view->Show(location);
        }
        return;
    }
    const std::int32_t page = LocationPageFor(static_cast<std::int32_t>(location.kind));
    if (page == 0) {
        return;
    }
    // A stage yard's page is that of its site.
    const std::int32_t site = location.kind == LocationKind::StageYard ? location.indicatorValue : 0;
    UIManager::OpenPage(UIManager::kPageFlagsAll, page, site);
}

} // namespace sitework
