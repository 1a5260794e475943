/// Hides whatever is drawn at or below its object but lies outside its shape, also from the pointer.
#pragma once

#include "engine_api/canvas/canvas_component.h"

#include <memory>

namespace sitework {

class Sprite;

/// The shape is the rectangle, unturned. A plain one costs no draw call; round corners or a sprite do.
class Mask : public CanvasComponent {
public:
    static void DescribeFields(FieldTable<Mask>& fields);

    /// Anything from half the shorter side up gives a circle or a capsule.
    float CornerRadius() const { return cornerRadius; }
    void SetCornerRadius(float value);

    /// Its alpha is stretched over the rectangle. The pointer goes by the rectangle alone.
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float cornerRadius = 0;
    std::shared_ptr<Sprite> sprite;
};

} // namespace sitework
