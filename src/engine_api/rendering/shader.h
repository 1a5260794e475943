/// A program that colours surfaces, from a `.shader` file (see docs/rendering.md), and the values that all share.
#pragma once

#include "engine_api/rendering/gpu_copy.h"
#include "engine_api/rendering/material_property_block.h"
#include "engine_api/resources/asset.h"

#include <memory>
#include <string>
#include <string_view>

namespace sitework {

namespace engine {
struct ShaderSource;
}

/// Landmarks of the drawing order. Up to `kLastOpaque` draws are grouped by state; later ones go far to near.
struct RenderQueue {
    static constexpr int kBackground = 1000;
    static constexpr int kGeometry = 2000;
    static constexpr int kAlphaTest = 2450;
    static constexpr int kLastOpaque = 2500;
    static constexpr int kTransparent = 3000;
    static constexpr int kOverlay = 4000;
};

class Shader : public Asset {
public:
    /// `name` stands for the file in messages. Throws when a `#pragma` or an `#include` is wrong.
    Shader(std::string name, std::string_view text);
    ~Shader() override;

    /// The shader of `content/shaders/<name>.shader`, or none.
    static std::shared_ptr<Shader> Find(std::string_view name);

    /// Compiles what a surface in the sun's shadow would otherwise compile at its first draw, at the present quality
    /// and with the keywords that are on for every shader; or, not `inShadow`, what a draw that takes no shadow would,
    /// as a particle's does. Does nothing while there is no graphics device.
    void WarmUp(bool inShadow = true) const;
    /// Warms up the shaders that every scene draws with, and keeps them loaded: a later scene's warm-up finds them
    /// compiled.
    static void WarmupAllShaders();

    static PropertyId PropertyToID(std::string_view name) { return name; }

    /// The values for every uniform that neither the draw nor its material sets: `Globals().SetFloat(id, 1)`.
    static MaterialPropertyBlock& Globals();
    static void EnableKeyword(PropertyId keyword);
    static void DisableKeyword(PropertyId keyword);
    static bool IsKeywordEnabled(PropertyId keyword);

    int GetRenderQueue() const;
    const engine::ShaderSource& Source() const { return *source; }
    GpuCopy& Gpu() const { return gpu; }

private:
    std::unique_ptr<const engine::ShaderSource> source;
    mutable GpuCopy gpu;
};

} // namespace sitework
