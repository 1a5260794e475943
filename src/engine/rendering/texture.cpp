// What all textures share: a size and the way in which they are sampled.
#include "engine_api/rendering/texture.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace sitework {

Texture::Texture(TextureSource source, TextureDimension dimension, int width, int height, int depth, bool mipmaps)
    : source(source), dimension(dimension), mipmaps(mipmaps) {
    SetSize(width, height, depth);
}

int Texture::MipmapCount() const {
    // Counts the levels from the longer side down to one texel: 256 x 64 gives bit_width(256) = 9,
    // and so does 300 x 20.
    return mipmaps ? static_cast<int>(std::bit_width(static_cast<unsigned>(std::max(width, height)))) : 1;
}

void Texture::SetSize(int newWidth, int newHeight, int newDepth) {
    // Checked before anything is assigned, so a refused size leaves the texture as it was.
    if (std::min({newWidth, newHeight, newDepth}) < 1 || std::max({newWidth, newHeight, newDepth}) > kMaxSize) {
        throw std::invalid_argument(fmt::format("no texture can be {} x {} x {}", newWidth, newHeight, newDepth));
    }
    width = newWidth;
    height = newHeight;
    depth = newDepth;
    // Dropped on every call, even when the size stays the same.
    gpu.Drop();
}

} // namespace sitework
