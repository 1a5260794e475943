/// The scene's look and physics of the deformable ground: it gives every new ground layer its picture (a grid mesh
/// whose heights come from the layer's cell texture) and every stack its collider, keeps the shared overview texture
/// of each map cell, hands the ground types to the ground model, and refits one queued collider per physics step.
#pragma once

#include "engine_api/objects/subscription.h"
#include "foundation/core/manager.h"
#include "ground/render/ground_type_look.h"
#include "ground/tiles/ground_layer_view.h"

#include <map>
#include <memory>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

namespace sitework {

class Material;
class Mesh;
class Texture2D;
enum class GraphicsSetting;

class GroundRenderer final : public Manager<GroundRenderer>, public IGroundViewFactory {
public:
    /// Pixels across one map cell's overview texture.
    static constexpr int kMapTextureSize = 512;
    /// Metres across a map cell.
    static constexpr float kMapCellSize = 150.0f;
    /// Stored heights start this far below the stack's base height, so that cuts below it still encode.
    static constexpr float kHeightCodeOffset = 30.0f;

    /// Copied for each world layer, and for each load bed's layer.
    std::shared_ptr<Material> groundMaterial;
    std::shared_ptr<Material> containerMaterial;
    /// The work areas' overlays: what is left to do over the present ground, and the planned surface alone.
    std::shared_ptr<Material> workOverlayMaterial;
    std::shared_ptr<Material> workOverlayTargetMaterial;
    std::vector<GroundTypeLook> groundTypes;
    /// The physics layer of the ground's colliders.
    int colliderLayer = 0;
    /// The picture of a world layer has one vertex every this many cells: 1 shows every cell, 2 a quarter as many
    /// triangles.
    int meshStride = 1;
    /// The same for the reduced detail of the lowest quality, where the grid's vertices are most of a frame's work
    /// for a processor that draws in software.
    int reducedMeshStride = 2;

    std::unique_ptr<IGroundLayerView> CreateView(GroundTile& layer) override;

    /// The look of a ground type or of its loose form; none for an unknown one.
    const GroundTypeLook* FindLook(int kind) const;
    /// Far grids: each level doubles the stride inside the tile, and a world layer takes the coarsest whose
    /// triangles still can't be told from the full grid's where the main camera sees it.
    static constexpr int kDetailLevels = 3;

    /// The grid that every layer of that many cells is drawn with, at the stride of the asset detail level in force
    /// (doubled `level` times inside the tile; its edges keep that stride, so that grids of any level meet without a
    /// crack): a new asset detail level fills the grids already made again.
    const std::shared_ptr<Mesh>& TemplateMesh(int cellsX, int cellsZ, float sizeX, float sizeZ, int level = 0);
    /// The stride of the grid of that level, in cells.
    int LevelStride(int level) const { return MeshStride() << level; }

    /// The corners of a row (or column) of `cells` cells that carry a vertex: every `stride`th and always the last,
    /// so that the grid reaches the tile's edge and meets its neighbour's.
    static std::vector<int> SampledCorners(int cells, int stride);
    /// What the ground's shader draws at every corner of the cells from a value a cell (row by row): the mean of the
    /// four cells around the corner, the edge cells standing in beyond the edge. Corner by corner, row by row.
    static std::vector<float> CornerMeans(std::span<const float> cells, int cellsX, int cellsZ);
    /// How far the surface of `corners` (one a corner of the cells, row by row) lies at most from the grid of that
    /// stride, which draws its two triangles of each quad between the vertices that it keeps.
    static float GridError(std::span<const float> corners, int cellsX, int cellsZ, int stride);
    /// The overview texture of the map cell, made black on first use.
    const std::shared_ptr<Texture2D>& MapTexture(int mapCellX, int mapCellZ);

    static void DescribeFields(FieldTable<GroundRenderer>& fields);

protected:
    Routine OnInitialize() override;
    Routine Deactivate() override;

private:
    void OnPhysicsStep();
    void ChooseDetail();
    void ConnectTable();
    int MeshStride() const;
    void OnGraphicsSetting(GraphicsSetting setting);

    /// By cells across, cells along, the metres they cover across and along, and level: two load beds of as many
    /// cells may be of different sizes.
    std::map<std::tuple<int, int, float, float, int>, std::shared_ptr<Mesh>> templateMeshes;
    /// The stride that the grids were filled with.
    int gridStride = 0;
    Subscription graphicsSubscription;
    std::map<std::pair<int, int>, std::shared_ptr<Texture2D>> mapTextures;
};

} // namespace sitework
