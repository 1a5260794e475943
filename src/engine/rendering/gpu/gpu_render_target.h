/// A render texture on the graphics device: its colour, with a framebuffer and, unless it is only copied into, a depth
/// buffer beside it.
#pragma once

#include "engine/rendering/gpu/gpu_texture.h"

namespace sitework {
class RenderTexture;
}

namespace sitework::engine {

/// What a camera draws into.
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
    /// Its framebuffer, which holds the only face of a flat target from the start: what a resolve is made into.
    unsigned Framebuffer() const { return framebuffer; }

private:
    int device = 0;
    GpuTexture color;
    unsigned depth = 0;
    unsigned framebuffer = 0;
    bool cube = false;
};

} // namespace sitework::engine
