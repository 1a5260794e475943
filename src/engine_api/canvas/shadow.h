/// Effects that draw shifted, one-coloured copies of their object's graphic behind it.
#pragma once

#include "engine_api/canvas/canvas_component.h"
#include "engine_api/math/color.h"

#include <vector>

namespace sitework {

class Shadow : public CanvasComponent {
public:
    static void DescribeFields(FieldTable<Shadow>& fields);

    Color EffectColor() const { return effectColor; }
    void SetEffectColor(Color value);
    Vector2 EffectDistance() const { return effectDistance; }
    void SetEffectDistance(Vector2 value);

    /// How far each copy is shifted.
    virtual std::vector<Vector2> Offsets() const { return {effectDistance}; }

protected:
    void OnEnable() override { MarkGraphicDirty(); }
    void OnDisable() override { MarkGraphicDirty(); }

private:
    void MarkGraphicDirty() const;

    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
};

/// A shadow to every side.
class Outline : public Shadow {
public:
    std::vector<Vector2> Offsets() const override;
};

} // namespace sitework
