/// A picture in memory, on its way from a rasteriser to a texture.
#pragma once

#include "engine_api/math/color.h"

#include <vector>

namespace sitework::engine {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels; ///< Top row first; straight alpha.

    Bitmap() = default;
    Bitmap(int width, int height, Color32 color) : width(width), height(height), pixels(width * height, color) {}

    Color32& At(int x, int y) { return pixels[y * width + x]; }
    const Color32& At(int x, int y) const { return pixels[y * width + x]; }
};

} // namespace sitework::engine
