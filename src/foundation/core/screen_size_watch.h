/// Tells when the size of the screen has changed since it was last asked.
#pragma once

namespace sitework {

struct ScreenSizeWatch {
    int width = 0;  // pixels
    int height = 0; // pixels

    int Width() const { return width; }
    int Height() const { return height; }
    /// Remembers the present size when it differs.
    bool Changed();
};

} // namespace sitework
