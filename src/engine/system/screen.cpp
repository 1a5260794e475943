// The picture that the game draws.
#include "engine_api/system/screen.h"

#include "engine/system/host.h"
#include "engine_api/objects/event.h"
#include "engine_api/system/engine_static.h"

#include <SDL.h>

namespace sitework {

// Answers for the screen's size and density from the host's settings, and hands a new size to the
// host rather than storing it here. The sleep and cursor choices are kept in this file's own
// variables. Their setters record the choice first and then pass it to SDL if its video subsystem
// is running, so the getters work in a headless run too.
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

namespace {
EngineStatic<Event<>> windowResized;
int sleepTimeout = Screen::kNeverSleep;
bool cursorVisible = true;

// Asks about SDL's video subsystem, which an off-screen context starts as well.
bool HasWindow() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}
} // namespace

Event<>& Screen::WindowResized() {
    return *windowResized;
}

int Screen::SleepTimeout() {
    return sleepTimeout;
}

void Screen::SetSleepTimeout(int timeout) {
    // Anything but `kNeverSleep` becomes `kSystemSetting`, so a particular length of time is not
    // kept.
    sleepTimeout = timeout == kNeverSleep ? kNeverSleep : kSystemSetting;
    if (!HasWindow()) {
        return;
    }
    if (sleepTimeout == kNeverSleep) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

bool Screen::IsCursorVisible() {
    return cursorVisible;
}

void Screen::SetCursorVisible(bool visible) {
    cursorVisible = visible;
    if (HasWindow()) {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }
}

} // namespace sitework
