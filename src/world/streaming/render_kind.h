/// One kind of streamed world object: its shared material, its texture, when its buffers run and how far it draws.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace sitework {

class Material;
template <class T>
class FieldTable;

struct RenderKind {
    std::int32_t kind = 0;
    std::string texturePath;     ///< Empty when the kind has no texture.
    std::string textureProperty; ///< Empty means the main texture.
    std::shared_ptr<Material> material;
    std::uint8_t levelLimit = 0; ///< The farthest ring drawn.
    bool usesAreaTexture = false;
    bool streamedTexture = false;
    bool fixedTextureVariant = false;
    bool qualityTexture = false;
    std::int32_t cameraEvent = 10;
    std::int32_t priority = 0; ///< 9 or less: meshes are asked for before they come into range.
    bool textureLoading = false;

    static void DescribeFields(FieldTable<RenderKind>& fields);
};

} // namespace sitework
