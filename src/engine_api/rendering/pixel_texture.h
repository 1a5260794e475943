/// Textures whose pixels live in main memory, with row 0 at the bottom.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/rendering/texture.h"

#include <functional>
#include <span>
#include <vector>

namespace sitework {

/// A run of rows, counted through all slices.
struct RowRange {
    int begin = 0;
    int end = 0;

    bool IsEmpty() const { return begin >= end; }
    void Include(RowRange other);
};

/// Pixels set in one place of a texture whose pixels live on the device only, waiting to be sent there.
struct PixelBlock {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int slice = 0;
    std::vector<Color32> pixels;
};

/// Where a texture's pixels live. One on the device only is written in blocks and never read back: a block that is
/// set only waits to be sent to the device, and reading a pixel throws `std::logic_error`. Once applied it goes to
/// the current device's copy at once, and waits for the first draw only where there is none yet. A block that covers
/// waiting ones of its slice takes their place, so what waits for a device never outgrows the texture.
enum class PixelHome { MainMemory, DeviceOnly };

/// Starts as transparent black, as far as the format allows.
class PixelTexture : public Texture {
public:
    TextureFormat Format() const { return format; }

    /// All pixels, slice after slice.
    const std::vector<Color32>& GetPixels32() const;
    std::span<const Color32> GetPixels32(int slice) const;
    std::vector<Color32> GetPixels32(int x, int y, int blockWidth, int blockHeight, int slice = 0) const;
    std::vector<Color> GetPixels() const;

    /// The setters throw `std::invalid_argument` when the pixels do not fill their place, or it lies outside.
    void SetPixels32(std::span<const Color32> values);
    void SetPixels32(std::span<const Color32> values, int slice);
    void SetPixels32(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> values, int slice = 0);
    /// A whole slice that the caller gives up: a texture whose pixels live on the device keeps them as they come,
    /// without a copy, each left as its format stores it.
    void SetPixels32(std::vector<Color32>&& values, int slice);
    void SetPixels(std::span<const Color> values);
    void SetPixels(std::span<const Color> values, int slice);

    /// Makes the changes so far show. Only the rows that changed travel to the device: with the next draw, or at once
    /// for a texture whose pixels live on the device and that has a copy there.
    void Apply();

    /// For the renderer: the rows applied since it last asked.
    RowRange TakeAppliedRows() const;

    /// For a texture made with its pixels on the device only (`PixelHome::DeviceOnly`): `redraw` sets every block
    /// again. It is called whenever a device copy is made, the first one or one on a new context, so that until
    /// then nothing waits in main memory. Without it, what is set waits for the first copy.
    void SetRedraw(std::function<void()> redraw);
    bool HoldsPixels() const { return !deviceOnly; }
    /// Whether its first device copy is still to come and will be drawn whole by the redraw: until then, what is
    /// set goes nowhere, and need not be made.
    bool AwaitsFirstCopy() const { return deviceOnly && redraw && !sentOnce; }

    /// For the renderer, on a texture without pixels in main memory: the blocks applied since it last asked. When
    /// `freshCopy`, the device holds none of them, and every block is drawn again first.
    std::vector<PixelBlock> TakeAppliedBlocks(bool freshCopy) const;

protected:
    PixelTexture(TextureDimension dimension, int width, int height, int depth, TextureFormat format, bool mipmaps,
                 PixelHome home = PixelHome::MainMemory);

    void Reallocate(int newWidth, int newHeight, TextureFormat newFormat);
    static std::vector<Color> ToColors(std::span<const Color32> bytes);

private:
    /// Sends `block` with the next copy, in place of the waiting blocks that it covers.
    void QueueBlock(PixelBlock block);
    void CheckBlock(int x, int y, int blockWidth, int blockHeight, int slice) const;
    void CheckReadable() const;

    TextureFormat format;
    std::vector<Color32> pixels;
    RowRange changedRows;
    mutable RowRange appliedRows;

    bool deviceOnly = false;
    std::function<void()> redraw;
    mutable std::vector<PixelBlock> changedBlocks;
    mutable std::vector<PixelBlock> appliedBlocks;
    mutable bool sentOnce = false;
};

class Texture2DArray : public PixelTexture {
public:
    Texture2DArray(int width, int height, int slices, TextureFormat format = TextureFormat::RGBA32,
                   bool mipmaps = false, PixelHome home = PixelHome::MainMemory)
        : PixelTexture(TextureDimension::Array, width, height, slices, format, mipmaps, home) {}
};

class Texture3D : public PixelTexture {
public:
    Texture3D(int width, int height, int depth, TextureFormat format = TextureFormat::RGBA32, bool mipmaps = false,
              PixelHome home = PixelHome::MainMemory)
        : PixelTexture(TextureDimension::Volume, width, height, depth, format, mipmaps, home) {}
};

/// Its slices are the faces +x, -x, +y, -y, +z, -z.
class Cubemap : public PixelTexture {
public:
    static constexpr int kFaces = 6;

    explicit Cubemap(int size, TextureFormat format = TextureFormat::RGBA32, bool mipmaps = false)
        : PixelTexture(TextureDimension::Cube, size, size, kFaces, format, mipmaps) {}
};

} // namespace sitework
