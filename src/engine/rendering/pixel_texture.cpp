// Textures whose pixels live in main memory, with row 0 at the bottom.
#include "engine_api/rendering/pixel_texture.h"

#include "engine/rendering/gpu/gpu_texture.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace sitework {

namespace {

/// What is left of a colour once it is stored in `format`.
Color32 Stored(Color32 color, TextureFormat format) {
    // For example, (10, 20, 30, 40) becomes (255, 255, 255, 40) in Alpha8: white that keeps only
    // its alpha.
    switch (format) {
    case TextureFormat::RGB24: return {color.r, color.g, color.b};
    case TextureFormat::Alpha8: return {255, 255, 255, color.a};
    case TextureFormat::RGBA32: break;
    }
    return color;
}

/// Leaves copied pixels as `format` stores them. Most textures keep all four channels, and their pictures are copied
/// as they are: a picture of a megabyte costs a copy, not a pass over each pixel.
void StoreAs(std::span<Color32> copied, TextureFormat format) {
    if (format != TextureFormat::RGBA32) {
        for (Color32& color : copied) {
            color = Stored(color, format);
        }
    }
}

/// Whether `later` overwrites all of `earlier`, which then need not be sent.
bool Covers(const PixelBlock& later, const PixelBlock& earlier) {
    // Shared edges count as covered, so a block set again at the same place replaces the one
    // before it. Blocks that overlap only in part are both kept.
    return later.slice == earlier.slice && later.x <= earlier.x && later.y <= earlier.y &&
           earlier.x + earlier.width <= later.x + later.width && earlier.y + earlier.height <= later.y + later.height;
}

// Only too few pixels are an error; callers may pass more, and the rest is not read.
void CheckCount(std::size_t given, std::size_t needed) {
    if (given < needed) {
        throw std::invalid_argument(fmt::format("{} pixels were given where {} are needed", given, needed));
    }
}

} // namespace

// The result is one range without gaps: {1, 2} and {4, 6} give {1, 6}. An empty range is skipped,
// as its bounds would otherwise stretch the result.
void RowRange::Include(RowRange other) {
    if (!other.IsEmpty()) {
        *this = IsEmpty() ? other : RowRange{std::min(begin, other.begin), std::max(end, other.end)};
    }
}

PixelTexture::PixelTexture(TextureDimension dimension, int width, int height, int depth, TextureFormat format,
                           bool mipmaps, PixelHome home)
    : Texture(TextureSource::Pixels, dimension, width, height, depth, mipmaps),
      deviceOnly(home == PixelHome::DeviceOnly) {
    // Reads `deviceOnly`, which the initialiser list has set by now.
    Reallocate(width, height, format);
}

// Drops the old contents and whatever waited to be sent, as old blocks and row ranges are measured
// in the old size. The depth stays. Clearing `sentOnce` makes a texture with a redraw ignore new
// blocks again until its next fresh copy is drawn.
void PixelTexture::Reallocate(int newWidth, int newHeight, TextureFormat newFormat) {
    SetSize(newWidth, newHeight, Depth());
    format = newFormat;
    if (deviceOnly) {
        pixels = {};
        changedBlocks.clear();
        appliedBlocks.clear();
        sentOnce = false;
    } else {
        pixels.assign(static_cast<std::size_t>(Width()) * Height() * Depth(), Stored(Color::Clear(), format));
    }
    changedRows = appliedRows = {};
}

void PixelTexture::CheckReadable() const {
    if (deviceOnly) {
        throw std::logic_error(fmt::format("the pixels of texture '{}' live on the device only", Name()));
    }
}

void PixelTexture::CheckBlock(int x, int y, int blockWidth, int blockHeight, int slice) const {
    // The negative test comes first, and the sizes are compared by subtraction, so that large
    // values cannot overflow an int. With a width of 64 and x at 60, a block 4 wide passes and one
    // 5 wide fails. Blocks of no size pass.
    if (std::min({x, y, blockWidth, blockHeight, slice}) < 0 || blockWidth > Width() - x ||
        blockHeight > Height() - y || slice >= Depth()) {
        throw std::invalid_argument(fmt::format("{} x {} pixels at ({}, {}) of slice {} lie outside texture '{}'",
                                                blockWidth, blockHeight, x, y, slice, Name()));
    }
}

// The reference shows the live pixels, including changes not yet applied. Reallocate replaces
// them.
const std::vector<Color32>& PixelTexture::GetPixels32() const {
    CheckReadable();
    return pixels;
}

std::span<const Color32> PixelTexture::GetPixels32(int slice) const {
    CheckReadable();
    CheckBlock(0, 0, Width(), Height(), slice);
    // Slices lie one after another, each with an equal share of the pixels.
    const std::size_t count = pixels.size() / Depth();
    return std::span(pixels).subspan(count * slice, count);
}

std::vector<Color32> PixelTexture::GetPixels32(int x, int y, int blockWidth, int blockHeight, int slice) const {
    CheckBlock(x, y, blockWidth, blockHeight, slice);
    std::vector<Color32> block;
    block.reserve(blockWidth * blockHeight);
    for (int row = y; row < y + blockHeight; ++row) {
        // In a texture 8 wide, a block at (2, 3) starts at pixel 3 * 8 + 2 = 26 of its slice.
        const auto first = GetPixels32(slice).begin() + row * Width() + x;
        block.insert(block.end(), first, first + blockWidth);
    }
    return block;
}

std::vector<Color> PixelTexture::GetPixels() const {
    CheckReadable();
    return ToColors(pixels);
}

std::vector<Color> PixelTexture::ToColors(std::span<const Color32> bytes) {
    std::vector<Color> colors(bytes.size());
    std::transform(bytes.begin(), bytes.end(), colors.begin(), [](Color32 color) { return color.ToColor(); });
    return colors;
}

void PixelTexture::SetPixels32(std::span<const Color32> values) {
    const std::size_t perSlice = static_cast<std::size_t>(Width()) * Height();
    // The whole count is checked before the first slice is written, so short input changes
    // nothing.
    CheckCount(values.size(), perSlice * Depth());
    for (int slice = 0; slice < Depth(); ++slice) {
        SetPixels32(values.subspan(perSlice * slice), slice);
    }
}

void PixelTexture::SetPixels32(std::span<const Color32> values, int slice) {
    SetPixels32(0, 0, Width(), Height(), values, slice);
}

void PixelTexture::SetPixels32(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> values,
                               int slice) {
    CheckBlock(x, y, blockWidth, blockHeight, slice);
    CheckCount(values.size(), blockWidth * blockHeight);
    if (deviceOnly) {
        if (redraw && !sentOnce) {
            // No device holds the texture yet: its first copy is drawn whole when it is made.
            return;
        }
        // The block owns a copy, since the caller's pixels may be gone by the time it is sent.
        PixelBlock block{x, y, blockWidth, blockHeight, slice, {}};
        block.pixels.assign(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(blockWidth) * blockHeight);
        StoreAs(block.pixels, format);
        QueueBlock(std::move(block));
        return;
    }
    // Rows are counted through all slices: at a height of 16, row 3 of slice 2 is row 35.
    const int firstRow = slice * Height() + y;
    for (int row = 0; row < blockHeight; ++row) {
        const auto source = values.subspan(static_cast<std::size_t>(row) * blockWidth, blockWidth);
        const auto destination = pixels.begin() + static_cast<std::ptrdiff_t>(firstRow + row) * Width() + x;
        StoreAs(std::span(destination, std::ranges::copy(source, destination).out), format);
    }
    // Whole rows are marked, however narrow the block is.
    changedRows.Include({firstRow, firstRow + blockHeight});
}

// Takes the vector over instead of copying it, which needs a device-only texture that accepts
// blocks now and exactly one slice of pixels. In all other cases the span overload does the work,
// with its checks and trimming.
void PixelTexture::SetPixels32(std::vector<Color32>&& values, int slice) {
    const bool keptAsTheyCome =
        deviceOnly && !(redraw && !sentOnce) && values.size() == static_cast<std::size_t>(Width()) * Height();
    if (!keptAsTheyCome) {
        SetPixels32(std::span<const Color32>(values), slice);
        return;
    }
    CheckBlock(0, 0, Width(), Height(), slice);
    StoreAs(values, format);
    QueueBlock({0, 0, Width(), Height(), slice, std::move(values)});
}

// Waiting blocks that the new one hides are dropped before it is added, or it would count as
// covering itself. The order of the rest matters, as later blocks go over earlier ones.
void PixelTexture::QueueBlock(PixelBlock block) {
    std::erase_if(changedBlocks, [&](const PixelBlock& waiting) { return Covers(block, waiting); });
    changedBlocks.push_back(std::move(block));
}

void PixelTexture::SetPixels(std::span<const Color> values) {
    SetPixels32(std::vector<Color32>(values.begin(), values.end()));
}

void PixelTexture::SetPixels(std::span<const Color> values, int slice) {
    // The temporary vector picks the overload that can take it over, which may spare a second
    // copy.
    SetPixels32(std::vector<Color32>(values.begin(), values.end()), slice);
}

// Changes gather until this call and then join those applied earlier but not yet taken. Newer
// blocks go behind older ones to keep their order.
void PixelTexture::Apply() {
    appliedRows.Include(std::exchange(changedRows, {}));
    for (const PixelBlock& block : changedBlocks) {
        std::erase_if(appliedBlocks, [&](const PixelBlock& waiting) { return Covers(block, waiting); });
    }
    std::ranges::move(changedBlocks, std::back_inserter(appliedBlocks));
    changedBlocks.clear();
    if (!appliedBlocks.empty()) {
        engine::GpuTexture::SendWaiting(*this);
    }
}

// Hands each range out once: a second call without an Apply between them gets an empty range.
RowRange PixelTexture::TakeAppliedRows() const {
    return std::exchange(appliedRows, {});
}

void PixelTexture::SetRedraw(std::function<void()> redrawAll) {
    if (!deviceOnly) {
        throw std::logic_error(
            fmt::format("texture '{}' keeps its pixels in main memory, and needs no redraw", Name()));
    }
    // From here on, blocks set before the first copy exists are ignored, because this function
    // draws them all when TakeAppliedBlocks asks for a fresh copy.
    redraw = std::move(redrawAll);
}

std::vector<PixelBlock> PixelTexture::TakeAppliedBlocks(bool freshCopy) const {
    if (freshCopy && redraw) {
        // A new copy holds nothing, and what waits was meant for an older one: the owner sets everything again.
        // Blocks set but not yet applied are drawn too, and so show now.
        sentOnce = true;
        changedBlocks.clear();
        appliedBlocks.clear();
        // The redraw sets its blocks through SetPixels32, which would ignore them if `sentOnce`
        // were not already true.
        redraw();
        std::ranges::move(changedBlocks, std::back_inserter(appliedBlocks));
        changedBlocks.clear();
    }
    return std::exchange(appliedBlocks, {});
}

} // namespace sitework
