/// The picture that the game draws. Screen positions are pixels from its bottom left corner.
#pragma once

namespace sitework {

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
};

} // namespace sitework
