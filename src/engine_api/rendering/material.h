/// A shader with its values. `Resources` loads it from a `.material.yaml` file; copy one to vary it.
#pragma once

#include "engine_api/math/vector2.h"
#include "engine_api/rendering/material_property_block.h"
#include "engine_api/resources/asset.h"

#include <memory>
#include <optional>
#include <vector>

namespace sitework {

class Shader;

/// Values are set as on any property block, and start as the shader's defaults.
class Material : public Asset, public MaterialPropertyBlock {
public:
    /// Throws `std::invalid_argument` without a shader.
    explicit Material(std::shared_ptr<Shader> shader);

    /// The lit shader in white, shared.
    static const std::shared_ptr<Material>& Default();

    const std::shared_ptr<Shader>& GetShader() const { return shader; }
    /// Keeps the values.
    void SetShader(std::shared_ptr<Shader> value);

    using MaterialPropertyBlock::GetColor;
    using MaterialPropertyBlock::SetColor;
    /// The property `color`.
    Color GetColor() const;
    void SetColor(const Color& value);
    /// The property `mainTexture`.
    std::shared_ptr<Texture> MainTexture() const;
    void SetMainTexture(std::shared_ptr<Texture> texture);

    /// Kept in the vector `<texture>Transform`: the scale in xy, the offset in zw.
    Vector2 TextureScale(PropertyId texture) const;
    Vector2 TextureOffset(PropertyId texture) const;
    void SetTextureScale(PropertyId texture, Vector2 scale);
    void SetTextureOffset(PropertyId texture, Vector2 offset);

    void EnableKeyword(PropertyId keyword);
    void DisableKeyword(PropertyId keyword);
    bool IsKeywordEnabled(PropertyId keyword) const;

    /// The shader's, unless one is set here.
    int GetRenderQueue() const { return renderQueue.value_or(shaderQueue); }
    void SetRenderQueue(std::optional<int> queue) { renderQueue = queue; }

    /// Chooses this material, with its present values, for the `Graphics::DrawMeshNow` calls that follow.
    void SetPass() const;

private:
    std::shared_ptr<Shader> shader;
    std::vector<PropertyId> keywords;
    std::optional<int> renderQueue;
    int shaderQueue = 0;
};

} // namespace sitework
