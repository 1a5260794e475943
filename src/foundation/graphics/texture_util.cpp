// Turned copies of textures and of bare pixel arrays, rows from the bottom up.
#include "foundation/graphics/texture_util.h"

#include "engine_api/rendering/texture2d.h"

#include <stdexcept>

namespace sitework {

// The two spans must not overlap, since source pixels are still read after target pixels have been
// written.
void TextureUtil::CopyRotated(std::span<const Color> source, std::span<Color> target, int width, int height) {
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (source.size() < count || target.size() < count) {
        throw std::out_of_range("The pixels do not fill the image");
    }
    for (int i = 0; i < width; ++i) {
        for (int n = 0; n < height; ++n) {
            // Target row i is source column width - 1 - i, read from the bottom up. A 3 by 2 image
            // 0 1 2 / 3 4 5 becomes 2 5 / 1 4 / 0 3, bottom row first.
            target[static_cast<std::size_t>(i * height + n)] =
                source[static_cast<std::size_t>((width - 1 - i) + n * width)];
        }
    }
}

std::vector<Color> TextureUtil::RotatePixels(std::span<const Color> pixels, int width, int height) {
    std::vector<Color> rotated(pixels.size());
    CopyRotated(pixels, rotated, width, height);
    return rotated;
}

std::shared_ptr<Texture2D> TextureUtil::RotateClockwise(const Texture2D& texture) {
    // Height and width change places, matching the layout that `RotatePixels` returns.
    auto rotated = std::make_shared<Texture2D>(texture.Height(), texture.Width(), TextureFormat::RGB24, false);
    rotated->SetPixels(RotatePixels(texture.GetPixels(), texture.Width(), texture.Height()));
    rotated->Apply();
    return rotated;
}

std::shared_ptr<Texture2D> TextureUtil::Rotate180(const Texture2D& texture) {
    std::vector<Color> pixels = texture.GetPixels();
    std::vector<Color> quarter(pixels.size());
    CopyRotated(pixels, quarter, texture.Width(), texture.Height());
    // The second quarter turn takes the swapped sizes, because its input is already turned. It can
    // write back into `pixels`, which the first turn has finished reading; 0 1 2 3 4 5 ends as 5 4
    // 3 2 1 0.
    CopyRotated(quarter, pixels, texture.Height(), texture.Width());
    auto rotated = std::make_shared<Texture2D>(texture.Width(), texture.Height(), TextureFormat::RGB24, false);
    rotated->SetPixels(pixels);
    rotated->Apply();
    return rotated;
}

} // namespace sitework
