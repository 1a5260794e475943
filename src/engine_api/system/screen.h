/// The picture that the game draws. Screen positions are pixels from its bottom left corner.
#pragma once

namespace sitework {

template <class... Args>
class Event;

struct Resolution {
    int width = 0;
    int height = 0;
    /// In hertz; 0 when unknown.
    int refreshRate = 0;

    bool operator==(const Resolution&) const = default;
};

class Screen {
public:
    static int Width();
    static int Height();
    static Resolution CurrentResolution();

    /// Dots per inch; 0 when unknown.
    static float Dpi();

    /// Draws at another size from now on. The window keeps its own size and the picture is stretched to fill it.
    static void SetResolution(int width, int height);

    static bool IsLandscape() { return Width() >= Height(); }

    /// Raised when the player gives the window another size. The picture is then drawn at the window's new size, so
    /// whoever drew it smaller with `SetResolution` sets its size again.
    static Event<>& WindowResized();

    /// How long the display may sit idle before it sleeps: `kNeverSleep` keeps it awake while the game runs,
    /// `kSystemSetting` leaves it to the desktop. Seconds of one's own are not offered by the desktop and count as
    /// the system setting.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    static int SleepTimeout();
    static void SetSleepTimeout(int timeout);

    /// The desktop's own mouse pointer over the window.
    static bool IsCursorVisible();
    static void SetCursorVisible(bool visible);
};

} // namespace sitework
