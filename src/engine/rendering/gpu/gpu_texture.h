/// A texture's pixels on the graphics device. Pixel textures send the rows that were applied since the last use;
/// render textures hold a framebuffer with a depth buffer beside their colour.
#pragma once

#include "engine_api/rendering/gpu_copy.h"
#include "engine_api/rendering/texture.h"

namespace sitework {
class PixelTexture;
class RenderTexture;
} // namespace sitework

namespace sitework::engine {

class GpuTexture final : public GpuCopy::Resource {
public:
    /// `target` is the kind of GL texture. Needs a current device.
    explicit GpuTexture(unsigned target);
    ~GpuTexture() override;
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;

    /// Binds any texture to a unit, made or refreshed first.
    static void Bind(const Texture& texture, int unit);
    /// The name of the texture's colour on the device.
    static unsigned NameOf(const Texture& texture);

    unsigned Name() const { return name; }
    unsigned Target() const { return target; }

private:
    friend class GpuRenderTarget;

    void Refresh(const PixelTexture& texture);
    void ApplySampling(const TextureSampling& sampling, bool mipmapped);

    int device = 0;
    unsigned target = 0;
    unsigned name = 0;
    bool filled = false;
    bool hasSampling = false;
    TextureSampling sampling;
};

/// Colour and depth that a camera draws into.
class GpuRenderTarget final : public GpuCopy::Resource {
public:
    explicit GpuRenderTarget(const RenderTexture& texture);
    ~GpuRenderTarget() override;
    GpuRenderTarget(const GpuRenderTarget&) = delete;
    GpuRenderTarget& operator=(const GpuRenderTarget&) = delete;

    static GpuRenderTarget& Of(const RenderTexture& texture);

    /// Binds the framebuffer for drawing into `face` of a cube, or the only face.
    void BindForDrawing(int face = 0) const;
    const GpuTexture& Color() const { return color; }

private:
    int device = 0;
    GpuTexture color;
    unsigned depth = 0;
    unsigned framebuffer = 0;
    bool cube = false;
};

} // namespace sitework::engine
