/// Which events an animated button or toggle raises; each getter of an event switches its bit on.
#pragma once

#include <cstdint>

namespace sitework {

enum ButtonEventFlags : std::int32_t {
    kButtonClick = 1,
    kButtonPointerDown = 2,
    kButtonPointerUp = 4,
    kButtonPointerEnter = 8,
    kButtonPointerExit = 16,
    kButtonLongPress = 32,
};

/// On which pointer events a slide button presses or clicks itself.
enum PointerEventMask : std::int32_t {
    kPointerMaskDown = 1,
    kPointerMaskUp = 2,
    kPointerMaskEnter = 4,
    kPointerMaskExit = 8,
};

} // namespace sitework
