// The in-game heads-up display: the buttons that open the travel, fleet and camera-view lists, the speed read-out, and
// the on-screen controls of the machine in the player's hands, which it lays out for the machine's state, the player's
// control options and what is coupled to the machine.
#include "hud/core/hud_controller.h"

#include "camera_input/camera/game_camera_controller.h"
#include "camera_input/camera/machine_camera_view.h"
#include "camera_input/input/player_input.h"
#include "camera_input/input/tilt_axis_control.h"
#include "career/finance/economy_manager.h"
#include "career/profile/game_state.h"
#include "career/profile/profile_events.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/config/game_options.h"
#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/sprite.h"
#include "engine_api/canvas/text.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "engine_api/system/screen.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/events/game_state_events.h"
#include "foundation/events/interface_events.h"
#include "foundation/events/machine_events.h"
#include "foundation/events/mission_events.h"
#include "foundation/io/file_store.h"
#include "foundation/tasks/task_library_host.h"
#include "hud/controls/on_screen_control.h"
#include "hud/controls/virtual_joystick.h"
#include "hud/core/control_group_binding.h"
#include "hud/core/hud_button_control.h"
#include "hud/interface/ui_manager.h"
#include "hud/map/minimap.h"
#include "hud/pick_lists/selection_list_entry.h"
#include "hud/pick_lists/selection_list_window.h"
#include "hud/widgets/speed_display_widget.h"
#include "hud/widgets/world_marker_layer.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "machines/controls/control_layout.h"
#include "machines/core/i_material_container.h"
#include "machines/core/machine.h"
#include "machines/core/machine_kind.h"
#include "machines/core/machine_services.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/data/mission_manager.h"
#include "screens/career/career_window_id.h"
#include "screens/fleet/machine_menu_panel.h"
#include "screens/fleet/machine_window_id.h"
#include "services/social/screenshot_share.h"
#include "texts/hud.h"
#include "texts/services.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/canvas/interface_root.h"
#include "ui/controls/animated_button.h"
#include "ui/controls/ui_text.h"
#include "ui/icons/icon_id.h"
#include "ui/loading/loading_screen.h"
#include "ui/popups/popup_manager.h"

#include <chrono>
#include <filesystem>
#include <fstream>

namespace sitework {
namespace {

struct HudStatics {
    Ref<HudController> instance;
};
EngineStatic<HudStatics> statics;

/// The toasts that refuse the travel list: merged among themselves, with their sound, for three seconds.
constexpr std::int32_t kTravelToastId = -20;
constexpr float kToastSeconds = 3.0f;
/// The notice of the mission button when no mission runs.
constexpr std::int32_t kNoMissionToastId = -78;
/// The notice that tells where a picture went.
constexpr std::int32_t kPictureToastId = -80;
constexpr float kPictureToastSeconds = 4.0f;
constexpr float kNoMissionToastSeconds = 2.0f;
/// The toast style of the machines that plays the notice sound.
constexpr int kToastWithSound = 1;

Ref<Machine> CurrentMachine() {
    const Ref<FleetManager> fleet = FleetManager::Instance();
    return fleet ? fleet->GetCurrentMachine() : Ref<Machine>();
}

Ref<TiltAxisControl> TiltControl() {
    const Ref<PlayerInput> input = PlayerInput::Instance();
    return input ? input->tiltControl : Ref<TiltAxisControl>();
}

bool SecondControlOption() {
    return GameOptions::GetControlVariant() != 0;
}

} // namespace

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

bool HudController::IsShown() {
    const Ref<HudController> hud = Instance();
    return hud && (hud->stateFlags & kShown) != 0;
}

// ---- Life cycle ---------------------------------------------------------------------------------------------------

void HudController::Awake() {
    ScaledCanvasBehaviour::Awake();
    statics->instance = this;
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
    if (auto* attach = dynamic_cast<HudButtonControl*>(attachButton.Get())) {
        attach->Clicked().Add({this, &HudController::PressAttachKey});
    }
    controls = controlsRoot->GetGameObject().GetComponentsInChildren<OnScreenControl>(true);
    for (const Ref<OnScreenControl>& control : controls) {
        control->Init();
    }
    hudAnimator->Initialize();
    if (minimap) {
        minimap->Init();
    }
    EventChannelRegistry::InGameChanged += {this, &HudController::OnInGameChanged};
    optionsSubscription = GameOptions::Subscribe({this, &HudController::OnOptionChanged});
    levelSubscription = ProfileEvents::Get().levelBarChanged.Subscribe({this, &HudController::ShowLevelBar});
    periodSubscription = EconomyManager::Events().periodBarFill.Subscribe({this, &HudController::ShowPeriodFill});
    // Out of the game until it starts: nothing of the HUD shows or takes a touch.
    GetGameObject().SetActive(false);
    if (GameFlags::IsInGame()) {
        SetShown(true);
    }
}

void HudController::ShowMachineIndicator(Machine& machine, Transform& at) {
    if (markerLayer) {
        markerLayer->ShowMachineMarker(machine, at);
    }
}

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

void HudController::OpenMap() {
    UIManager::SetMapMode(true, true, true, true);
}

void HudController::OpenMenuPage() {
    UIManager::OpenPage(UIManager::kPageFlagsAll, ToWindowId(CareerWindowId::Home), 0);
}

void HudController::OpenProfilePage() {
    if (MissionManager::IsIntroMissionActive()) {
        return;
    }
    UIManager::OpenPage(UIManager::kPageFlagsAll, ToWindowId(CareerWindowId::Profile), 0);
}

void HudController::OpenMissionPage() {
    const CareerWindowId page =
        MissionManager::IsMissionRunning() ? CareerWindowId::RunningMission : CareerWindowId::Jobs;
    UIManager::OpenPage(UIManager::kPageFlagsAll, ToWindowId(page), 0);
}

void HudController::OnDestroy() {
    EventChannelRegistry::InGameChanged -= {this, &HudController::OnInGameChanged};
    Release();
    if (statics->instance.Get() == this) {
        statics->instance = {};
    }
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
    SetShown(args.inGame);
    if (!args.inGame && minimap) {
        // The places of the next game are new ones: no target and no marker stays from this one.
        minimap->ClearNavigationTarget(false);
        minimap->ClearMarkers();
    }
}

void HudController::OnOptionChanged(GameOption option) {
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

void HudController::RunBehindLoadingScreen(Routine job, int /*style*/, int flags) {
    // The world round the machine is streamed before the overlay goes.
    LoadingScreen::Show(std::move(job), {}, {}, true, flags);
}

// ---- The mission button ----------------------------------------------------------------------------------------

void HudController::SetMissionProgress(float progress, float stageRatio) {
    if (missionProgressBar) {
        missionProgressBar->SetFillAmount(progress);
    }
    if (stageProgressBar) {
        stageProgressBar->SetFillAmount(stageRatio);
    }
}

void HudController::RefreshMissionButton() {
    if (!missionButton) {
        return;
    }
    if (MissionManager::IsMissionRunning()) {
        missionButton->SetIcon(missionRunningIcon);
        return;
    }
    missionButton->SetIcon(missionIdleIcon);
    SetMissionProgress(0, 0);
}

void HudController::OnMissionStateChanged(const MissionStateChangedArgs& /*args*/) {
    RefreshMissionButton();
}

void HudController::ShowMissionHints() {
    if (MissionManager::IsMissionRunning()) {
        MissionManager::ShowObjectiveHints();
    } else {
        PopupManager::ShowToastById(text::kHudNoMissionRunning, kNoMissionToastId, true, kNoMissionToastSeconds, 0.0f);
    }
}

// ---- Shown and visible --------------------------------------------------------------------------------------------

void HudController::SetShown(bool show) {
    if (show) {
        stateFlags |= kShown;
        GetGameObject().SetActive(true);
        if (const Ref<IInterfaceHost> host = InterfaceRoot::Host()) {
            SubscribeUpdate(host->GetUpdateChannel());
        }
        SetVisible(true, false);
        if (!listening) {
            listening = true;
            EventChannelRegistry::MachineStateChanged += {this, &HudController::OnMachineStateChanged};
            EventChannelRegistry::MachineCoupled += {this, &HudController::OnCouplingChanged};
            EventChannelRegistry::CurrentMachineChanged += {this, &HudController::OnCurrentMachineChanged};
            EventChannelRegistry::MissionStateChanged += {this, &HudController::OnMissionStateChanged};
        }
        RefreshMissionButton();
        if (minimap && minimap->IsUserEnabled()) {
            minimap->SetEnabled(true);
        }
        frameCounter = 0;
        EventChannelRegistry::InterfaceEvent.Raise(this, InterfaceEventArgs(kShownEvent));
        ResetControls();
        ConnectSpeedPanel();
        RefreshControls();
        if (GameState* profile = SaveSlotManager::TryGetCurrentGameState()) {
            ShowLevelBar(profile->GetData().GetLevelBar());
        }
        return;
    }
    if ((stateFlags & kShown) == 0) {
        return;
    }
    if (minimap && minimap->IsUserEnabled()) {
        minimap->SetEnabled(false);
    }
    SetVisible(false, true);
    HideAllControls();
    UnsubscribeUpdate();
    GetGameObject().SetActive(false);
    stateFlags &= ~kShown;
    EventChannelRegistry::InterfaceEvent.Raise(this, InterfaceEventArgs(kHiddenEvent));
    ResetControls();
}

void HudController::SetVisible(bool show, bool instant) {
    if (show) {
        stateFlags &= ~kHidden;
        const bool highlighted = (stateFlags & kMenuHighlight) != 0;
        hudAnimator->SetState(highlighted ? UIState::Active : UIState::Normal, instant);
        hudGroup->SetInteractable(!highlighted);
        hudGroup->SetBlocksRaycasts(!highlighted);
        return;
    }
    hudGroup->SetInteractable(false);
    hudGroup->SetBlocksRaycasts(false);
    hudAnimator->SetState(UIState::Hidden, instant);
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

void HudController::ShowPeriodFill(float fill) {
    if (periodBar) {
        periodBar->SetFillAmount(Mathf::Clamp01(fill));
    }
}

// ---- Level bar ----------------------------------------------------------------------------------------------------

void HudController::ShowLevelBar(const LevelBar& bar) {
    if (bar.bonus) {
        SetLevelBarFinal(bar.progress);
    } else {
        SetLevelBar(bar.level, bar.progress);
    }
}

void HudController::SetLevelBar(std::int32_t level, float fill) {
    if (!levelButton) {
        return;
    }
    if (levelFill) {
        levelFill->SetColor(ValueTextFormatter::PaletteTint(kLevelColour));
        levelFill->SetFillAmount(fill);
    }
    levelButton->SetLabel(std::to_string(level));
    if (levelButton->label) {
        levelButton->label->SetFontSize(levelFontSize);
    }
}

void HudController::SetLevelBarFinal(float fill) {
    if (!levelButton) {
        return;
    }
    if (levelFill) {
        levelFill->SetFillAmount(fill);
        levelFill->SetColor(ValueTextFormatter::PaletteTint(kFinalLevelColour));
    }
    levelButton->SetLabel(kFinalLevelMark);
    if (levelButton->label) {
        levelButton->label->SetFontSize(finalLevelFontSize);
    }
}

// ---- Speed panel --------------------------------------------------------------------------------------------------

void HudController::ConnectSpeedPanel() {
    speedPanel->SetMachine({this, &HudController::DisplaySpeed}, {this, &HudController::ToggleCruise});
}

float HudController::DisplaySpeed() {
    const Ref<Machine> machine = CurrentMachine();
    if (!machine) {
        return 0;
    }
    return std::abs(GameOptions::GetUnitSystem() == SpeedDisplayWidget::kMetricUnits
                        ? machine->GetDisplaySpeed().first
                        : machine->GetDisplaySpeed().second);
}

void HudController::ShowDriveMode(const std::string& label) {
    if (speedPanel) {
        speedPanel->ShowMessage(label);
    }
}

void HudController::ToggleCruise(bool forceOff) {
    // The machine's own rule: it holds a speed only once it drives forwards at more than a walking pace.
    if (const Ref<Machine> machine = CurrentMachine()) {
        machine->ToggleCruiseControl(forceOff);
    }
}

// ---- Machine controls ---------------------------------------------------------------------------------------------

void HudController::SetVisibleMatching(std::int32_t mask, bool visible) {
    for (const Ref<OnScreenControl>& control : controls) {
        if (control && (control->controlKind & mask) != 0) {
            control->SetVisible(visible, true);
        }
    }
}

void HudController::ResetControls() {
    for (const Ref<OnScreenControl>& control : controls) {
        if (control) {
            control->Reset(true);
        }
    }
    if (const Ref<TiltAxisControl> tilt = TiltControl()) {
        tilt->ResetAxis();
    }
}

void HudController::HideAllControls() {
    ResetControls();
    for (const Ref<OnScreenControl>& control : controls) {
        if (control) {
            control->SetVisible(false, true);
        }
    }
    if (const Ref<TiltAxisControl> tilt = TiltControl()) {
        tilt->SetShown(false, true);
    }
}

void HudController::ApplyControlSet(const ControlGroup& group) {
    controlMask = group.mask;
    controlMask &= SecondControlOption() ? ~(kGasPedal | kBrakePedal) : ~kPedalLever;
    if (PlayerInput::IsTiltSteering()) {
        controlMask &= ~kSteering;
    }
    SetVisibleMatching(controlMask, true);
    if ((controlMask & kLeftStick) != 0) {
        ControlGroupBinding::ApplyToAxis(group, *leftStick);
    }
    if ((controlMask & kRightStick) != 0) {
        ControlGroupBinding::ApplyToAxis(group, *rightStick);
    }
    if ((controlMask & kThirdStick) != 0 && thirdStick) {
        ControlGroupBinding::ApplyToAxis(group, *thirdStick);
    }
}

void HudController::ShowControlsFor(const ControlGroup& group) {
    if ((controlMask & group.mask) != 0) {
        Log::Warning("the controls of a coupled machine overlap those of the machine in hand ({:#x})",
                     controlMask & group.mask);
    }
    SetVisibleMatching(group.mask, true);
}

void HudController::HideControlsFor(const ControlGroup& group) {
    if ((controlMask & group.mask) != 0) {
        Log::Warning("hiding the controls of an uncoupled machine hides some of the machine in hand ({:#x})",
                     controlMask & group.mask);
    }
    SetVisibleMatching(group.mask, false);
}

void HudController::SetupControls(std::int32_t state, const ControlLayout& layout) {
    HideAllControls();
    if (state == Machine::kIdle) {
        return;
    }
    ApplyControlSet(layout.GetGroup(state));
    if (stateButton && (controlMask & ControlLayout::kStateToggleBit) != 0) {
        // The switch names the state it leads to.
        stateButton->button->SetLabel(
            LocalizationManager::GetText(state == Machine::kDriving ? text::kHudWork : text::kHudDrive));
    }
    if (state != Machine::kDriving) {
        speedPanel->SetShown(false);
        LayoutStickPair(false);
        return;
    }
    speedPanel->SetShown(true);
    if (layout.GetMachineKind() == MachineKind::Tracked) {
        speedPanel->SetVerticalOffset(speedPanelHigh);
        LayoutStickPair(true);
        return;
    }
    speedPanel->SetVerticalOffset(SecondControlOption() ? speedPanelHigh : speedPanelLow);
    const bool wide = layout.HasBits(Machine::kDriving, kWideDriving);
    if (!PlayerInput::IsTiltSteering()) {
        LayoutThirdStick(wide, thirdStickHigh);
        LayoutButtonColumn(buttonColumnHigh);
        return;
    }
    if (const Ref<TiltAxisControl> tilt = TiltControl()) {
        tilt->SetShown(true, true);
    }
    LayoutThirdStick(wide, thirdStickLow);
    LayoutButtonColumn(buttonColumnLow);
}

void HudController::LayoutStickPair(bool wide) {
    const Vector2 place = wide ? stickPairWide : stickPairNarrow;
    leftStick->GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition(place);
    rightStick->GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition({-place.x, place.y});
}

void HudController::LayoutThirdStick(bool wide, float y) {
    if (thirdStick) {
        thirdStick->GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition(
            {wide ? thirdStickWideX : thirdStickX, y});
    }
}

void HudController::LayoutButtonColumn(float y) {
    if (columnButton) {
        columnButton->GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition({buttonColumnX, y});
    }
}

void HudController::ShowCoupledControls(Machine& machine, std::int32_t state) {
    if (machine.IsAttachedToHost()) {
        if (const Ref<Machine> host = machine.GetHost()) {
            ShowControlsFor(ControlLayout::Build(*host).GetGroup(state));
        }
    }
}

void HudController::RefreshControls() {
    const Ref<Machine> machine = CurrentMachine();
    if (!machine) {
        HideAllControls();
        return;
    }
    const std::int32_t state = machine->GetState();
    SetupControls(state, ControlLayout::Build(*machine));
    ShowCoupledControls(*machine, state);
}

void HudController::OnMachineStateChanged(const MachineStateChangedArgs& args) {
    frameCounter = 0;
    if (!args.machine) {
        return;
    }
    SetupControls(args.newState, ControlLayout::Build(*args.machine));
    ShowCoupledControls(*args.machine, args.newState);
}

void HudController::OnCurrentMachineChanged(const CurrentMachineChangedArgs& /*args*/) {
    RefreshControls();
}

void HudController::OnCouplingChanged(const MachineCoupledArgs& args) {
    if (!args.first || !args.second || !args.first->IsActive()) {
        return;
    }
    const ControlGroup group = ControlLayout::Build(*args.second).GetGroup(args.first->GetState());
    if (args.coupled) {
        ShowControlsFor(group);
    } else {
        HideControlsFor(group);
    }
}

void HudController::ShowViewControls() {
    HideAllControls();
    speedPanel->SetShown(false);
    controlMask = kViewControls | kRightStick | kLeftStick;
    SetVisibleMatching(controlMask, true);
}

void HudController::ShowAttachButton(bool visible, bool enabled, std::int32_t kind) {
    if (!attachButton) {
        return;
    }
    if (visible) {
        attachKind = kind;
        ApplyAttachLook();
    } else {
        // The next part to show the button starts from taking hold.
        attachHolding = false;
    }
    attachButton->SetVisible(visible, false);
    attachButton->SetActive(enabled);
}

void HudController::SetAttachHolding(bool holding) {
    if (attachHolding == holding) {
        return;
    }
    attachHolding = holding;
    ApplyAttachLook();
}

void HudController::ApplyAttachLook() {
    auto* button = dynamic_cast<HudButtonControl*>(attachButton.Get());
    if (!button) {
        return;
    }
    if (button->icon) {
        std::shared_ptr<Sprite> sprite;
        if (attachHolding && attachReleaseIcon) {
            sprite = attachReleaseIcon;
        } else if (const Ref<IInterfaceHost> host = InterfaceRoot::Host()) {
            sprite = host->GetSprite(attachKind == kCargoAttachKind ? IconId::CargoAttach : IconId::HookAttach);
        }
        if (sprite) {
            button->icon->SetSprite(std::move(sprite));
        }
    }
    // The caption keeps its text id, so that a change of language words it anew.
    if (button->button) {
        auto* caption = dynamic_cast<UIText*>(button->button->label.Get());
        const TextId wording = attachHolding ? text::kHudRelease : text::kHudHook;
        if (caption && caption->textId != wording) {
            caption->textId = wording;
            caption->Localize();
        }
    }
}

void HudController::PressAttachKey() {
    // The button is the space bar of the hook or the attach point: one press, seen as a key going down next frame.
    InputAxisMapper& mapper = ControlInput::Mapper();
    mapper.PressVirtualKey(kAttachKey);
    mapper.ReleaseVirtualKey(kAttachKey);
}

void HudController::ShowReleaseButton(bool visible, bool enabled) {
    if (!releaseButton) {
        return;
    }
    releaseButton->SetVisible(visible, false);
    releaseButton->SetActive(enabled);
}

void HudController::ShowPointer(bool autoHide, std::int32_t style, const Vector3& position) {
    if (const Ref<UIManager> interface = UIManager::Instance()) {
        interface->ShowPointer(autoHide, style, position);
    }
}

void HudController::SetAxisHighlight(std::string_view axis, bool on) {
    for (const Ref<VirtualJoystick>& stick : {rightStick, leftStick, thirdStick}) {
        if (stick) {
            stick->SetAxisMarkers(axis, on);
        }
    }
}

void HudController::ToggleMachineState() {
    const Ref<Machine> machine = CurrentMachine();
    if (!machine || !machine->HasSelectableStates()) {
        return;
    }
    // A machine on support legs lowers them before it works, and lifts them when it drives again.
    if (machine->HasSupportParts()) {
        machine->ToggleWorkMode();
    } else {
        machine->CycleState();
    }
}

// ---- Pick lists ---------------------------------------------------------------------------------------------------

void HudController::ShowList(std::vector<SelectionListEntry> entries, std::int32_t mode) {
    listWindow->Show(std::move(entries), mode);
}

void HudController::ShowTravelList() {
    const Ref<Machine> machine = CurrentMachine();
    if (!machine) {
        return;
    }
    if (machine->GetControlKind() == Machine::kStationaryMachine) {
        PopupManager::ShowToastById(text::kHudNoTravelInCarrier, kTravelToastId, true, kToastSeconds, 0);
        return;
    }
    const Ref<MachineRecord> record = FleetManager::Instance()->GetCurrentMachineRecord();
    if (record && record->state == MachineRecord::kAtSite) {
        PopupManager::ShowToastById(text::kHudNoTravelAtSite, kTravelToastId, true, kToastSeconds, 0);
        return;
    }
    std::vector<SelectionListEntry> entries;
    if (const Ref<LocationManager> locations = LocationManager::Instance()) {
        for (const std::unique_ptr<Location>& location : locations->GetQuietLocations().Values()) {
            if (location->kind == LocationKind::JobSite && location->IsAvailable()) {
                entries.push_back(SelectionListEntry::FromLocation(location.get()));
            }
        }
        for (const std::unique_ptr<Location>& location : locations->GetMainLocations().Values()) {
            if (location->IsUnlocked()) {
                entries.push_back(SelectionListEntry::FromLocation(location.get()));
            }
        }
    }
    ShowList(std::move(entries), SelectionListWindow::kPlaces);
}

void HudController::ShowFleetList() {
    const Ref<FleetManager> fleet = FleetManager::Instance();
    if (!fleet) {
        return;
    }
    std::vector<SelectionListEntry> entries;
    const std::vector<Ref<MachineRecord>>& records = fleet->GetFleetList().inWorld;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Ref<MachineRecord>& record = records[i];
        if (!record || !record->IsSwitchable() || !record->machine || record->machine->hideInFleetList) {
            continue;
        }
        // The index, not the record: the list may change before the player picks.
        entries.push_back(SelectionListEntry::FromMachine(
            [i] {
                const Ref<FleetManager> owner = FleetManager::Instance();
                if (!owner || i >= owner->GetFleetList().inWorld.size()) {
                    return;
                }
                if (const Ref<MachineRecord> picked = owner->GetFleetList().inWorld[i]; picked && picked->machine) {
                    owner->SwitchToMachine(picked->machine, false, false);
                }
            },
            *record));
    }
    ShowList(std::move(entries), SelectionListWindow::kMachines);
}

void HudController::ShowCameraViewList() {
    const Ref<Machine> machine = CurrentMachine();
    std::vector<SelectionListEntry> entries;
    if (machine && GameCameraController::Instance()) {
        for (const Ref<MachineCameraView>& view : GameCameraController::GetViewsForState(machine->GetState())) {
            if (view) {
                entries.push_back(
                    SelectionListEntry::FromCameraView([view] { GameCameraController::SelectView(view); }, *view));
            }
        }
    }
    ShowList(std::move(entries), SelectionListWindow::kCameraViews);
}

Routine HudController::CaptureScreenshot() {
    // The picture stays on the device and is shown to the player alone: it needs no consent to share anything.
    SetVisible(false, true);
    PopupManager::ShowScreenshotOverlay(true);
    co_await EndOfFrame();
    const int width = Screen::Width();
    const int height = Screen::Height();
    auto texture = std::make_shared<Texture2D>(width, height, TextureFormat::RGB24, false);
    texture->ReadPixels({0, 0, static_cast<float>(width), static_cast<float>(height)}, 0, 0);
    PopupManager::ShowScreenshotOverlay(false);
    SetVisible(true, true);
    // Where the build shares pictures and the player agreed, it goes to the player's pictures folder.
    if (ScreenshotShare::IsSharingAllowed()) {
        ScreenshotShare::Upload(texture, {}, [](const std::filesystem::path& shared) {
            if (!shared.empty()) {
                PopupManager::ShowToast(Localization::Format(text::kScreenshotSavedNotice, shared.string()),
                                        kPictureToastId, true, kPictureToastSeconds);
            }
        });
        co_return;
    }
    // Kept among the player's files, numbered by the moment it was taken.
    const std::filesystem::path folder = FileStore::PersistentDataPath() / "pictures";
    const auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::filesystem::path file = folder / fmt::format("picture-{}.png", stamp);
    // Encoding and writing take long enough to stall a frame, so a worker does them; the pixels stay with the
    // handler that reports the outcome, which lets them go on the main thread once the work has ended.
    const Texture2D* pixels = texture.get();
    TaskLibraryHost::RunInBackground<bool>(
        [pixels, folder, file] {
            std::error_code error;
            std::filesystem::create_directories(folder, error);
            const std::vector<std::uint8_t> png = pixels->EncodeToPNG();
            std::ofstream out(file, std::ios::binary);
            out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
            return static_cast<bool>(out);
        },
        [texture, file](ResultTask<bool>& written) {
            if (written.Result()) {
                PopupManager::ShowToast(
                    fmt::format("{} {}", Localization::GetText(text::kHudPictureSaved), file.string()), kPictureToastId,
                    true, kPictureToastSeconds);
            } else {
                Log::Warning("the picture could not be written to {}", file.string());
            }
        });
}

} // namespace sitework
