// The picture that the game draws.
#include "engine_api/system/screen.h"

#include "engine/system/host.h"

namespace sitework {

int Screen::Width() {
    return CurrentResolution().width;
}

int Screen::Height() {
    return CurrentResolution().height;
}

Resolution Screen::CurrentResolution() {
    return engine::Host::Settings().screenSize;
}

float Screen::Dpi() {
    return engine::Host::Settings().dpi;
}

void Screen::SetResolution(int width, int height) {
    engine::Host::SetScreenSize({width, height});
}

} // namespace sitework
