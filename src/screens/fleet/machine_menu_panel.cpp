// The menu over the running game that holds the machine windows: the company's fleet, the machine dealer and their
// filter pages, with tabs between the two lists.
#include "screens/fleet/machine_menu_panel.h"

#include "data/localization/localization.h"
#include "engine_api/canvas/graphic.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/coroutines/routine.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "locations/core/location_manager.h"
#include "screens/fleet/machine_window_id.h"
#include "texts/fleet.h"
#include "ui/controls/animated_button.h"
#include "ui/loading/loading_screen.h"
#include "ui/windows/ui_window.h"

#include <utility>

namespace sitework {

namespace {

// Set in Awake and cleared in OnDestroy, so it is empty while no panel is loaded.
EngineStatic<Ref<MachineMenuPanel>> instance;

/// The world settles behind the overlay for a frame after a machine went far away.
constexpr std::int32_t kSettleOverlayFlags = kLoadingPlainBackground;

Routine SettleOneFrame() {
    co_await NextFrame();
}

} // namespace

MachineMenuPanel::MachineMenuPanel() : defaultPlace(LocationManager::kCompanyYardName) {}

void MachineMenuPanel::DescribeFields(FieldTable<MachineMenuPanel>& fields) {
    fields.Inherit<MenuPanel>();
    fields.Add("defaultPlace", &MachineMenuPanel::defaultPlace);
    fields.Add("fleetTab", &MachineMenuPanel::fleetTab);
    fields.Add("dealerTab", &MachineMenuPanel::dealerTab);
    fields.Add("backButton", &MachineMenuPanel::backButton);
    fields.Add("title", &MachineMenuPanel::title);
    fields.Add("frontTabColour", &MachineMenuPanel::frontTabColour);
    fields.Add("backTabColour", &MachineMenuPanel::backTabColour);
}
SITEWORK_COMPONENT(MachineMenuPanel);

Ref<MachineMenuPanel> MachineMenuPanel::Instance() {
    return *instance;
}

bool MachineMenuPanel::OpenPage(std::int32_t pageId, std::string place, Action back) {
    const Ref<MachineMenuPanel> panel = Instance();
    if (!panel) {
        return false;
    }
    // An empty place is settled now, from where the player stands at opening. If that finds
    // nothing either, GetCurrentPlace answers with defaultPlace.
    panel->currentPlace = place.empty() ? PlaceAtSite(0) : std::move(place);
    // Replaced on each call, also while the panel is open: a call without a menu to return to
    // makes closing lead into the game.
    panel->backToOpener = std::move(back);
    if (panel->IsOpen()) {
        // An open panel only changes its page, and the caller learns whether that worked. A closed
        // one gets the page as its opening argument, where 0 means the fleet list.
        return panel->ShowPage(pageId);
    }
    panel->Open(kOpenFlags, pageId);
    return true;
}

std::string MachineMenuPanel::PlaceAtSite(std::int32_t siteId) {
    const Ref<LocationManager> locations = LocationManager::Instance();
    if (!locations) {
        return {};
    }
    return LocationManager::GetLocationNameForKind(siteId != 0 ? siteId : locations->GetStageIdAtOwnPosition());
}

void MachineMenuPanel::Awake() {
    MenuPanel::Awake();
    *instance = this;
    // Set up with its windows, then closed until a button opens it.
    if (!IsOpen()) {
        // The panel stays registered while inactive, so OpenPage can still find it.
        GetGameObject().SetActive(false);
    }
}

void MachineMenuPanel::OnDestroy() {
    // Clears the entry only if it is this panel's own: a successor that woke before this one was
    // destroyed stays registered.
    if (instance->Get() == this) {
        *instance = {};
    }
    MenuPanel::OnDestroy();
}

void MachineMenuPanel::OnInitialized() {
    if (fleetTab) {
        fleetTab->GetClickEvent().Add({this, [this] { ShowPage(kFleetWindowId); }});
    }
    if (dealerTab) {
        dealerTab->GetClickEvent().Add({this, [this] { ShowPage(kDealerWindowId); }});
    }
    if (backButton) {
        // Shown only where the page has a window to go back to.
        backButton->GetClickEvent().Add({this, &MachineMenuPanel::Back});
    }
    if (title) {
        // Must be read before the first RefreshBackButton, which moves the title and would
        // otherwise spoil the value it starts from.
        titleLeft = title->GetComponent<RectTransform>()->OffsetMin().x;
    }
}

void MachineMenuPanel::OnOpened(std::int32_t argument) {
    // Drops a request left over from before, so that only a machine moved during this opening
    // brings up the overlay on closing.
    loadingOnClose = false;
    ShowPage(argument != 0 ? argument : kFleetWindowId);
}

bool MachineMenuPanel::ShowPage(std::int32_t pageId) {
    // The base class changes the page first, because RefreshBackButton asks the current page. If
    // it refuses, tabs, title and back button stay as they were.
    if (!MenuPanel::ShowPage(pageId)) {
        return false;
    }
    RefreshTabs(pageId);
    RefreshBackButton();
    return true;
}

void MachineMenuPanel::RefreshBackButton() {
    if (!backButton) {
        return;
    }
    const bool shown = HasCurrentPage() && GetCurrentPage()->HasBackWindow();
    backButton->SetVisible(shown);
    if (title) {
        const Ref<RectTransform> rect = title->GetComponent<RectTransform>();
        const Ref<RectTransform> back = backButton->GetComponent<RectTransform>();
        // Moves the title to the right of the button and keeps its inset from the button's left
        // edge. With titleLeft 50 and a button from 40 to 100, the title starts at 100 + 50 - 40 =
        // 110.
        const float left = shown ? back->OffsetMax().x + titleLeft - back->OffsetMin().x : titleLeft;
        rect->SetOffsetMin({left, rect->OffsetMin().y});
    }
}

void MachineMenuPanel::RefreshTabs(std::int32_t pageId) {
    // The list in front, and its filter page, mark their tab.
    const bool dealer = pageId == kDealerWindowId || pageId == kFilterWindowId;
    // Exactly one of the two flags is true, so one tab gets the front colour and the other the
    // back colour. Any page that is neither the dealer's list nor kFilterWindowId counts to the
    // fleet.
    for (const auto& [tab, front] : {std::pair{fleetTab, !dealer}, std::pair{dealerTab, dealer}}) {
        if (tab && tab->TargetGraphic()) {
            tab->TargetGraphic()->SetColor(front ? frontTabColour : backTabColour);
        }
    }
    if (title) {
        title->SetText(Localization::GetText(dealer ? text::kFleetDealerTitle : text::kFleetOwnTitle));
    }
}

void MachineMenuPanel::Close(bool showHud) {
    backToOpener = {};
    MenuPanel::Close(showHud);
    if (loadingOnClose) {
        // Cleared before the overlay is shown, so one request gives one overlay.
        loadingOnClose = false;
        LoadingScreen::Show(SettleOneFrame(), {}, {}, true, kSettleOverlayFlags, true);
    }
}

void MachineMenuPanel::Back() {
    // The page's own way back comes first; only a page without one closes the panel.
    if (HasCurrentPage() && GetCurrentPage()->OpenBackWindow()) {
        return;
    }
    CloseToOpener();
}

void MachineMenuPanel::OnCloseClicked() {
    CloseToOpener();
}

void MachineMenuPanel::CloseToOpener() {
    // Taken out before Close, which empties backToOpener. The call waits until the panel is
    // closed, so the menu it opens does not come up under this one.
    const Action opener = std::exchange(backToOpener, {});
    Close(true);
    if (opener) {
        opener();
    }
}

} // namespace sitework
