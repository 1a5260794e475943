/// A texture's pixels on the graphics device. Pixel textures send the rows that were applied since the last use.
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
    /// The units whose textures are known here; a bind to another is always sent.
    static constexpr int kTrackedUnits = 32;

    /// `target` is the kind of GL texture. Needs a current device.
    explicit GpuTexture(unsigned target);
    ~GpuTexture() override;
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;

    /// Binds any texture to a unit, made or refreshed first.
    static void Bind(const Texture& texture, int unit);
    /// Leaves the unit with no texture of the kind, which reads as black.
    static void Unbind(const Texture& texture, int unit);
    /// The name of the texture's colour on the device.
    static unsigned NameOf(const Texture& texture);
    /// Binds a texture by its name, unless the unit holds it already.
    static void BindName(int unit, unsigned target, unsigned name);
    /// Sends what waits of a texture whose pixels live on the device only to the copy that the current device has
    /// of it, so that nothing waits in main memory for the next draw. Without a copy it waits for the first.
    static void SendWaiting(const PixelTexture& texture);
    /// What the units hold was changed other than through here: by a texture bound or deleted directly.
    static void ForgetBindings();

    unsigned Name() const { return name; }
    unsigned Target() const { return target; }

private:
    friend class GpuRenderTarget;

    /// Sends what changed since the last use; the texture is bound on `unit`.
    void Refresh(const PixelTexture& texture, int unit);
    void ApplySampling(const TextureSampling& sampling, bool mipmapped);

    int device = 0;
    unsigned target = 0;
    unsigned name = 0;
    bool filled = false;
    bool hasSampling = false;
    TextureSampling sampling;
};

} // namespace sitework::engine
