/// What all textures share: a size and the way in which they are sampled.
#pragma once

#include "engine_api/rendering/gpu_copy.h"
#include "engine_api/resources/asset.h"

namespace sitework {

/// `RGB24` reads as opaque; `Alpha8` reads as white with its alpha.
enum class TextureFormat { RGBA32, RGB24, Alpha8 };
enum class TextureDimension { Flat, Array, Volume, Cube };
enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

/// Where a texture's pixels come from: its own, set by the game (`PixelTexture`), or what a camera draws into it
/// (`RenderTexture`).
enum class TextureSource { Pixels, Camera };

struct TextureSampling {
    FilterMode filter = FilterMode::Bilinear;
    TextureWrapMode wrap = TextureWrapMode::Repeat;
    int anisoLevel = 1;

    bool operator==(const TextureSampling&) const = default;
};

class Texture : public Asset {
public:
    static constexpr int kMaxSize = 8192;

    int Width() const { return width; }
    int Height() const { return height; }
    /// Slices of an array or a volume, 6 for a cube, otherwise 1.
    int Depth() const { return depth; }
    TextureDimension Dimension() const { return dimension; }
    /// A `RenderTexture`; otherwise a `PixelTexture`.
    bool IsRenderTarget() const { return source == TextureSource::Camera; }
    int MipmapCount() const;

    const TextureSampling& Sampling() const { return sampling; }
    void SetFilterMode(FilterMode mode) { sampling.filter = mode; }
    void SetWrapMode(TextureWrapMode mode) { sampling.wrap = mode; }
    void SetAnisoLevel(int level) { sampling.anisoLevel = level; }

    GpuCopy& Gpu() const { return gpu; }

protected:
    Texture(TextureSource source, TextureDimension dimension, int width, int height, int depth, bool mipmaps);

    /// Throws `std::invalid_argument` for a size that no device could hold.
    void SetSize(int newWidth, int newHeight, int newDepth);

private:
    TextureSource source;
    TextureDimension dimension;
    int width = 0;
    int height = 0;
    int depth = 0;
    bool mipmaps;
    TextureSampling sampling;
    mutable GpuCopy gpu;
};

} // namespace sitework
