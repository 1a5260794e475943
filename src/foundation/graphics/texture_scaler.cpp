// Resizes textures in place, by the nearest pixel or bilinearly.
#include "foundation/graphics/texture_scaler.h"

#include "engine_api/rendering/texture2d.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace sitework {

namespace {

// Turns an index outside the source into an exception instead of an invalid read. `Scale` calls it
// before it touches the texture, so such a failure leaves the texture as it was.
const Color& At(const std::vector<Color>& pixels, long index) {
    if (index < 0 || static_cast<std::size_t>(index) >= pixels.size()) {
        throw std::out_of_range("A scaled pixel would sample outside the source");
    }
    return pixels[static_cast<std::size_t>(index)];
}

} // namespace

// A `t` outside 0..1 extrapolates: from 0 to 1 with t = 1.5 gives 1.5. `Scale` passes only
// fractions from 0 up to, but not including, 1.
Color TextureScaler::LerpUnclamped(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void TextureScaler::Point(Texture2D& texture, int newWidth, int newHeight) {
    Scale(texture, newWidth, newHeight, false);
}

void TextureScaler::Bilinear(Texture2D& texture, int newWidth, int newHeight) {
    Scale(texture, newWidth, newHeight, true);
}

void TextureScaler::Scale(Texture2D& texture, int newWidth, int newHeight, bool bilinear) {
    if (newWidth <= 0 || newHeight <= 0) {
        throw std::invalid_argument("A texture cannot be scaled to nothing");
    }
    // The old pixels and size must be taken before `Resize` below, as every target pixel is
    // computed from them.
    const std::vector<Color> source = texture.GetPixels();
    const int width = texture.Width();
    const int height = texture.Height();
    std::vector<Color> target(static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight));
    if (bilinear) {
        // Using `width - 1` leaves room for the right-hand neighbour. From 4 to 8 pixels the ratio
        // is 0.375, so x = 7 falls at 2.625: columns 2 and 3, mixed with fraction 0.625. For a
        // width of 1 the inner division gives infinity and the ratio becomes 0, so each x reads
        // column 0.
        const float ratioX = 1.0f / (static_cast<float>(newWidth) / static_cast<float>(width - 1));
        const float ratioY = 1.0f / (static_cast<float>(newHeight) / static_cast<float>(height - 1));
        // The far neighbour of the last row or column is the edge itself.
        const long nextColumn = width > 1 ? 1 : 0;
        const long nextRow = height > 1 ? width : 0;
        for (int y = 0; y < newHeight; ++y) {
            const float yFloor = std::floor(static_cast<float>(y) * ratioY);
            const long row1 = static_cast<long>(yFloor) * width;
            const long row2 = row1 + nextRow;
            const float yFraction = static_cast<float>(y) * ratioY - yFloor;
            for (int x = 0; x < newWidth; ++x) {
                const float xFloor = std::floor(static_cast<float>(x) * ratioX);
                const auto column = static_cast<long>(xFloor);
                const float xFraction = static_cast<float>(x) * ratioX - xFloor;
                // Two blends along x, one in each neighbouring row, are then blended along y by
                // `yFraction`.
                const Color bottom =
                    LerpUnclamped(At(source, row1 + column), At(source, row1 + column + nextColumn), xFraction);
                const Color top =
                    LerpUnclamped(At(source, row2 + column), At(source, row2 + column + nextColumn), xFraction);
                target[static_cast<std::size_t>(y * newWidth + x)] = LerpUnclamped(bottom, top, yFraction);
            }
        }
    } else {
        const float ratioX = static_cast<float>(width) / static_cast<float>(newWidth);
        const float ratioY = static_cast<float>(height) / static_cast<float>(newHeight);
        for (int y = 0; y < newHeight; ++y) {
            // The row is cut to a whole number before it is multiplied by the width; otherwise its
            // fraction would shift the column. From height 2 to 4, y = 1 gives 0.5 and must start
            // at row 0, not half a row in.
            const float rowStart = std::trunc(ratioY * static_cast<float>(y)) * static_cast<float>(width);
            for (int x = 0; x < newWidth; ++x) {
                // The cast rounds down: from width 2 to 4 the columns read are 0, 0, 1 and 1.
                target[static_cast<std::size_t>(y * newWidth + x)] =
                    At(source, static_cast<long>(rowStart + ratioX * static_cast<float>(x)));
            }
        }
    }
    // The size changes first, so that the new pixels match the texture they are put into.
    texture.Resize(newWidth, newHeight);
    texture.SetPixels(target);
    texture.Apply();
}

} // namespace sitework
