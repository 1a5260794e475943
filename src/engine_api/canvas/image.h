/// Shows a sprite, or without one a plain rectangle of its colour.
#pragma once

#include "engine_api/canvas/graphic.h"
#include "engine_api/canvas/sprite.h"

namespace sitework {

/// `Sliced` keeps the sprite's border from stretching, and is the same as `Simple` for a sprite that has none.
enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

/// Where a fill starts. An edge that does not suit a straight fill counts as its left or bottom one.
enum class FillOrigin { Bottom, Right, Top, Left };

class Image : public Graphic {
public:
    static void DescribeFields(FieldTable<Image>& fields);

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> value);

    ImageType GetImageType() const { return type; }
    void SetImageType(ImageType value);
    bool PreservesAspect() const { return preserveAspect; }
    void SetPreserveAspect(bool value);

    /// Makes the image a filled one.
    void SetFill(FillMethod method, FillOrigin origin, bool clockwise = true);
    float FillAmount() const { return fillAmount; }
    /// Clamped to 0..1.
    void SetFillAmount(float value);

    /// The sprite's size in canvas units.
    Vector2 NativeSize() const;
    /// Gives the rectangle that size, and joins its anchors. Does nothing without a sprite.
    void SetNativeSize();

    float PreferredSize(RectAxis axis) const override;

protected:
    void BuildMesh(engine::GraphicMesh& mesh) const override;

private:
    bool IsSliced() const;
    float UnitsPerSpritePixel() const;

    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Sliced;
    bool preserveAspect = false;
    float borderScale = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Bottom;
    bool fillClockwise = true;
    float fillAmount = 1;
};

} // namespace sitework
