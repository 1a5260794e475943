// Keeps the display awake while the game runs, or hands its sleep back to the desktop.
#include "services/device/sleep_control.h"

#include "engine_api/resources/field_table.h"
#include "engine_api/system/screen.h"

namespace sitework {

void SleepControl::SetNeverSleep(bool on) {
    Screen::SetSleepTimeout(on ? Screen::kNeverSleep : Screen::kSystemSetting);
}

void SleepControl::Start() {
    Screen::SetSleepTimeout(Screen::kNeverSleep);
}

SITEWORK_COMPONENT(SleepControl);

} // namespace sitework
