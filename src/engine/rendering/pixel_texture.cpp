// Textures whose pixels live in main memory, with row 0 at the bottom.
#include "engine_api/rendering/pixel_texture.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace sitework {

namespace {

/// What is left of a colour once it is stored in `format`.
Color32 Stored(Color32 color, TextureFormat format) {
    switch (format) {
    case TextureFormat::RGB24: return {color.r, color.g, color.b};
    case TextureFormat::Alpha8: return {255, 255, 255, color.a};
    case TextureFormat::RGBA32: break;
    }
    return color;
}

void CheckCount(std::size_t given, std::size_t needed) {
    if (given < needed) {
        throw std::invalid_argument(fmt::format("{} pixels were given where {} are needed", given, needed));
    }
}

} // namespace

void RowRange::Include(RowRange other) {
    if (!other.IsEmpty()) {
        *this = IsEmpty() ? other : RowRange{std::min(begin, other.begin), std::max(end, other.end)};
    }
}

PixelTexture::PixelTexture(TextureDimension dimension, int width, int height, int depth, TextureFormat format,
                           bool mipmaps)
    : Texture(dimension, width, height, depth, mipmaps) {
    Reallocate(width, height, format);
}

void PixelTexture::Reallocate(int newWidth, int newHeight, TextureFormat newFormat) {
    SetSize(newWidth, newHeight, Depth());
    format = newFormat;
    pixels.assign(static_cast<std::size_t>(Width()) * Height() * Depth(), Stored(Color::Clear(), format));
    changedRows = appliedRows = {};
}

void PixelTexture::CheckBlock(int x, int y, int blockWidth, int blockHeight, int slice) const {
    if (std::min({x, y, blockWidth, blockHeight, slice}) < 0 || blockWidth > Width() - x ||
        blockHeight > Height() - y || slice >= Depth()) {
        throw std::invalid_argument(fmt::format("{} x {} pixels at ({}, {}) of slice {} lie outside texture '{}'",
                                                blockWidth, blockHeight, x, y, slice, Name()));
    }
}

std::span<const Color32> PixelTexture::GetPixels32(int slice) const {
    CheckBlock(0, 0, Width(), Height(), slice);
    const std::size_t count = pixels.size() / Depth();
    return std::span(pixels).subspan(count * slice, count);
}

std::vector<Color32> PixelTexture::GetPixels32(int x, int y, int blockWidth, int blockHeight, int slice) const {
    CheckBlock(x, y, blockWidth, blockHeight, slice);
    std::vector<Color32> block;
    block.reserve(blockWidth * blockHeight);
    for (int row = y; row < y + blockHeight; ++row) {
        const auto first = GetPixels32(slice).begin() + row * Width() + x;
        block.insert(block.end(), first, first + blockWidth);
    }
    return block;
}

std::vector<Color> PixelTexture::GetPixels() const {
    return ToColors(pixels);
}

std::vector<Color> PixelTexture::ToColors(std::span<const Color32> bytes) {
    std::vector<Color> colors(bytes.size());
    std::transform(bytes.begin(), bytes.end(), colors.begin(), [](Color32 color) { return color.ToColor(); });
    return colors;
}

void PixelTexture::SetPixels32(std::span<const Color32> values) {
    CheckCount(values.size(), pixels.size());
    for (int slice = 0; slice < Depth(); ++slice) {
        SetPixels32(values.subspan(pixels.size() / Depth() * slice), slice);
    }
}

void PixelTexture::SetPixels32(std::span<const Color32> values, int slice) {
    SetPixels32(0, 0, Width(), Height(), values, slice);
}

void PixelTexture::SetPixels32(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> values,
                               int slice) {
    CheckBlock(x, y, blockWidth, blockHeight, slice);
    CheckCount(values.size(), blockWidth * blockHeight);
    const int firstRow = slice * Height() + y;
    for (int row = 0; row < blockHeight; ++row) {
        const auto source = values.subspan(row * blockWidth, blockWidth);
        const auto destination = pixels.begin() + static_cast<std::ptrdiff_t>(firstRow + row) * Width() + x;
        std::transform(source.begin(), source.end(), destination, [&](Color32 color) { return Stored(color, format); });
    }
    changedRows.Include({firstRow, firstRow + blockHeight});
}

void PixelTexture::SetPixels(std::span<const Color> values) {
    SetPixels32(std::vector<Color32>(values.begin(), values.end()));
}

void PixelTexture::SetPixels(std::span<const Color> values, int slice) {
    SetPixels32(std::vector<Color32>(values.begin(), values.end()), slice);
}

void PixelTexture::Apply() {
    appliedRows.Include(std::exchange(changedRows, {}));
}

RowRange PixelTexture::TakeAppliedRows() const {
    return std::exchange(appliedRows, {});
}

} // namespace sitework
