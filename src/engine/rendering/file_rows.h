/// Pictures as image files lay them out: top row first, a byte for each channel. The engine keeps pictures bottom
/// row first, as `Color32`.
#pragma once

#include "engine_api/math/color.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace sitework {

/// Writes row `row` (counted from the bottom) of a picture `height` rows high into `file`, the picture in a file's
/// layout: red, green and blue, and alpha with four channels.
inline void PutFileRow(std::span<const Color32> pixels, int row, int height, int channels,
                       std::span<std::uint8_t> file) {
    std::uint8_t* out = file.data() + static_cast<std::size_t>(height - 1 - row) * pixels.size() * channels;
    for (const Color32 pixel : pixels) {
        const std::uint8_t values[] = {pixel.r, pixel.g, pixel.b, pixel.a};
        out = std::copy_n(values, channels, out);
    }
}

} // namespace sitework
