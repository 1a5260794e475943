// The in-game heads-up display's front: it wires the buttons, shows and hides the HUD with the game, keeps the speed
// read-out fresh and answers the machines' calls, and hands the machine controls, the pick lists, the career status
// and the picture of the view to the parts it owns.
#include "hud/core/hud_controller.h"

#include "camera_input/input/player_input.h"
#include "career/finance/economy_manager.h"
#include "career/profile/game_state.h"
#include "career/profile/profile_events.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/config/game_options.h"
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/events/game_state_events.h"
#include "foundation/events/interface_events.h"
#include "foundation/events/machine_events.h"
#include "foundation/events/mission_events.h"
#include "hud/controls/on_screen_control.h"
#include "hud/controls/virtual_joystick.h"
#include "hud/core/hud_button_control.h"
#include "hud/interface/ui_manager.h"
#include "hud/lists/stage_tab_list_panel.h"
#include "hud/map/minimap.h"
#include "hud/pick_lists/selection_list_window.h"
#include "hud/widgets/speed_display_widget.h"
#include "hud/widgets/world_marker_layer.h"
#include "locations/menu/location_panel.h"
#include "machines/core/i_material_container.h"
#include "machines/core/machine.h"
#include "machines/core/machine_services.h"
#include "machines/fleet/fleet_manager.h"
#include "machines/joints/part_unlock_sequence.h"
#include "screens/fleet/machine_menu_panel.h"
#include "screens/fleet/machine_window_id.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/canvas/interface_root.h"
#include "ui/controls/animated_button.h"
#include "ui/loading/loading_screen.h"
#include "ui/popups/popup_manager.h"

namespace sitework {
namespace {

// The HUD in charge. Awake sets the reference, and OnDestroy empties it if it still points to the
// HUD being destroyed. Instance returns it by value and it may be empty, so callers test it first,
// as IsShown does.
struct HudStatics {
    Ref<HudController> instance;
};
EngineStatic<HudStatics> statics;

/// The toast style of the machines that plays the notice sound.
constexpr int kToastWithSound = 1;

} // namespace

// References asked for with Require, such as travelButton, hudAnimator and hudGroup, are used
// below without a null test. Those that come with Add, such as minimap or markerLayer, may be
// unset and are tested before use. A reference moved from Require to Add needs such a test
// wherever it is used.
void HudController::DescribeFields(FieldTable<HudController>& fields) {
    fields.Inherit<ScaledCanvasBehaviour>();
    fields.Require("travelButton", &HudController::travelButton);
    fields.Require("fleetButton", &HudController::fleetButton);
    fields.Require("cameraButton", &HudController::cameraButton);
    fields.Add("menuButton", &HudController::menuButton);
    fields.Add("levelButton", &HudController::levelButton);
    fields.Add("levelFill", &HudController::levelFill);
    fields.Add("missionButton", &HudController::missionButton);
    fields.Add("missionRunningIcon", &HudController::missionRunningIcon);
    fields.Add("attachReleaseIcon", &HudController::attachReleaseIcon);
    fields.Add("missionIdleIcon", &HudController::missionIdleIcon);
    fields.Add("missionProgressBar", &HudController::missionProgressBar);
    fields.Add("stageProgressBar", &HudController::stageProgressBar);
    fields.Add("periodBar", &HudController::periodBar);
    fields.Add("levelFontSize", &HudController::levelFontSize);
    fields.Add("finalLevelFontSize", &HudController::finalLevelFontSize);
    fields.Require("controlsRoot", &HudController::controlsRoot);
    fields.Add("attachButton", &HudController::attachButton);
    fields.Add("releaseButton", &HudController::releaseButton);
    fields.Add("columnButton", &HudController::columnButton);
    fields.Require("leftStick", &HudController::leftStick);
    fields.Require("rightStick", &HudController::rightStick);
    fields.Add("thirdStick", &HudController::thirdStick);
    fields.Add("stateButton", &HudController::stateButton);
    fields.Require("speedPanel", &HudController::speedPanel);
    fields.Require("hudAnimator", &HudController::hudAnimator);
    fields.Require("hudGroup", &HudController::hudGroup);
    fields.Require("listWindow", &HudController::listWindow);
    fields.Add("placeListWindow", &HudController::placeListWindow);
    fields.Add("minimap", &HudController::minimap);
    fields.Add("markerLayer", &HudController::markerLayer);
    fields.Add("stickPairNarrow", &HudController::stickPairNarrow);
    fields.Add("stickPairWide", &HudController::stickPairWide);
    fields.Add("thirdStickX", &HudController::thirdStickX);
    fields.Add("thirdStickWideX", &HudController::thirdStickWideX);
    fields.Add("thirdStickHigh", &HudController::thirdStickHigh);
    fields.Add("thirdStickLow", &HudController::thirdStickLow);
    fields.Add("buttonColumnX", &HudController::buttonColumnX);
    fields.Add("buttonColumnHigh", &HudController::buttonColumnHigh);
    fields.Add("buttonColumnLow", &HudController::buttonColumnLow);
    fields.Add("speedPanelLow", &HudController::speedPanelLow);
    fields.Add("speedPanelHigh", &HudController::speedPanelHigh);
}
SITEWORK_COMPONENT(HudController);

Ref<HudController> HudController::Instance() {
    return statics->instance;
}

// Tells whether the HUD is switched on for a game, not whether it can be seen: SetVisible(false,
// ...) by itself sets kHidden and leaves kShown alone, so the answer stays true while the HUD is
// merely hidden.
bool HudController::IsShown() {
    const Ref<HudController> hud = Instance();
    return hud && (hud->stateFlags & kShown) != 0;
}

// ---- Life cycle ---------------------------------------------------------------------------------------------------

void HudController::Awake() {
    ScaledCanvasBehaviour::Awake();
    // From here on the HUD enters itself in several global places: this reference, the location
    // panel's action, the highlight hook, the control input, the machine services and the
    // mission's progress view. OnDestroy gives each of them back, so a new entry here needs its
    // counterpart there.
    statics->instance = this;
    *LocationPanel::missionMachineAction = {this, &HudController::UseMissionMachine};
    // A machine whose parts unlock one after another marks the controls of those still held.
    PartUnlockSequenceHooks::Get().setAxisControlHighlight = [this](const std::string& axis, bool on) {
        SetAxisHighlight(axis, on);
    };
    ControlInput::Set(this);
    MachineServices::Get().hud = this;
    travelButton->GetClickEvent().Add({this, &HudController::ShowTravelList});
    // Held, it opens the map.
    travelButton->GetLongPressEvent().Add(&HudController::OpenMap);
    fleetButton->GetClickEvent().Add({this, &HudController::ShowFleetList});
    // Held, it opens the fleet's page of the machine menu.
    fleetButton->GetLongPressEvent().Add({this, &HudController::OpenFleetPage});
    cameraButton->GetClickEvent().Add({this, &HudController::ShowCameraViewList});
    cameraButton->GetLongPressEvent().Add([this] { screenshot = StartCoroutine(CaptureScreenshot()); });
    if (missionButton) {
        missionButton->GetClickEvent().Add(&HudController::ShowMissionHints);
        missionButton->GetLongPressEvent().Add(&HudController::OpenMissionPage);
    }
    if (menuButton) {
        menuButton->GetClickEvent().Add(&HudController::OpenMenuPage);
    }
    if (levelButton) {
        levelButton->GetClickEvent().Add(&HudController::OpenProfilePage);
    }
    MissionInterface::SetProgressView(this);
    if (stateButton) {
        stateButton->Clicked().Add({this, &HudController::ToggleMachineState});
    }
    // The cast gives null for an unset reference as well as for a control of another kind, and in
    // both cases no press is wired.
    if (auto* attach = dynamic_cast<HudButtonControl*>(attachButton.Get())) {
        attach->Clicked().Add({this, &HudController::PressAttachKey});
    }
    machineControls.Init();
    // The mission's message stands at the upper left, beside the third stick's reach and short of the map.
    if (thirdStick) {
        // The rectangle of the stick's hint group is used where there is one, and the stick's own
        // rectangle otherwise.
        const Ref<CanvasGroup> reach = thirdStick->hintGroup;
        messageClearOf.push_back(reach ? reach->GetComponent<RectTransform>()
                                       : thirdStick->GetComponent<RectTransform>());
    }
    if (minimap) {
        messageClearOf.push_back(minimap->GetComponent<RectTransform>());
    }
    // Has to come before the SetShown call at the end of this method, which already sets a state
    // on the animator.
    hudAnimator->Initialize();
    if (minimap) {
        minimap->Init();
    }
    // Subscribed here and not in SetShown, because this event has to arrive while the HUD's object
    // is inactive: its handler is what switches the HUD on when a game starts.
    EventChannelRegistry::InGameChanged += {this, &HudController::OnInGameChanged};
    optionsSubscription = GameOptions::Subscribe({this, &HudController::OnOptionChanged});
    levelSubscription = ProfileEvents::Get().levelBarChanged.Subscribe({this, &HudController::ShowLevelBar});
    periodSubscription = EconomyManager::Events().periodBarFill.Subscribe({this, &HudController::ShowPeriodFill});
    // Out of the game until it starts: nothing of the HUD shows or takes a touch.
    GetGameObject().SetActive(false);
    // A HUD that wakes while a game is already in progress may have missed the event of its start,
    // so it catches up here.
    if (GameFlags::IsInGame()) {
        SetShown(true);
    }
}

// Passes on the rectangles that Awake collected. The third stick and the minimap are both
// optional, so there may be one or none.
void HudController::KeepMessagesClear() {
    PopupManager::KeepInstructionClearOf(messageClearOf);
}

void HudController::ShowMachineIndicator(Machine& machine, Transform& at) {
    if (markerLayer) {
        markerLayer->ShowMachineMarker(machine, at);
    }
}

// The container has its own say: if its ShowsIndicator returns false, no marker is asked for even
// when the layer exists.
void HudController::ShowWorldIndicator(IMaterialContainer& source, Transform& at) {
    if (markerLayer && source.ShowsIndicator()) {
        markerLayer->ShowProgressMarker(source, at);
    }
}

void HudController::RemoveIndicators(Machine& machine) {
    if (markerLayer) {
        markerLayer->HideMachineMarker(machine);
    }
}

// Handles one list per call, the list window ahead of the place list, and returns what that
// window's Close reports. With no list open it returns false, which ends the loop in
// OnInGameChanged.
bool HudController::CloseOpenList() {
    // The braced list needs a single element type, hence the cast of the place list to its base. A
    // null reference stays null through the cast and is skipped by the test below.
    for (SelectionListWindow* window : {listWindow.Get(), static_cast<SelectionListWindow*>(placeListWindow.Get())}) {
        if (window && window->IsOpen()) {
            return window->Close();
        }
    }
    return false;
}

bool HudController::IsListOpen() const {
    return (listWindow && listWindow->IsOpen()) || (placeListWindow && placeListWindow->IsOpen());
}

void HudController::OnDestroy() {
    EventChannelRegistry::InGameChanged -= {this, &HudController::OnInGameChanged};
    // Must run before the control input is emptied further down: Release hides the controls on
    // condition that a control input is still set.
    Release();
    // Another HUD may have woken and taken over by now, and its entries must stay. The same care
    // is taken with each entry below. The highlight hook goes together with the reference since
    // Awake sets both; its lambda holds a plain pointer to this HUD, so left in place it would be
    // called on a destroyed object.
    if (statics->instance.Get() == this) {
        statics->instance = {};
        PartUnlockSequenceHooks::Get().setAxisControlHighlight = {};
    }
    if (*LocationPanel::missionMachineAction == Action(this, &HudController::UseMissionMachine)) {
        *LocationPanel::missionMachineAction = {};
    }
    // The cast matters because the HUD has several bases: the entry holds the address of the
    // IControlInput part, which can differ from the address of the whole object.
    if (ControlInput::Get().Get() == static_cast<IControlInput*>(this)) {
        ControlInput::Set({});
    }
    if (MachineServices::Get().hud.Get() == static_cast<IMachineHud*>(this)) {
        MachineServices::Get().hud = {};
    }
    if (MissionInterface::GetProgressView().Get() == static_cast<IMissionProgressView*>(this)) {
        MissionInterface::SetProgressView({});
    }
    ScaledCanvasBehaviour::OnDestroy();
}

void HudController::OnInGameChanged(const InGameChangedArgs& args) {
    if (!args.inGame) {
        // A list open as the game is left belongs to that game: the next one starts with none, and with the HUD.
        while (CloseOpenList()) {
        }
    }
    SetShown(args.inGame);
    if (!args.inGame && minimap) {
        // The places of the next game are new ones: no target and no marker stays from this one.
        minimap->ClearNavigationTarget(false);
        minimap->ClearMarkers();
    }
}

void HudController::OnOptionChanged(GameOption option) {
    // Dealt with ahead of the IsShown test so that cruiseOption keeps up with the option while the
    // HUD is not shown.
    if (option == GameOption::CruiseControlButton) {
        // Only a switch counts: a profile read in the course of play sets every option again, this one with it.
        const bool value = GameOptions::GetCruiseControlButton();
        const bool switched = value != cruiseOption;
        cruiseOption = value;
        if (switched && IsShown()) {
            ApplyCruiseControlOption();
        }
        return;
    }
    // Control options changed while the HUD is off need no work here, as SetShown(true) runs
    // RefreshControls anyway.
    if (!IsShown()) {
        return;
    }
    switch (option) {
    case GameOption::ControlMode:
    case GameOption::ControlVariant:
    case GameOption::ControlScheme: RefreshControls(); return;
    case GameOption::UnitSystem: speedPanel->RefreshUnitLabel(); return;
    default: return;
    }
}

InputAxisMapper& HudController::GetAxisMapper() {
    return PlayerInput::GetAxisMapper();
}

Ref<IUpdateChannel> HudController::GetInputChannel() {
    return PlayerInput::Instance();
}

void HudController::ShowToast(const std::string& text, int kind, int style, float seconds) {
    PopupManager::ShowToast(text, kind, style == kToastWithSound, seconds);
}

void HudController::ShowMessage(const std::string& title, const std::string& text) {
    PopupManager::ShowMessage(title, text);
}

// The style is not used. The routine is moved into the loading screen, so the caller's copy must
// not be run afterwards.
void HudController::RunBehindLoadingScreen(Routine job, int /*style*/, int flags) {
    // The world round the machine is streamed before the overlay goes.
    LoadingScreen::Show(std::move(job), {}, {}, true, flags);
}

// The arguments can be ignored because RefreshMissionButton asks the mission manager for the state
// itself.
void HudController::OnMissionStateChanged(const MissionStateChangedArgs& /*args*/) {
    RefreshMissionButton();
}

// ---- Shown and visible --------------------------------------------------------------------------------------------

void HudController::SetShown(bool show) {
    if (show) {
        // Set before the rest so that IsShown already answers true to whoever handles the shown
        // event raised below.
        stateFlags |= kShown;
        GetGameObject().SetActive(true);
        // Without an interface host there is no update channel to join, and OnManagedUpdate then
        // does not get its calls from here.
        if (const Ref<IInterfaceHost> host = InterfaceRoot::Host()) {
            SubscribeUpdate(host->GetUpdateChannel());
        }
        SetVisible(true, false);
        // SetShown(true) can come twice in a row, once from Awake and once from the game's start,
        // and without this flag each handler would be added twice. Hiding the HUD does not remove
        // them; Release does, so these events also reach a HUD that is switched off.
        if (!listening) {
            listening = true;
            EventChannelRegistry::MachineStateChanged += {this, &HudController::OnMachineStateChanged};
            EventChannelRegistry::MachineCoupled += {this, &HudController::OnCouplingChanged};
            EventChannelRegistry::CurrentMachineChanged += {this, &HudController::OnCurrentMachineChanged};
            EventChannelRegistry::MissionStateChanged += {this, &HudController::OnMissionStateChanged};
        }
        RefreshMissionButton();
        // A minimap the player has turned off stays off; the same test guards the hiding branch,
        // so the HUD does not touch that choice.
        if (minimap && minimap->IsUserEnabled()) {
            minimap->SetEnabled(true);
        }
        frameCounter = 0;
        EventChannelRegistry::InterfaceEvent.Raise(this, InterfaceEventArgs(kShownEvent));
        ResetControls();
        ConnectSpeedPanel();
        RefreshControls(); // which has the mission's message make way for the map and the controls
        // Level changes arrive by event, so the badge is filled once from the profile here. With
        // no profile loaded it keeps what it showed before.
        if (GameState* profile = SaveSlotManager::TryGetCurrentGameState()) {
            ShowLevelBar(profile->GetData().GetLevelBar());
        }
        return;
    }
    // Hiding a HUD that is already off ends here, so the hidden event is raised once for each time
    // it was shown.
    if ((stateFlags & kShown) == 0) {
        return;
    }
    if (minimap && minimap->IsUserEnabled()) {
        minimap->SetEnabled(false);
    }
    // Instant, as the object itself is switched off a few lines further on.
    SetVisible(false, true);
    machineControls.HideEveryControl();
    UnsubscribeUpdate();
    GetGameObject().SetActive(false);
    KeepMessagesClear();
    // Cleared before the event goes out, so its handlers see IsShown return false.
    stateFlags &= ~kShown;
    EventChannelRegistry::InterfaceEvent.Raise(this, InterfaceEventArgs(kHiddenEvent));
    ResetControls();
}

void HudController::SetVisible(bool show, bool instant) {
    if (show) {
        stateFlags &= ~kHidden;
        // The menu highlight outlives hiding. A HUD shown again while it is on returns to the
        // Active state and takes no touches, instead of the Normal state with touches let through.
        const bool highlighted = (stateFlags & kMenuHighlight) != 0;
        hudAnimator->SetState(highlighted ? UIState::Active : UIState::Normal, instant);
        hudGroup->SetInteractable(!highlighted);
        hudGroup->SetBlocksRaycasts(!highlighted);
        return;
    }
    hudGroup->SetInteractable(false);
    hudGroup->SetBlocksRaycasts(false);
    hudAnimator->SetState(UIState::Hidden, instant);
    // SetMenuHighlight reads this bit when the highlight ends, to send the animator back to Hidden
    // and not to Normal.
    stateFlags |= kHidden;
}

void HudController::SetMenuHighlight(bool on, bool instant) {
    if (on) {
        hudAnimator->SetState(UIState::Active, instant);
        hudGroup->SetInteractable(false);
        hudGroup->SetBlocksRaycasts(false);
        stateFlags |= kMenuHighlight;
        return;
    }
    stateFlags &= ~kMenuHighlight;
    hudGroup->SetInteractable(true);
    hudGroup->SetBlocksRaycasts(true);
    hudAnimator->SetState((stateFlags & kHidden) != 0 ? UIState::Hidden : UIState::Normal, instant);
}

void HudController::Release() {
    // Mirrors the block in SetShown: a handler added there has to be removed here too. The flag
    // makes a second call harmless for the events.
    if (listening) {
        listening = false;
        EventChannelRegistry::MachineStateChanged -= {this, &HudController::OnMachineStateChanged};
        EventChannelRegistry::MachineCoupled -= {this, &HudController::OnCouplingChanged};
        EventChannelRegistry::CurrentMachineChanged -= {this, &HudController::OnCurrentMachineChanged};
        EventChannelRegistry::MissionStateChanged -= {this, &HudController::OnMissionStateChanged};
    }
    UnsubscribeUpdate();
    if (ControlInput::Get()) {
        HideAllControls();
    }
}

// Counts calls and refreshes the speed on the one after the count is full. Were kRefreshFrames 3,
// three calls would raise the counter from 0 to 3 and the fourth would refresh and start again at
// 0.
void HudController::OnManagedUpdate() {
    if (frameCounter < kRefreshFrames) {
        ++frameCounter;
        return;
    }
    speedPanel->UpdateSpeed();
    frameCounter = 0;
}

void HudController::OpenFleetPage() {
    MachineMenuPanel::OpenPage(kFleetWindowId);
}

// ---- Speed panel --------------------------------------------------------------------------------------------------

void HudController::ConnectSpeedPanel() {
    speedPanel->SetMachine({this, &HudController::DisplaySpeed}, {this, &HudController::ToggleCruise},
                           {this, &HudController::IsCruiseEngaged});
}

float HudController::DisplaySpeed() {
    const Ref<Machine> machine = FleetManager::GetCurrentMachine();
    if (!machine) {
        return 0;
    }
    // The first value of the pair may be negative and is shown without its sign: -8 reads as 8.
    return std::abs(machine->GetDisplaySpeed().first);
}

void HudController::ShowDriveMode(const std::string& label) {
    if (speedPanel) {
        speedPanel->ShowMessage(label);
    }
}

void HudController::ToggleCruise(bool forceOff) {
    // The machine's own rule: it holds a speed only once it drives forwards at more than a walking pace.
    if (const Ref<Machine> machine = FleetManager::GetCurrentMachine()) {
        machine->ToggleCruiseControl(forceOff);
    }
}

bool HudController::IsCruiseEngaged() {
    const Ref<Machine> machine = FleetManager::GetCurrentMachine();
    return machine && machine->IsCruiseControlEngaged();
}

void HudController::ApplyCruiseControlOption() {
    const bool usable = GameOptions::GetCruiseControlButton();
    speedPanel->SetCruiseInteractable(usable);
    // Cruise control is forced off before the look is refreshed, so that the button is drawn from
    // the state it ends in. Allowing the option again does not engage it.
    if (!usable) {
        ToggleCruise(true);
    }
    speedPanel->RefreshCruiseLook();
}

// ---- The parts' calls, kept on the HUD for its callers and its handlers --------------------------------------------

void HudController::OnCurrentMachineChanged(const CurrentMachineChangedArgs& /*args*/) {
    // The part buttons belong to the machine just left, so they are forgotten before the controls
    // are refreshed for the new one.
    machineControls.ForgetPartButtons();
    RefreshControls();
}

// Without a UI manager the request is dropped silently.
void HudController::ShowPointer(bool autoHide, std::int32_t style, const Vector3& position) {
    if (const Ref<UIManager> interface = UIManager::Instance()) {
        interface->ShowPointer(autoHide, style, position);
    }
}

void HudController::OnMachineStateChanged(const MachineStateChangedArgs& args) {
    // Starts the count afresh, so the next speed refresh comes a full interval after the change.
    frameCounter = 0;
    machineControls.OnMachineStateChanged(args);
}

} // namespace sitework
