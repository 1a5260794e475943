// Tells when the size of the screen has changed since it was last asked.
#include "foundation/core/screen_size_watch.h"

#include "engine_api/system/screen.h"

namespace sitework {

bool ScreenSizeWatch::Changed() {
    const int currentWidth = Screen::Width();
    const int currentHeight = Screen::Height();
    if (width == currentWidth && height == currentHeight) {
        return false;
    }
    width = currentWidth;
    height = currentHeight;
    return true;
}

} // namespace sitework
