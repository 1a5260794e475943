/// Readies the materials of every renderer below a placed model (a building, a prop, a preview) for the world's
/// shading when it sets up: the showroom's reflection cube, the area texture with the tile transform of the whole
/// map, and the shading level; and, when both are set, puts one material in place of another, loading the new one's
/// texture when it has none and letting that texture go again when the model is destroyed.
#pragma once

#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace sitework {

class Material;

class MaterialAdapter final : public ManagedBehaviour {
public:
    /// A material whose name holds this takes the replacement's texture when swapping.
    static constexpr std::string_view kSwappedNameText = "Painted";
    /// A material whose name holds this takes the replacement's texture whenever it has a main texture.
    static constexpr std::string_view kSharedNameText = "Shared Texture";
    static constexpr std::string_view kShadingLevelProperty = "shadingLevel";

    static void DescribeFields(FieldTable<MaterialAdapter>& fields);

    std::shared_ptr<Material> replacement;
    /// Of the replacement's texture, loaded when it has none.
    std::string texturePath;
    std::shared_ptr<Material> replacedMaterial;
    std::int32_t shadingLevel = 2;

    bool IsTextureLoaded() const { return textureLoaded; }
    void Apply();
    void Release();

protected:
    void Init() override;
    void OnDestroy() override;

private:
    bool textureLoaded = false;
};

} // namespace sitework
