// A tile of the career menu that leads to another window: a picture, a title, a description and a button that opens the
// window.
#include "screens/career/window_tile.h"

#include "data/config/app_config.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/application.h"
#include "missions/data/mission_manager.h"
#include "screens/career/career_window_id.h"
#include "screens/career/game_page_panel.h"
#include "screens/fleet/machine_menu_panel.h"
#include "texts/career_menu.h"
#include "ui/controls/animated_button.h"
#include "ui/controls/text_extensions.h"
#include "ui/icons/icon_id.h"
#include "ui/popups/popup_manager.h"
#include "ui/windows/game_session.h"
#include "ui/windows/menu_panel.h"
#include "ui/windows/ui_window.h"

#include <algorithm>
#include <string>
#include <utility>

namespace sitework {

// Fills a tile from a WindowTileData record and carries out its click. Init connects the button,
// SetData writes the record into the cell and decides through IsTargetEnabled whether the button
// works, and OnClick reads targetWindow from the current item. A click then opens the link, asks
// before leaving the game, shows a page of the same menu, or closes this menu and opens the
// machines' one. Cells are reused for other records, so SetData has to set each visible part anew.
void WindowTileData::DescribeFields(FieldTable<WindowTileData>& fields) {
    fields.Add("targetWindow", &WindowTileData::targetWindow);
    fields.Add("picturePath", &WindowTileData::picturePath);
    fields.Add("titleTextId", &WindowTileData::titleTextId);
    fields.Add("descriptionTextId", &WindowTileData::descriptionTextId);
}

bool WindowTile::Init(Ref<Trackable> owner) {
    // When the base answers true the handler is not added; adding it on each call would make one
    // click run OnClick several times.
    if (IconCell::Init(owner)) {
        return true;
    }
    button->GetClickEvent().Add({this, &WindowTile::OnClick});
    return false;
}

// The order of the tests matters: the link and the leave tile depend on the build alone and ignore
// a running lesson. For other windows the lesson decides: 36 is in kLockedInLessons, so it is
// refused during a lesson and allowed otherwise, while a number not in the list is allowed in both
// cases.
bool WindowTile::IsTargetEnabled(std::int32_t targetWindow, bool testBuild, bool lessonRunning) {
    if (targetWindow == ToWindowId(CareerWindowId::None)) {
        return false;
    }
    if (targetWindow == ToWindowId(CareerWindowId::WebLink) || targetWindow == ToWindowId(CareerWindowId::LeaveGame)) {
        return !testBuild;
    }
    return !lessonRunning || std::ranges::find(kLockedInLessons, targetWindow) == kLockedInLessons.end();
}

void WindowTile::SetData(const WindowTileData& data, Ref<Trackable> owner) {
    IconCell::SetData(data, owner);
    // Named after the window it opens, so that a recycled cell is found by what it shows.
    GetGameObject().SetName(std::string(EnumName(static_cast<CareerWindowId>(data.targetWindow))));
    // A reused cell may still hold the picture of its former record, so a record without a path
    // resets it.
    if (data.picturePath.empty()) {
        ResetIcon();
    } else {
        SetIconName(data.picturePath);
    }
    TextExtensions::SetTextById(*titleText, data.titleTextId);
    TextExtensions::SetTextById(*descriptionText, data.descriptionTextId);
    // The usual icon and label are written first, and the link tile replaces them further down;
    // swapping the two steps would lose the link's own look.
    button->SetIconById(IconId::OpenWindow);
    button->SetLabel(Localization::GetText(text::kCareerTileOpen));
    if (fleetSummary) {
        fleetSummary->GetGameObject().SetActive(data.targetWindow == ToWindowId(CareerWindowId::Fleet));
    }
    if (data.targetWindow == ToWindowId(CareerWindowId::WebLink)) {
        button->SetIconById(IconId::FollowLink);
        button->SetLabel(Localization::GetText(text::kCareerTileVisit));
    }
    // Read once, while the cell is filled: a lesson that starts or ends later shows on the button
    // only after the next SetData.
    const bool lessonRunning = MissionManager::IsTutorialRunning() || MissionManager::IsIntroMissionActive();
    button->SetEnabled(IsTargetEnabled(data.targetWindow, AppConfig::IsTestBuild(), lessonRunning), false);
}

void WindowTile::OnClick() {
    const std::int32_t target = GetItem().targetWindow;
    if (target == ToWindowId(CareerWindowId::WebLink)) {
        OpenLink();
        return;
    }
    if (target == ToWindowId(CareerWindowId::LeaveGame)) {
        PopupManager::ShowConfirmById(text::kCareerLeaveTitle, text::kCareerLeaveText, {this, &WindowTile::LeaveGame});
        return;
    }
    const Ref<UIWindow> window = Owner().As<UIWindow>();
    // The tile knows its window and the window knows its menu; if either link is absent, the click
    // does nothing.
    const Ref<MenuPanel> panel = window ? window->Owner() : Ref<MenuPanel>();
    if (!panel) {
        return;
    }
    // The menu's own page comes first. Without a machine menu to hand over to, ShowPage gets the
    // target even when GetPage finds nothing.
    if (panel->GetPage(target) || !MachineMenuPanel::Instance()) {
        panel->ShowPage(target);
        return;
    }
    // The machines' windows are in a menu of their own, which takes over from this one and, when the player closes
    // it, gives back to this window. Machines come to the yard of the site that this menu was opened for.
    const std::int32_t openedFrom = window->windowId;
    const Ref<GamePagePanel> pages = panel.As<GamePagePanel>();
    // The place is worked out before the menu closes. A menu that is not a GamePagePanel has no
    // site to offer and passes an empty place.
    std::string place = pages ? MachineMenuPanel::PlaceAtSite(pages->GetSiteId()) : std::string();
    panel->Close(true);
    // The callback keeps its own copies of panel and openedFrom, because it runs after OnClick has
    // returned.
    MachineMenuPanel::OpenPage(target, std::move(place), {panel.Get(), [panel, openedFrom] {
                                                              panel->Open(MachineMenuPanel::kOpenFlags, openedFrom);
                                                          }});
}

void WindowTile::LeaveGame() {
    // The window is told to close to the HUD before the session ends. Without a window the game is
    // still left.
    if (const Ref<UIWindow> window = Owner().As<UIWindow>()) {
        window->SendToOwner(UIWindow::kCloseToHud);
    }
    GameSession::Leave();
}

void WindowTile::OpenLink() {
    Application::OpenURL(std::string(kLinkPrefix) + std::string(kLinkPath));
}

void WindowTile::DescribeFields(FieldTable<WindowTile>& fields) {
    fields.Inherit<IconCellBase>();
    // SetData and Init use these three without a null test; only fleetSummary may be absent.
    fields.Require("titleText", &WindowTile::titleText);
    fields.Require("button", &WindowTile::button);
    fields.Require("descriptionText", &WindowTile::descriptionText);
    fields.Add("fleetSummary", &WindowTile::fleetSummary);
}

SITEWORK_COMPONENT(WindowTile);

} // namespace sitework
