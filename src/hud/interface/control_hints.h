/// The tutorials' hints on the HUD's machine controls, which the interface manager gives on a mission's asking: a
/// control kind (a bit of `HudController::ControlKind`) lit, with or without a notice.
#pragma once

#include <cstdint>
#include <string>

namespace sitework {

class OnScreenControl;

class ControlHints {
public:
    /// False while the HUD is hidden, or for a brake pedal that the pedal lever stands in for.
    static bool ShowControlHint(std::int32_t controlFlag, std::int32_t showNotice);
    static void HideControlHint(std::int32_t controlFlag, std::int32_t closeNotice);
    static void ShowWindowHint(OnScreenControl& control, const std::string& text, bool showNotice);
    static void HideWindowHint(OnScreenControl& control, bool closeNotice);
};

} // namespace sitework
