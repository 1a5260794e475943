// The window and its OpenGL ES 3 context.
#include "engine/system/window.h"

#include "engine/system/host.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"

#include <SDL.h>
#include <fmt/format.h>

#include <cstdlib>
#include <memory>

namespace sitework::engine {

namespace {

// Keeps at most one `Surface`: either a visible window or a hidden one for drawing off screen,
// both with an OpenGL ES 3 context. `Open` replaces whatever exists with a visible one, while
// `RequireContext` makes a hidden one if there is none. `HasContext` is true for both kinds and
// `IsOpen` for the visible kind alone. The size queries and `Swap` depend on that difference:
// without a visible window they give the screen's size or do nothing.
constexpr const char* kTitle = "Sitework";
constexpr Resolution kSmallestWindow{640, 360};

constexpr const char* kNoDisplay =
    "there is no display to open a window on. Start the game from a desktop, or run it without a window: --headless";

/// SDL's video subsystem, on one of a list of drivers.
class VideoDriver {
public:
    VideoDriver(const char* drivers, SDL_HintPriority priority, const char* failure) {
        // SDL reads the hint as the subsystem starts, so it has to be set before that.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers, priority);
        // The ES context comes through EGL on X11 too, as off screen: through GLX, a missing driver ends the process
        // with an X protocol error before any message can be given. A player's SDL_VIDEO_X11_FORCE_EGL still holds.
        SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "1", SDL_HINT_DEFAULT);
        const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        // Hints outlive the subsystem. An override for "offscreen" left in place would make SDL
        // refuse the normal-priority list that a later visible window sets.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (!started) {
            // The destructor does not run after a throwing constructor, so a failed start is not
            // followed by a quit.
            throw WindowError(fmt::format("{} ({})", failure, SDL_GetError()));
        }
    }

    ~VideoDriver() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    // A copy would quit the subsystem twice. `Surface` can still choose between two temporaries,
    // because C++17 builds the chosen one directly in the member.
    VideoDriver(const VideoDriver&) = delete;
    VideoDriver& operator=(const VideoDriver&) = delete;
};

class Surface {
public:
    /// The player's SDL_VIDEODRIVER may choose among the drivers of a visible window.
    explicit Surface(bool visible)
        : visible(visible),
          driver(visible ? VideoDriver("x11,wayland", SDL_HINT_NORMAL, kNoDisplay)
                         : VideoDriver("offscreen", SDL_HINT_OVERRIDE, "cannot draw off screen")) {
        // SDL applies these attributes when it creates the window and the context, so they must be
        // set after the driver starts and before either is made.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) {
            SDL_GL_SetAttribute(channel, 8);
        }
        // Without this SDL would ask for a 16-bit depth buffer.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

        const Uint32 flags = visible ? SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI : SDL_WINDOW_HIDDEN;
        window.reset(SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Screen::Width(),
                                      Screen::Height(), SDL_WINDOW_OPENGL | flags));
        // No context is tried without a window, so the one check below covers both failures and
        // SDL's message still tells of the first.
        context.reset(window ? SDL_GL_CreateContext(window.get()) : nullptr);
        if (!context) {
            throw WindowError(fmt::format("OpenGL ES 3 is not available ({}). On Debian it comes with the packages "
                                          "libgles2, libegl-mesa0 and libgl1-mesa-dri",
                                          SDL_GetError()));
        }
    }

    bool IsVisible() const { return visible; }
    SDL_Window* Handle() const { return window.get(); }

private:
    bool visible;
    // The order of these three members matters: they are destroyed from the last to the first, so
    // the context goes before its window and the window before the video subsystem.
    VideoDriver driver;
    std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window{nullptr, SDL_DestroyWindow};
    std::unique_ptr<void, decltype(&SDL_GL_DeleteContext)> context{nullptr, SDL_GL_DeleteContext};
};

EngineStatic<std::unique_ptr<Surface>> surface;

// The diagonal density, or 0 if the display does not tell, which is also how the host's settings
// express an unknown density.
float DisplayDpi(SDL_Window* window) {
    float dpi = 0.0f;
    return SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &dpi, nullptr, nullptr) == 0 ? dpi : 0.0f;
}

} // namespace

void Window::Open() {
    // The old surface must go before the new one is built. Otherwise SDL's video would still be
    // running, and the new list of drivers would have no effect after an off-screen context.
    Close();
    *surface = std::make_unique<Surface>(true);
    SDL_Window* window = (*surface)->Handle();
    SDL_SetWindowMinimumSize(window, kSmallestWindow.width, kSmallestWindow.height);

    // A repeatable run takes nothing from the display and does not wait for it.
    SDL_GL_SetSwapInterval(Host::IsRepeatable() ? 0 : 1);
    if (!Host::IsRepeatable()) {
        // The desktop may grant another size, and a dense display has more pixels than window
        // units: a 1280x720 window at scale 2 makes the screen 2560x1440.
        Host::SetScreenSize(DrawableSize());
        // A density given in the settings is kept.
        if (Screen::Dpi() == 0.0f) {
            Host::SetDpi(DisplayDpi(window));
        }
    }
}

void Window::ShowStartFailure(const std::string& text) {
    // The box has no parent window, since this is meant for a start that failed before there was
    // one.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kTitle, text.c_str(), nullptr) != 0) {
        Log::Warning("the message could not be shown on the desktop: {}", SDL_GetError());
    }
}

void Window::Close() {
    // OpenGL objects made in this context are lost with it.
    surface->reset();
}

bool Window::IsOpen() {
    // The first test guards the second, which dereferences the surface.
    return HasContext() && (*surface)->IsVisible();
}

void Window::RequireContext() {
    // An open window's context serves as well, so it is kept.
    if (!HasContext()) {
        *surface = std::make_unique<Surface>(false);
    }
}

bool Window::HasContext() {
    return *surface != nullptr;
}

void* Window::DeviceFunction(const char* name) {
    // SDL can look up the driver's functions once a context exists, so none is asked for before
    // that.
    return HasContext() ? SDL_GL_GetProcAddress(name) : nullptr;
}

Resolution Window::DrawableSize() {
    Resolution size = Screen::CurrentResolution();
    // A hidden surface is not measured; the screen's size stands for it.
    if (IsOpen()) {
        SDL_GL_GetDrawableSize((*surface)->Handle(), &size.width, &size.height);
    }
    return size;
}

Resolution Window::PointerAreaSize() {
    Resolution size = Screen::CurrentResolution();
    if (IsOpen()) {
        // Differs from `DrawableSize` on a dense display: 1280x720 here may be 2560x1440 pixels
        // there. Pointer positions must be scaled by that ratio to reach pixels.
        SDL_GetWindowSize((*surface)->Handle(), &size.width, &size.height);
    }
    return size;
}

void Window::Swap() {
    // An off-screen context has nobody to show a picture to, so its buffers are not swapped.
    if (IsOpen()) {
        SDL_GL_SwapWindow((*surface)->Handle());
    }
}

} // namespace sitework::engine
