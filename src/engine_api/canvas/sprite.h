/// A picture for an `Image`: vector outlines from an `.icon.yaml` file, or a part of a texture.
#pragma once

#include "engine_api/math/rect.h"
#include "engine_api/resources/asset.h"

#include <memory>

namespace sitework {

class Texture;

namespace engine {
struct VectorPicture;
}

class Sprite : public Asset {
public:
    static constexpr float kDefaultPixelsPerUnit = 100;

    /// `area` is in pixels from the texture's bottom left corner.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect area,
                                          float pixelsPerUnit = kDefaultPixelsPerUnit, RectOffset border = {});
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);
    static std::shared_ptr<Sprite> Create(std::shared_ptr<const engine::VectorPicture> picture, RectOffset border);

    const Rect& GetRect() const { return area; }
    Vector2 Size() const { return area.Size(); }
    float PixelsPerUnit() const { return pixelsPerUnit; }

    /// The edges that keep their thickness when the sprite is sliced.
    const RectOffset& Border() const { return border; }
    bool HasBorder() const { return border != RectOffset{}; }

    /// A sprite has one of the two.
    const std::shared_ptr<Texture>& GetTexture() const { return texture; }
    const std::shared_ptr<const engine::VectorPicture>& Picture() const { return picture; }

private:
    std::shared_ptr<Texture> texture;
    std::shared_ptr<const engine::VectorPicture> picture;
    Rect area;
    RectOffset border;
    float pixelsPerUnit = kDefaultPixelsPerUnit;
};

} // namespace sitework
