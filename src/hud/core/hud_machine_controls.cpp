// The on-screen controls of the machine in hand: it shows the controls of the machine's state, leaves out the pedals
// or the lever and the steering as the player's options say, lays out the sticks and the button column for the
// machine's kind, adds and takes away a coupled machine's controls, and keeps the attach button's look.
#include "hud/core/hud_machine_controls.h"

#include "camera_input/input/player_input.h"
#include "camera_input/input/tilt_axis_control.h"
#include "data/config/game_options.h"
#include "data/localization/localization_manager.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/sprite.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/system/log.h"
#include "foundation/events/machine_events.h"
#include "hud/controls/control_input.h"
#include "hud/controls/on_screen_control.h"
#include "hud/controls/virtual_joystick.h"
#include "hud/core/control_group_binding.h"
#include "hud/core/hud_button_control.h"
#include "hud/core/hud_controller.h"
#include "hud/widgets/speed_display_widget.h"
#include "machines/controls/control_layout.h"
#include "machines/core/machine.h"
#include "machines/core/machine_kind.h"
#include "machines/fleet/fleet_manager.h"
#include "texts/hud.h"
#include "ui/canvas/interface_root.h"
#include "ui/controls/animated_button.h"
#include "ui/controls/ui_text.h"
#include "ui/icons/icon_id.h"

namespace sitework {
namespace {

// Empty while there is no player input or it has no tilt control, so callers test the result
// before using it.
Ref<TiltAxisControl> TiltControl() {
    const Ref<PlayerInput> input = PlayerInput::Instance();
    return input ? input->tiltControl : Ref<TiltAxisControl>();
}

// True when the player drives with the lever in place of the separate gas and brake pedals.
bool SecondControlOption() {
    return GameOptions::GetControlVariant() != 0;
}

} // namespace

// Has to run before the other calls, which walk the list gathered here and would find nothing to
// show or hide. The HUD's controls root must be set by then, as it is used untested.
void HudMachineControls::Init() {
    controls = hud.controlsRoot->GetGameObject().GetComponentsInChildren<OnScreenControl>(true);
    for (const Ref<OnScreenControl>& control : controls) {
        control->Init();
    }
}

// A control matches when it shares at least one bit with the mask: mask 6 reaches both the gas
// pedal (2) and the brake pedal (4). Controls that don't match keep the visibility they had, so a
// fresh layout has to hide everything first.
void HudMachineControls::SetVisibleMatching(std::int32_t mask, bool visible) {
    for (const Ref<OnScreenControl>& control : controls) {
        if (control && (control->controlKind & mask) != 0) {
            control->SetVisible(visible, true);
        }
    }
}

// Resets the controls without hiding them, and leaves the control mask and the remembered part
// buttons alone.
void HudMachineControls::ResetControls() {
    for (const Ref<OnScreenControl>& control : controls) {
        if (control) {
            control->Reset(true);
        }
    }
    if (const Ref<TiltAxisControl> tilt = TiltControl()) {
        tilt->ResetAxis();
    }
}

void HudMachineControls::HideAllControls() {
    HideEveryControl();
    hud.KeepMessagesClear();
}

// The control mask and what the parts asked of their buttons outlive the hiding. The mask
// therefore tells which set was applied last, not what is on screen, and ShowPartButtons can bring
// the part buttons back.
void HudMachineControls::HideEveryControl() {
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

// Cuts the group's mask down to the player's options, then shows what is left. A group of 30 (gas
// 2, brake 4, lever 8, steering 16) becomes 22 with pedals, or 24 with the lever; tilt steering
// takes 16 off as well, leaving 6 or 8. It hides nothing itself, so controls of an earlier set
// stay unless the caller has hidden them.
void HudMachineControls::ApplyControlSet(const ControlGroup& group) {
    controlMask = group.mask;
    controlMask &=
        SecondControlOption() ? ~(HudController::kGasPedal | HudController::kBrakePedal) : ~HudController::kPedalLever;
    if (PlayerInput::IsTiltSteering()) {
        controlMask &= ~HudController::kSteering;
    }
    SetVisibleMatching(controlMask, true);
    // A stick takes its axes from the group when its bit is in the mask. The left and right sticks
    // must exist by then; the third may be unset.
    if ((controlMask & HudController::kLeftStick) != 0) {
        ControlGroupBinding::ApplyToAxis(group, *hud.leftStick);
    }
    if ((controlMask & HudController::kRightStick) != 0) {
        ControlGroupBinding::ApplyToAxis(group, *hud.rightStick);
    }
    if ((controlMask & HudController::kThirdStick) != 0 && hud.thirdStick) {
        ControlGroupBinding::ApplyToAxis(group, *hud.thirdStick);
    }
}

void HudMachineControls::ShowControlsFor(const ControlGroup& group) {
    AddControlsOf(group);
    hud.KeepMessagesClear();
}

// The control mask is not widened by the added group: it goes on describing the machine in hand,
// and later overlap checks compare against that alone. An overlap is logged but doesn't stop the
// controls from showing.
void HudMachineControls::AddControlsOf(const ControlGroup& group) {
    if ((controlMask & group.mask) != 0) {
        Log::Warning("the controls of a coupled machine overlap those of the machine in hand ({:#x})",
                     controlMask & group.mask);
    }
    SetVisibleMatching(group.mask, true);
}

void HudMachineControls::HideControlsFor(const ControlGroup& group) {
    if ((controlMask & group.mask) != 0) {
        Log::Warning("hiding the controls of an uncoupled machine hides some of the machine in hand ({:#x})",
                     controlMask & group.mask);
    }
    SetVisibleMatching(group.mask, false);
    hud.KeepMessagesClear();
}

void HudMachineControls::SetupControls(std::int32_t state, const ControlLayout& layout) {
    ArrangeControls(state, layout);
    hud.KeepMessagesClear();
}

// Hiding comes first because the steps after it mostly add. The part buttons go with the rest, so
// they are put back once the machine's own set is applied. For an idle machine all of them stay
// hidden, while the parts' requests are kept for the next layout.
void HudMachineControls::ArrangeControls(std::int32_t state, const ControlLayout& layout) {
    HideEveryControl();
    if (state == Machine::kIdle) {
        return;
    }
    ApplyControlSet(layout.GetGroup(state));
    ShowPartButtons();
    if (hud.stateButton && (controlMask & ControlLayout::kStateToggleBit) != 0) {
        // The switch names the state it leads to.
        hud.stateButton->button->SetLabel(
            LocalizationManager::GetText(state == Machine::kDriving ? text::kHudWork : text::kHudDrive));
    }
    if (state != Machine::kDriving) {
        hud.speedPanel->SetShown(false);
        LayoutStickPair(false);
        return;
    }
    hud.speedPanel->SetShown(true);
    // Two sticks set wide apart do the driving here, so the speed panel moves up and the placing
    // of the third stick, the button column and the tilt control is skipped.
    if (layout.GetMachineKind() == MachineKind::Tracked) {
        hud.speedPanel->SetVerticalOffset(hud.speedPanelHigh);
        LayoutStickPair(true);
        return;
    }
    // The lever needs the room at the bottom: by default the panel sits at 200 with it and at 16
    // beside the pedals.
    hud.speedPanel->SetVerticalOffset(SecondControlOption() ? hud.speedPanelHigh : hud.speedPanelLow);
    const bool wide = layout.HasBits(Machine::kDriving, HudController::kWideDriving);
    // With tilt steering ApplyControlSet has left the steering control out, so what sat above it
    // can come down: by default the third stick from 200 to 24 and the button column from 330 to
    // 200.
    if (!PlayerInput::IsTiltSteering()) {
        LayoutThirdStick(wide, hud.thirdStickHigh);
        LayoutButtonColumn(hud.buttonColumnHigh);
        return;
    }
    // HideEveryControl took the tilt control away at the start of this layout, so it has to be
    // shown anew.
    if (const Ref<TiltAxisControl> tilt = TiltControl()) {
        tilt->SetShown(true, true);
    }
    LayoutThirdStick(wide, hud.thirdStickLow);
    LayoutButtonColumn(hud.buttonColumnLow);
}

// The right stick mirrors the left by negating x: the narrow default {28, 24} gives 28 and -28,
// the wide one 150 and -150, both at height 24.
void HudMachineControls::LayoutStickPair(bool wide) {
    const Vector2 place = wide ? hud.stickPairWide : hud.stickPairNarrow;
    hud.leftStick->GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition(place);
    hud.rightStick->GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition({-place.x, place.y});
}

void HudMachineControls::LayoutThirdStick(bool wide, float y) {
    if (hud.thirdStick) {
        hud.thirdStick->GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition(
            {wide ? hud.thirdStickWideX : hud.thirdStickX, y});
    }
}

void HudMachineControls::LayoutButtonColumn(float y) {
    if (hud.columnButton) {
        hud.columnButton->GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition({hud.buttonColumnX, y});
    }
}

// The machine's own layout must come before the host's controls, since it starts by hiding
// everything and would wipe them out. Making the mission's message give way is left to the caller,
// so that it happens once, after both sets are in place.
void HudMachineControls::ArrangeControlsFor(Machine& machine, std::int32_t state) {
    ArrangeControls(state, ControlLayout::Build(machine));
    // A machine without a cruise control would only show a button that does nothing.
    hud.speedPanel->SetCruiseAvailable(machine.HasCruiseControl());
    // A machine attached to another works with the host's controls of the same state beside its own.
    if (machine.IsAttachedToHost()) {
        if (const Ref<Machine> host = machine.GetHost()) {
            AddControlsOf(ControlLayout::Build(*host).GetGroup(state));
        }
    }
}

void HudMachineControls::RefreshControls() {
    const Ref<Machine> machine = FleetManager::GetCurrentMachine();
    // HideAllControls already has the message make way, hence the early return.
    if (!machine) {
        HideAllControls();
        return;
    }
    ArrangeControlsFor(*machine, machine->GetState());
    hud.KeepMessagesClear();
}

void HudMachineControls::OnMachineStateChanged(const MachineStateChangedArgs& args) {
    if (!args.machine) {
        return;
    }
    // The state comes from the event, not from the machine, so the layout doesn't depend on when
    // the machine takes the new state over.
    ArrangeControlsFor(*args.machine, args.newState);
    hud.KeepMessagesClear();
}

void HudMachineControls::OnCouplingChanged(const MachineCoupledArgs& args) {
    if (!args.first || !args.second || !args.first->IsActive()) {
        return;
    }
    // The second machine's controls are chosen by the state of the first, the one that must be
    // active for the coupling to matter here.
    const ControlGroup group = ControlLayout::Build(*args.second).GetGroup(args.first->GetState());
    if (args.coupled) {
        ShowControlsFor(group);
    } else {
        HideControlsFor(group);
    }
}

void HudMachineControls::ShowViewControls() {
    HideEveryControl();
    hud.speedPanel->SetShown(false);
    // Set directly instead of through ApplyControlSet, so neither the player's options nor a
    // group's stick bindings are applied. It is set after the hiding, and replaces the mask of the
    // last machine layout.
    controlMask = HudController::kViewControls | HudController::kRightStick | HudController::kLeftStick;
    SetVisibleMatching(controlMask, true);
    hud.KeepMessagesClear();
}

void HudMachineControls::ShowPartButtons() {
    // The machine's layout knows nothing of the attach and turn buttons: they show what the machine's parts last
    // asked, so that a piece held on a hook keeps its Release however often the controls are laid out anew.
    if (attachShown) {
        ShowAttachButton(true, attachEnabled, attachKind);
    }
    if (releaseShown) {
        ShowReleaseButton(true, releaseEnabled);
    }
}

// Clears the memory but hides nothing; the buttons go with the next layout. It has to come before
// that layout, or ShowPartButtons would bring back the previous machine's buttons. The kind can
// stay, as the next request to show the attach button overwrites it.
void HudMachineControls::ForgetPartButtons() {
    attachShown = false;
    attachEnabled = false;
    attachHolding = false;
    releaseShown = false;
    releaseEnabled = false;
}

void HudMachineControls::ShowAttachButton(bool visible, bool enabled, std::int32_t kind) {
    // Remembered even when the HUD has no such button, and before it is touched, because
    // ShowPartButtons repeats the request after a new layout.
    attachShown = visible;
    attachEnabled = enabled;
    if (!hud.attachButton) {
        return;
    }
    if (visible) {
        // The kind counts only when the button is to show, and must be stored before the look is
        // worked out from it.
        attachKind = kind;
        ApplyAttachLook();
    } else {
        // The next part to show the button starts from taking hold.
        attachHolding = false;
    }
    hud.attachButton->SetVisible(visible, false);
    hud.attachButton->SetActive(enabled);
}

void HudMachineControls::SetAttachHolding(bool holding) {
    // A repeated report of the same state ends here, without setting the icon and caption again.
    if (attachHolding == holding) {
        return;
    }
    attachHolding = holding;
    ApplyAttachLook();
}

// SetAttachHolding comes here without testing the button, so the cast also has to cover one that
// is missing or of another type. The look then stays as it was.
void HudMachineControls::ApplyAttachLook() {
    auto* button = dynamic_cast<HudButtonControl*>(hud.attachButton.Get());
    if (!button) {
        return;
    }
    if (button->icon) {
        std::shared_ptr<Sprite> sprite;
        // Without a release icon a held piece still gets the icon of its kind, and only the
        // caption tells that a press lets go. If no interface host exists either, the sprite stays
        // empty and the old icon remains.
        if (attachHolding && hud.attachReleaseIcon) {
            sprite = hud.attachReleaseIcon;
        } else if (const Ref<IInterfaceHost> host = InterfaceRoot::Host()) {
            sprite = host->GetSprite(attachKind == HudController::kCargoAttachKind ? IconId::CargoAttach
                                                                                   : IconId::HookAttach);
        }
        if (sprite) {
            button->icon->SetSprite(std::move(sprite));
        }
    }
    // The caption keeps its text id, so that a change of language words it anew.
    if (button->button) {
        auto* caption = dynamic_cast<UIText*>(button->button->label.Get());
        const TextId wording = attachHolding ? text::kHudRelease : text::kHudHook;
        // Localizes only when the wording changes, for instance from hook to release.
        if (caption && caption->textId != wording) {
            caption->textId = wording;
            caption->Localize();
        }
    }
}

void HudMachineControls::PressAttachKey() {
    // The button is the space bar of the hook or the attach point: one press, seen as a key going down next frame.
    InputAxisMapper& mapper = ControlInput::Mapper();
    mapper.PressVirtualKey(HudController::kAttachKey);
    mapper.ReleaseVirtualKey(HudController::kAttachKey);
}

// As with the attach button, the request is remembered first, so that it survives a new layout.
// Visible and enabled are separate: the button can show while it can't be pressed.
void HudMachineControls::ShowReleaseButton(bool visible, bool enabled) {
    releaseShown = visible;
    releaseEnabled = enabled;
    if (!hud.releaseButton) {
        return;
    }
    hud.releaseButton->SetVisible(visible, false);
    hud.releaseButton->SetActive(enabled);
}

void HudMachineControls::SetAxisHighlight(std::string_view axis, bool on) {
    // The axis name goes to every stick that is set; which stick carries that axis is not looked
    // up here.
    for (const Ref<VirtualJoystick>& stick : {hud.rightStick, hud.leftStick, hud.thirdStick}) {
        if (stick) {
            stick->SetAxisMarkers(axis, on);
        }
    }
}

// Changes the machine's state but lays out nothing itself; the controls and the state button's
// label follow through OnMachineStateChanged. Without a machine in hand, or with one that has no
// states to choose from, the tap does nothing.
void HudMachineControls::ToggleMachineState() {
    const Ref<Machine> machine = FleetManager::GetCurrentMachine();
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
} // namespace sitework
