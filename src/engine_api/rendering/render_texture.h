/// A texture that a camera draws into. Its pixels live on the graphics device, beside a depth buffer unless it is
/// only copied into.
#pragma once

#include "engine_api/rendering/texture.h"

#include <memory>

namespace sitework {

class RenderTexture : public Texture {
public:
    /// `dimension` is `Flat` or `Cube`. Without `depth`, nothing that needs a depth buffer can draw into it.
    RenderTexture(int width, int height, TextureDimension dimension = TextureDimension::Flat, bool depth = true);

    bool HasDepth() const { return depth; }

    /// Frees the device's memory; the next use starts from transparent black.
    void Release() { Gpu().Drop(); }

    /// What `Texture2D::ReadPixels` reads. None is the screen.
    static const std::shared_ptr<RenderTexture>& Active();
    static void SetActive(std::shared_ptr<RenderTexture> texture);

private:
    bool depth;
};

} // namespace sitework
