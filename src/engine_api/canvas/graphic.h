/// Something that is drawn in a rectangle of a canvas. An object has at most one.
#pragma once

#include "engine_api/canvas/canvas_component.h"
#include "engine_api/math/color.h"

#include <memory>

namespace sitework {

class Material;

namespace engine {
class GraphicMesh;
}

class Graphic : public CanvasComponent {
public:
    static void DescribeFields(FieldTable<Graphic>& fields);

    ~Graphic() override;

    Color GetColor() const { return color; }
    void SetColor(Color value);

    /// Multiplies the colour. It is there for the pressed and disabled looks of a widget, apart from the game's use
    /// of the colour.
    Color Tint() const { return tint; }
    void SetTint(Color value);
    /// Takes unscaled time.
    void CrossFadeTint(Color target, float seconds);

    bool IsRaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }
    /// A round graphic, such as an on-screen stick's pad, is hit only inside the ellipse that its rectangle bounds:
    /// a press in a corner goes on to whatever lies behind it.
    bool IsRaycastRound() const { return raycastRound; }

    /// None is the standard canvas shader.
    const std::shared_ptr<Material>& GetMaterial() const { return material; }
    void SetMaterial(std::shared_ptr<Material> value);

    /// The outermost canvas above it.
    Ref<Canvas> GetCanvas() const;

    /// The length that it asks of a layout.
    virtual float PreferredSize(RectAxis) const { return 0; }

    /// Has the geometry built again before it is next drawn.
    void MarkMeshDirty();

    /// For the engine: the geometry at a density in pixels to a unit, built again only if something has changed.
    const engine::GraphicMesh& MeshAt(float density);

protected:
    explicit Graphic(bool raycastTarget = true);

    void OnEnable() override;
    void OnDisable() override;

    /// For a change that also alters the preferred size.
    void MarkContentDirty();

    virtual void BuildMesh(engine::GraphicMesh& mesh) const = 0;
    /// Pixels to a unit, for what `BuildMesh` rasterises.
    float Density() const;

private:
    Routine FadeTint(Color target, float seconds);
    void ShowTint(Color value);
    /// Adds the copies that shadows and outlines on the object ask for.
    void ApplyEffects(engine::GraphicMesh& mesh) const;

    Color color = Color::White();
    bool raycastTarget;
    bool raycastRound = false;
    std::shared_ptr<Material> material;

    Color tint = Color::White();
    Coroutine tintFade;
    std::unique_ptr<engine::GraphicMesh> cachedMesh;
    bool meshDirty = true;
    float cachedDensity = 1;
};

} // namespace sitework
