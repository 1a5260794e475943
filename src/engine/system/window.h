/// The window and its OpenGL ES 3 context. A headless run has no window, and no context until something is drawn.
#pragma once

#include "engine_api/system/screen.h"

#include <stdexcept>
#include <string>

namespace sitework::engine {

/// There is no display, or no OpenGL ES 3. The message says what the player can do about it.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Both last until the engine stops. The window has neither depth nor multisampling: draw elsewhere and copy.
class Window {
public:
    /// Shows the window, at the screen's size, with its context current. Throws `WindowError`.
    static void Open();

    /// Drops the window and the context, if there are any.
    static void Close();

    /// Whether a player can see what is drawn.
    static bool IsOpen();

    /// Makes sure that there is a current context, off screen if no window is open. Throws `WindowError`.
    static void RequireContext();
    static bool HasContext();
    /// The address of a function of the context's driver beyond the core interface, or null.
    static void* DeviceFunction(const char* name);

    /// The window's size in pixels, which a picture of the screen's size is stretched to.
    static Resolution DrawableSize();

    /// The window's size in the units that the mouse moves in, which on a dense display are not pixels.
    static Resolution PointerAreaSize();

    /// Shows what was drawn to the default framebuffer. Does nothing without a window.
    static void Swap();

    /// Tells the player why the game cannot start, in a box of the desktop's own that waits until it is closed; for a
    /// game started from a launcher, which has no terminal to read. Needs a display, not a window; without one it
    /// does nothing.
    static void ShowStartFailure(const std::string& text);
};

} // namespace sitework::engine
