/// The picture of one ground layer, and the collider of a stack's root: an object with the renderer of the layer's
/// grid, its own material, and the cell texture whose pixels hold each cell's height and slope. Only the cells that
/// changed are encoded and uploaded again.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "ground/render/ground_renderer.h"
#include "ground/tiles/ground_layer_view.h"

#include <array>
#include <memory>
#include <vector>

namespace sitework {

class GameObject;
class GroundCollider;
class GroundTile;
class Material;
class Texture2D;

class GroundLayerRenderer final : public IGroundLayerView {
public:
    /// Where the main camera looks from this frame, and how many pixels of its picture a metre covers one metre away.
    struct Viewpoint {
        Vector3 eye;
        float focalPixels = 0;
    };

    GroundLayerRenderer(GroundRenderer& owner, GroundTile& layer);
    ~GroundLayerRenderer() override;
    GroundLayerRenderer(const GroundLayerRenderer&) = delete;
    GroundLayerRenderer& operator=(const GroundLayerRenderer&) = delete;

    /// Every layer's picture that exists, in the order they were made.
    static const std::vector<GroundLayerRenderer*>& All();
    /// A world layer takes the coarsest grid that draws it as the full one would, seen from there: where the surface
    /// is flat enough that fewer triangles make the same picture. A load bed's keeps its grid.
    void ChooseDetail(const Viewpoint& view);
    /// The grids were filled again at other strides: the full one is drawn until the surface is measured against
    /// the new ones.
    void RemeasureSurface();
    /// The level of the grid drawn (`GroundRenderer::TemplateMesh`): 0 the full one.
    int DetailLevel() const { return detailLevel; }

    void ApplyCells(GroundTile& layer, const CellRect& changed, CellChange change) override;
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
    void EncodeCells(GroundTile& layer, const CellRect& area, CellChange change);
    void PaintMap(GroundTile& layer, const CellRect& area);
    /// The grid errors of every level and the heights that the layer's surface spans, from the cells as encoded.
    void MeasureSurface();
    void ShowLevel(int level);

    GroundRenderer& owner;
    GroundTile& layer;
    Ref<GameObject> object;
    std::shared_ptr<Material> material;
    std::shared_ptr<Texture2D> cellTexture;
    std::shared_ptr<Texture2D> mapTexture;
    Ref<GroundCollider> collider;
    std::vector<Color32> block;
    float textureScroll = 0;
    int detailLevel = 0;
    /// The frame in which the cells last changed.
    int changedFrame = 0;
    /// What `MeasureSurface` found, good until the cells change: each level's largest error of the height (metres)
    /// and of the slope codes, and the lowest and highest point of the surface in the world.
    bool surfaceMeasured = false;
    std::array<float, GroundRenderer::kDetailLevels> heightErrors{};
    std::array<float, GroundRenderer::kDetailLevels> slopeErrors{};
    float lowest = 0;
    float highest = 0;
};

} // namespace sitework
