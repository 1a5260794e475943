/// Shows any texture, such as a map or a render target.
#pragma once

#include "engine_api/canvas/graphic.h"

namespace sitework {

class Texture;

class RawImage : public Graphic {
public:
    static void DescribeFields(FieldTable<RawImage>& fields);

    const std::shared_ptr<Texture>& GetTexture() const { return texture; }
    void SetTexture(std::shared_ptr<Texture> value);

    /// The share of the texture that is shown.
    const Rect& UvRect() const { return uvRect; }
    void SetUvRect(const Rect& value);

protected:
    void BuildMesh(engine::GraphicMesh& mesh) const override;

private:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};
};

} // namespace sitework
