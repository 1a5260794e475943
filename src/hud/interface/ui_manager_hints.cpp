// The tutorials' hints of the interface manager: highlighted HUD buttons with a notice, the pointer, the interface
// goals that a mission waits for, and the highlight of the context menu's actions. The machine controls' hints are
// `ControlHints`'.

#include "data/config/game_flags.h"
#include "data/localization/localization.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/system/log.h"
#include "foundation/events/event_channel_registry.h"
#include "hud/core/hud_controller.h"
#include "hud/interface/hint_highlighter.h"
#include "hud/interface/ui_manager.h"
#include "hud/map/map_panel.h"
#include "hud/widgets/pointer_hint.h"
#include "screens/career/career_window_id.h"
#include "screens/career/game_page_panel.h"
#include "screens/fleet/machine_menu_panel.h"
#include "screens/locations/location_view.h"
#include "texts/hud.h"
#include "ui/canvas/interface_root.h"
#include "ui/context_menu/context_menu.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/popup_manager.h"
#include "ui/sound/ui_sound_player.h"
#include "ui/windows/ui_window.h"

#include <array>

namespace sitework {
namespace {

/// The interface states that the goals ask for; their numbers are the screen events that reach them.
enum InterfaceState : std::int32_t {
    kMapOpen = 0,
    kMapClosed = 1,
    kMenuOpen = 2,
    kMenuClosed = 3,
    kHudShown = 4,
    kHudHidden = 5,
    // No state has the number 6. Such a number ends in the default case of CheckInterfaceState,
    // which answers false and shows no hint.
    kPlaceListOpen = 7,
    kMachineListOpen = 8,
    kCameraListOpen = 9,
    kFleetPageOpen = 10,
    // Reached by the workshop page of the place view, not by a window of the career menu;
    // WorkshopPageOpen makes the test.
    kCareerPageOpen = 11,
    kCareerPageClosed = 12,
    kShowroomOpen = 13,
    kShowroomClosed = 14,
};

/// Which control a state's hint lifts.
enum class HintButton { Travel, Fleet, Camera, Menu, MapClose, PageClose };

// A row ties a state to its control. The text is kept as an id and looked up only when the hint is
// shown.
struct StateHint {
    std::int32_t state;
    HintButton button;
    std::int32_t style;
    TextId text;
};

// Travel and Fleet stand here twice, told apart by style: a long press on Travel is for the map
// (state 0), a tap for the place list (state 7). States 4, 5 and 11 to 14 have no row, so they can
// be checked but never hinted.
constexpr std::array kStateHints{
    StateHint{kMapOpen, HintButton::Travel, UIManager::kLongPressStyle, text::kHintOpenMap},
    StateHint{kMapClosed, HintButton::MapClose, UIManager::kTapStyle, text::kHintCloseMap},
    StateHint{kMenuOpen, HintButton::Menu, UIManager::kTapStyle, text::kHintOpenMenu},
    StateHint{kMenuClosed, HintButton::PageClose, UIManager::kTapStyle, text::kHintClosePage},
    StateHint{kPlaceListOpen, HintButton::Travel, UIManager::kTapStyle, text::kHintTravelList},
    StateHint{kMachineListOpen, HintButton::Fleet, UIManager::kTapStyle, text::kHintFleetList},
    StateHint{kCameraListOpen, HintButton::Camera, UIManager::kTapStyle, text::kHintCameraList},
    StateHint{kFleetPageOpen, HintButton::Fleet, UIManager::kLongPressStyle, text::kHintFleetPage},
};

// The result points into the constant table, so it stays valid; it is null for a state without a
// row, and callers must test for that.
const StateHint* FindStateHint(std::int32_t state) {
    for (const StateHint& hint : kStateHints) {
        if (hint.state == state) {
            return &hint;
        }
    }
    return nullptr;
}

bool HudShown() {
    return HudController::IsShown();
}

/// A menu of pages is open over the game: the career menu or the machine menu.
bool PagePanelOpen() {
    const Ref<GamePagePanel> career = GamePagePanel::Instance();
    const Ref<MachineMenuPanel> machines = MachineMenuPanel::Instance();
    return (career && career->IsOpen()) || (machines && machines->IsOpen());
}

/// The window that an open menu panel shows; none when it is closed or shows nothing.
CareerWindowId ShownWindow(const Ref<MenuPanel>& panel) {
    // The order matters: the current page is read below only once the panel is known to exist, to
    // be open and to have one.
    if (!panel || !panel->IsOpen() || !panel->HasCurrentPage()) {
        return CareerWindowId::None;
    }
    return static_cast<CareerWindowId>(panel->GetCurrentPage()->windowId);
}

/// The place view's page for a workshop (`LocationView::PageFor`).
constexpr std::int32_t kWorkshopPage = 21;

/// The place view is open on a workshop, the place page that the state of the machine dealer stands for.
bool WorkshopPageOpen() {
    // The type is checked before the number, because 21 means a workshop only among the place
    // view's own pages.
    const Ref<LocationView> view = InterfaceRoot::ActiveMenuPanel().As<LocationView>();
    return view && view->IsOpen() && view->HasCurrentPage() && view->GetCurrentPage()->windowId == kWorkshopPage;
}

// Empty while there is no popup manager; both callers then leave the highlight mask alone and go
// on with the rest of their work.
Ref<ContextMenu> ActionMenu() {
    const Ref<PopupManager> popups = PopupManager::Instance();
    return popups ? popups->contextMenu : Ref<ContextMenu>();
}

} // namespace

// Leaving a game undoes whatever may still be waiting or showing; entering one finds the
// highlighter and pointer again. The early return keeps the two halves apart.
void UIManager::OnInGameChanged(const InGameChangedArgs& args) {
    if (!args.inGame) {
        // Only this manager's own registration is withdrawn; hints that another object has
        // registered since stay in place.
        if (MissionInterface::GetHints().Get() == this) {
            MissionInterface::SetHints({});
        }
        // The whole table can be walked because CancelDeferredHint does nothing for a state
        // without a handler. Only states 0, 2 and 10 have one.
        for (const StateHint& hint : kStateHints) {
            CancelDeferredHint(hint.state);
        }
        // The wait of the action highlight belongs to no row of the table, so the loop above does
        // not reach it.
        EventChannelRegistry::InterfaceEvent.Remove({this, &UIManager::OnHudShownForActionPanel});
        if (hintHighlighter && hintHighlighter->GetButton()) {
            hintHighlighter->Release();
        }
        if (pointer && pointer->GetGameObject().IsActiveSelf()) {
            pointer->OnHidden();
        }
        return;
    }
    // The highlighter sits beside the HUD in the game's interface, above its dimmed controls.
    if (const Ref<HudController> hud = HudController::Instance()) {
        const Ref<Transform> parent = hud->GetTransform().Parent();
        hintHighlighter =
            (parent ? parent->GetGameObject() : hud->GetGameObject()).GetComponentInChildren<HintHighlighter>(true);
    }
    // Made only when there is none, so a pointer that still exists from an earlier game is used
    // again.
    if (!pointer && pointerPrefab) {
        const Ref<GameObject> made = Instantiate(pointerPrefab);
        pointer = made->GetComponent<PointerHint>();
    }
    // Registered last, so that whoever reaches the hints through MissionInterface finds the
    // highlighter and the pointer already set up.
    MissionInterface::SetHints(Ref<IInterfaceHints>(this));
}

// Basic operations.

void UIManager::ShowHint(AnimatedButton& button, std::int32_t style, const std::string& text) {
    // Without a highlighter only the lifted button is lost; the notice and the sound still come.
    if (hintHighlighter) {
        hintHighlighter->Show(button, style);
    } else {
        Log::Error("a hint was asked for while the HUD has no highlighter");
    }
    PopupManager::ShowNotice(text);
    PlayUISound(UISoundId::Hint);
}

void UIManager::HideHint(AnimatedButton& button) {
    PopupManager::CloseNotice();
    if (hintHighlighter) {
        hintHighlighter->Hide(button);
    }
}

// Interface states.

Ref<AnimatedButton> UIManager::StateHintButton(std::int32_t state, bool forShow) {
    // An empty result means no row, no HUD or no such control. `forShow` decides only whether that
    // is logged, not what is returned.
    const StateHint* hint = FindStateHint(state);
    const Ref<HudController> hud = HudController::Instance();
    if (!hint || !hud) {
        // A hint taken down after the HUD has gone (the game is closing) has nothing left to hide.
        if (forShow) {
            Log::Error("the hint of interface state {} has no HUD to show on", state);
        }
        return {};
    }
    Ref<AnimatedButton> button;
    switch (hint->button) {
    case HintButton::Travel: button = hud->travelButton; break;
    case HintButton::Fleet: button = hud->fleetButton; break;
    case HintButton::Camera: button = hud->cameraButton; break;
    case HintButton::MapClose:
        // The close button belongs to the map panel and not to the HUD, yet the check above still
        // asks for a HUD first.
        if (const Ref<MapPanel> map = MapPanel::Instance()) {
            button = map->closeButton;
        }
        break;
    case HintButton::Menu:
    case HintButton::PageClose: break;
    }
    if (!button && forShow) {
        Log::Error("the interface has no control for the hint of interface state {}", state);
    }
    return button;
}

void UIManager::ShowStateHint(std::int32_t state) {
    const StateHint* hint = FindStateHint(state);
    if (const Ref<AnimatedButton> button = hint ? StateHintButton(state, true) : Ref<AnimatedButton>()) {
        ShowHint(*button, hint->style, Localization::GetText(hint->text));
    }
}

// The button is looked up again instead of being remembered from the show. If it cannot be found,
// the notice is not closed here either.
void UIManager::HideStateHint(std::int32_t state) {
    if (const Ref<AnimatedButton> button = StateHintButton(state, false)) {
        HideHint(*button);
    }
}

// The event does not say which hint is waiting, so the state is part of the method's type. Each
// state thus has a delegate of its own, which can be added and removed without touching the
// others.
template <std::int32_t State>
void UIManager::OnHudShownForHint(const InterfaceEventArgs& args) {
    if (args.code == kHudShown) {
        // Removed before the hint is shown, so one wait gives one hint however often the HUD comes
        // back.
        CancelDeferredHint(State);
        ShowStateHint(State);
    }
}

// Add and Remove both take their delegate from here, so they agree on it. A state that
// CheckInterfaceState defers needs a case here, or its hint is dropped without a word.
Delegate<void(const InterfaceEventArgs&)> UIManager::HudShownHandler(std::int32_t state) {
    switch (state) {
    case kMapOpen: return {this, &UIManager::OnHudShownForHint<kMapOpen>};
    case kMenuOpen: return {this, &UIManager::OnHudShownForHint<kMenuOpen>};
    case kFleetPageOpen: return {this, &UIManager::OnHudShownForHint<kFleetPageOpen>};
    default: return nullptr;
    }
}

void UIManager::DeferStateHint(std::int32_t state) {
    if (const auto handler = HudShownHandler(state)) {
        EventChannelRegistry::InterfaceEvent.Add(handler);
    }
}

void UIManager::CancelDeferredHint(std::int32_t state) {
    if (const auto handler = HudShownHandler(state)) {
        EventChannelRegistry::InterfaceEvent.Remove(handler);
    }
}

// Tells whether the state holds now and, unless `checkOnly` is set, puts up the hint towards it
// when it does not. For example, state 0 with the map closed and the HUD hidden returns false and
// waits; the event with code 4 then shows the hint, and ReleaseInterfaceState(0, false) takes it
// down.
bool UIManager::CheckInterfaceState(std::int32_t state, bool checkOnly) {
    const bool hudShown = HudShown();
    const bool slotA = GameFlags::IsWindowSlotAOpen();
    bool reached = false;
    switch (state) {
    case kMapOpen: reached = GameFlags::IsMapViewActive(); break;
    case kMapClosed: reached = !GameFlags::IsMapViewActive(); break;
    case kMenuOpen: reached = slotA && PagePanelOpen(); break;
    // The exact opposite of kMenuOpen: slot A held by some other panel, with neither page menu
    // open, also counts as closed.
    case kMenuClosed: reached = !slotA || !PagePanelOpen(); break;
    case kHudShown: reached = hudShown; break;
    case kHudHidden: reached = !hudShown; break;
    // The open list is compared by its list number, not its state number: state 7 looks for list
    // 2, state 8 for list 1 and state 9 for list 3.
    case kPlaceListOpen: reached = hudShown && PopupManager::GetOpenSelectionMode() == kPlaceList; break;
    case kMachineListOpen: reached = hudShown && PopupManager::GetOpenSelectionMode() == kMachineList; break;
    case kCameraListOpen: reached = hudShown && PopupManager::GetOpenSelectionMode() == kCameraViewList; break;
    case kFleetPageOpen:
        reached = slotA && PagePanelOpen() && ShownWindow(InterfaceRoot::ActiveMenuPanel()) == CareerWindowId::Fleet;
        break;
    case kCareerPageOpen: reached = slotA && WorkshopPageOpen(); break;
    case kCareerPageClosed: reached = !slotA || !WorkshopPageOpen(); break;
    case kShowroomOpen: reached = GameFlags::IsShowroomActive(); break;
    case kShowroomClosed: reached = !GameFlags::IsShowroomActive(); break;
    // An unknown state leaves here, before the hint step, even when a hint was wanted.
    default: return false;
    }
    if (reached || checkOnly) {
        return reached;
    }
    switch (state) {
    case kMapOpen:
    case kMenuOpen:
    case kFleetPageOpen:
        if (hudShown) {
            ShowStateHint(state);
        } else {
            DeferStateHint(state);
        }
        break;
    // These do not wait for the HUD: SetHudVisible keeps it hidden while the map is up, so a wait
    // for it would outlast the map that the hint is about.
    case kMapClosed:
    case kMenuClosed: ShowStateHint(state); break;
    case kPlaceListOpen:
    case kMachineListOpen:
    case kCameraListOpen:
        // With the HUD hidden nothing is shown and nothing waits; the hint needs another call once
        // the HUD is there.
        if (hudShown) {
            ShowStateHint(state);
        }
        break;
    default: break;
    }
    return false;
}

void UIManager::ReleaseInterfaceState(std::int32_t state, bool skip) {
    // A skipped release leaves a showing hint, and a waiting one, as they are.
    if (skip) {
        return;
    }
    switch (state) {
    case kMapOpen:
    case kMenuOpen:
    case kFleetPageOpen:
        // The hint may be showing or still waiting, and the caller does not say which, so both are
        // ended. Cancelling comes first, so that no later HUD event can bring it back.
        CancelDeferredHint(state);
        HideStateHint(state);
        break;
    case kMapClosed:
    case kMenuClosed:
    case kPlaceListOpen:
    case kMachineListOpen:
    case kCameraListOpen: HideStateHint(state); break;
    default: break;
    }
}

void UIManager::ShowPointer(bool autoHide, std::int32_t style, const Vector3& position) {
    if (pointer) {
        pointer->ShowAtPosition(autoHide, style, position.x, position.y, position.z);
    }
}

void UIManager::HidePointer() {
    if (pointer && pointer->GetGameObject().IsActiveSelf()) {
        pointer->Hide();
    }
}

// The context menu's actions.

void UIManager::HighlightActionButtons(std::int32_t mask, bool openPanel) {
    // The mask is set at once, even when the HUD is hidden; only the menu bar's highlight below
    // has to wait.
    if (const Ref<ContextMenu> menu = ActionMenu()) {
        menu->SetHighlightMask(mask);
    }
    if (!openPanel) {
        return;
    }
    if (const Ref<HudController> hud = HudController::Instance(); hud && HudShown()) {
        hud->SetMenuHighlight(true, false);
    } else {
        EventChannelRegistry::InterfaceEvent.Add({this, &UIManager::OnHudShownForActionPanel});
    }
}

void UIManager::OnHudShownForActionPanel(const InterfaceEventArgs& args) {
    if (args.code != kHudShown) {
        return;
    }
    // Taken off at the first showing of the HUD, so later ones do not switch the highlight on
    // again.
    EventChannelRegistry::InterfaceEvent.Remove({this, &UIManager::OnHudShownForActionPanel});
    if (const Ref<HudController> hud = HudController::Instance()) {
        hud->SetMenuHighlight(true, false);
    }
}

void UIManager::ClearActionButtons(std::int32_t mask, bool closePanel) {
    if (const Ref<ContextMenu> menu = ActionMenu()) {
        menu->ClearHighlightMask(mask);
    }
    // A highlight still waiting for the HUD would switch the menu bar on after the goal that asked for it is gone,
    // and with it the HUD's input off.
    EventChannelRegistry::InterfaceEvent.Remove({this, &UIManager::OnHudShownForActionPanel});
    // `closePanel` governs only a highlight already switched on; the waiting one has been dropped
    // above in either case.
    if (closePanel) {
        if (const Ref<HudController> hud = HudController::Instance()) {
            hud->SetMenuHighlight(false, false);
        }
    }
}

} // namespace sitework
