// The hints on the HUD's machine controls: the control of a kind lit with a notice of what it does (the gas pedal or
// the pedal lever as the player's control option has it, the steering by stick or by tilt), or lit silently for the
// sticks, the tracked machine's controls, the tool buttons and the view controls.
#include "hud/interface/control_hints.h"

#include "data/config/game_options.h"
#include "data/localization/localization.h"
#include "hud/controls/on_screen_control.h"
#include "hud/core/hud_controller.h"
#include "texts/hud.h"
#include "ui/popups/popup_manager.h"
#include "ui/sound/ui_sound_player.h"

namespace sitework {
namespace {

/// The first HUD control whose kind has one of the bits.
Ref<OnScreenControl> ControlOfKind(std::int32_t kind) {
    const Ref<HudController> hud = HudController::Instance();
    if (!hud) {
        return {};
    }
    for (const Ref<OnScreenControl>& control : hud->GetControls()) {
        if (control && (control->controlKind & kind) != 0) {
            return control;
        }
    }
    return {};
}

// Control kinds that get a highlight without a notice: the tracked machine's steering and pedals, the wide driving
// controls, the three sticks, the tool buttons and the view controls.
constexpr std::int32_t kTrackSteering = 32;
constexpr std::int32_t kTrackPedals = 64;
constexpr std::int32_t kToolButtons = 2048;
constexpr std::int32_t kSilentHintKinds = kTrackSteering | kTrackPedals | HudController::kWideDriving |
                                          HudController::kLeftStick | HudController::kRightStick |
                                          HudController::kThirdStick | kToolButtons | HudController::kViewControls;

bool IsSilentHint(std::int32_t flag) {
    return flag != 0 && (flag & (flag - 1)) == 0 && (flag & kSilentHintKinds) != 0;
}

/// The second control option puts the pedal lever in place of the two pedals.
bool PedalLeverInUse() {
    return GameOptions::GetControlVariant() != 0;
}

/// Control mode 1 steers with the on-screen stick; the other tilts the device.
constexpr std::int32_t kStickSteering = 1;

} // namespace

void ControlHints::ShowWindowHint(OnScreenControl& control, const std::string& text, bool showNotice) {
    control.SetHighlighted(true);
    if (showNotice) {
        PopupManager::ShowNotice(text);
    }
    PlayUISound(UISoundId::Hint);
}

void ControlHints::HideWindowHint(OnScreenControl& control, bool closeNotice) {
    control.SetHighlighted(false);
    if (closeNotice) {
        PopupManager::CloseNotice();
    }
}

bool ControlHints::ShowControlHint(std::int32_t controlFlag, std::int32_t showNotice) {
    if (!HudController::IsShown()) {
        return false;
    }
    const bool notice = showNotice != 0;
    std::int32_t kind = controlFlag;
    std::string text;
    switch (controlFlag) {
    case HudController::kGasPedal:
        kind = PedalLeverInUse() ? HudController::kPedalLever : HudController::kGasPedal;
        text = Localization::GetText(PedalLeverInUse() ? text::kHintPedalLever : text::kHintGasPedal);
        break;
    case HudController::kBrakePedal:
        if (PedalLeverInUse()) {
            return false;
        }
        text = Localization::GetText(text::kHintBrakePedal);
        break;
    case HudController::kPedalLever: text = Localization::GetText(text::kHintPedalLever); break;
    case HudController::kSteering:
        text = Localization::GetText(GameOptions::GetControlMode() == kStickSteering ? text::kHintSteerStick
                                                                                     : text::kHintSteerTilt);
        break;
    default:
        if (IsSilentHint(controlFlag)) {
            if (const Ref<OnScreenControl> control = ControlOfKind(kind)) {
                ShowWindowHint(*control, {}, false);
            }
        }
        return true;
    }
    if (const Ref<OnScreenControl> control = ControlOfKind(kind)) {
        ShowWindowHint(*control, text, notice);
    }
    return true;
}

void ControlHints::HideControlHint(std::int32_t controlFlag, std::int32_t closeNotice) {
    const bool close = closeNotice != 0;
    const auto hide = [](std::int32_t kind, bool closing) {
        if (const Ref<OnScreenControl> control = ControlOfKind(kind)) {
            HideWindowHint(*control, closing);
        } else if (closing) {
            PopupManager::CloseNotice();
        }
    };
    switch (controlFlag) {
    case HudController::kGasPedal:
        hide(HudController::kGasPedal, false);
        hide(HudController::kPedalLever, close);
        break;
    case HudController::kBrakePedal:
        hide(HudController::kBrakePedal, false);
        hide(HudController::kPedalLever, close);
        break;
    case HudController::kPedalLever:
        hide(HudController::kGasPedal, false);
        hide(HudController::kBrakePedal, false);
        hide(HudController::kPedalLever, close);
        break;
    case HudController::kSteering: hide(HudController::kSteering, close); break;
    default:
        if (IsSilentHint(controlFlag)) {
            hide(controlFlag, false);
        }
        break;
    }
}

} // namespace sitework
