/// The picture of one ground layer, and the collider of a stack's root: an object with the renderer of the layer's
/// grid, its own material, and the cell texture whose pixels hold each cell's height and slope. Only the cells that
/// changed are encoded and uploaded again.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/objects/ref.h"
#include "ground/tiles/ground_layer_view.h"

#include <memory>
#include <vector>

namespace sitework {

class GameObject;
class GroundCollider;
class GroundRenderer;
class GroundTile;
class Material;
class Texture2D;

class GroundLayerRenderer final : public IGroundLayerView {
public:
    GroundLayerRenderer(GroundRenderer& owner, GroundTile& layer);
    ~GroundLayerRenderer() override;

    void ApplyCells(GroundTile& layer, const CellRect& changed) override;
    void ApplyMap(GroundTile& layer, const CellRect& changed) override;
    void QueueColliderRefit(GroundTile& root) override;
    void DepthChanged(GroundTile& layer) override;
    void ScrollGroundTexture(GroundTile& layer, float amount) override;
    std::unique_ptr<IWorkOverlay> CreateWorkOverlay(GroundTile& layer) override;

    /// A texture given by the code that made the tile (a mission's, a cargo's) becomes its ground texture.
    void SetGroundTexture(std::shared_ptr<Texture2D> texture);
    /// Raises the green of map pixel (px, pz) by `amount` while it is below `limit`: the tracks that wheels leave.
    void AddMapGreen(int px, int pz, float amount, float limit);

    /// The slope codes of the cell from the surface around it, stored in the cell.
    static void UpdateCellSlope(GroundTile& layer, int col, int row);
    /// The height that the layer's pixel of the cell holds, before encoding.
    static float EncodedHeight(const GroundTile& layer, int col, int row);
    /// The pixel of the cell, its slope recomputed first.
    static Color32 CellPixel(GroundTile& layer, int col, int row);

    const std::shared_ptr<Texture2D>& GetCellTexture() const { return cellTexture; }
    const std::shared_ptr<Material>& GetMaterial() const { return material; }
    Ref<GameObject> GetObject() const { return object; }
    Ref<GroundCollider> GetCollider() const { return collider; }

private:
    /// Encodes the cells of `area` into the texture and uploads what changed.
    void EncodeCells(GroundTile& layer, const CellRect& area);
    void PaintMap(GroundTile& layer, const CellRect& area);

    GroundRenderer& owner;
    Ref<GameObject> object;
    std::shared_ptr<Material> material;
    std::shared_ptr<Texture2D> cellTexture;
    std::shared_ptr<Texture2D> mapTexture;
    Ref<GroundCollider> collider;
    std::vector<Color32> block;
    float textureScroll = 0;
};

} // namespace sitework
