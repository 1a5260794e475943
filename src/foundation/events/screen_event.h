/// What a screen or panel of the interface has just done: the code that `InterfaceEvent` carries.
#pragma once

#include "engine_api/resources/enum_names.h"

#include <cstdint>

namespace sitework {

enum class ScreenEvent : std::int32_t {
    MapOpened = 0,
    MapClosed = 1,
    MenuOpened = 2,
    MenuClosed = 3,
    HudShown = 4,
    HudHidden = 5,
    SiteHighlightStarted = 6,
    MenuPageTwoShown = 7, // the menu screen with three pages shows its second one
    MenuPageOneShown = 8,
    MenuPageThreeShown = 9,
    DialogOpened = 10,
    HudWindowOpened = 11,
    HudWindowClosed = 12,
    ShowroomOpened = 13,
    ShowroomClosed = 14,
};
SITEWORK_ENUM_NAMES(ScreenEvent, MapOpened, MapClosed, MenuOpened, MenuClosed, HudShown, HudHidden,
                    SiteHighlightStarted, MenuPageTwoShown, MenuPageOneShown, MenuPageThreeShown, DialogOpened,
                    HudWindowOpened, HudWindowClosed, ShowroomOpened, ShowroomClosed);

} // namespace sitework
