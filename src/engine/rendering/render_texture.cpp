// A texture that a camera draws into.
#include "engine_api/rendering/render_texture.h"

#include "engine_api/system/engine_static.h"

namespace sitework {

namespace {
// While this is null, Texture2D::ReadPixels reads from the screen instead of a texture.
EngineStatic<std::shared_ptr<RenderTexture>> active;
}

// Any dimension but Cube becomes Flat. A cube gets a depth of 6, one layer for each face, and
// there are no mipmaps.
RenderTexture::RenderTexture(int width, int height, TextureDimension dimension, bool depth)
    : Texture(TextureSource::Camera,
              dimension == TextureDimension::Cube ? TextureDimension::Cube : TextureDimension::Flat, width, height,
              dimension == TextureDimension::Cube ? 6 : 1, false),
      depth(depth) {}

const std::shared_ptr<RenderTexture>& RenderTexture::Active() {
    return *active;
}

void RenderTexture::SetActive(std::shared_ptr<RenderTexture> texture) {
    *active = std::move(texture);
}

} // namespace sitework
