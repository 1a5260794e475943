// The scene's look and physics of the deformable ground: it gives every new ground layer its picture (a grid mesh whose
// heights come from the layer's cell texture) and every stack its collider, keeps the shared overview texture of each
// map cell, hands the ground types to the ground model, and refits one queued collider per physics step.
#include "ground/render/ground_renderer.h"

#include "data/config/game_settings.h"
#include "engine_api/math/bounds.h"
#include "engine_api/math/vector2.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/field_table.h"
#include "ground/render/ground_layer_renderer.h"
#include "ground/tiles/ground_collider.h"
#include "ground/tiles/ground_tile_manager.h"

#include <algorithm>

namespace sitework {

namespace {

/// The heights that the grid can be lifted to, for culling: the stored range around any base height in use.
constexpr float kBoundsBottom = -100.0f;
constexpr float kBoundsTop = 200.0f;

/// The columns (or rows) that carry a vertex: every `stride`th and always the last, so that the grid reaches the
/// tile's edge and meets its neighbour's.
std::vector<int> SampledCells(int cells, int stride) {
    std::vector<int> sampled;
    for (int cell = 0; cell < cells - 1; cell += stride) {
        sampled.push_back(cell);
    }
    sampled.push_back(cells - 1);
    return sampled;
}

/// A flat grid of `cellsX` by `cellsZ` cells over `sizeX` by `sizeZ` metres, with a vertex every `stride` cells.
void FillGrid(Mesh& mesh, int cellsX, int cellsZ, float sizeX, float sizeZ, int stride) {
    const std::vector<int> columns = SampledCells(cellsX, stride);
    const std::vector<int> rows = SampledCells(cellsZ, stride);
    const auto across = static_cast<int>(columns.size());
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> cells;
    for (const int row : rows) {
        for (const int col : columns) {
            positions.push_back({sizeX * static_cast<float>(col) / static_cast<float>(cellsX - 1), 0,
                                 sizeZ * static_cast<float>(row) / static_cast<float>(cellsZ - 1)});
            normals.push_back(Vector3::Up());
            cells.push_back({static_cast<float>(col), static_cast<float>(row)});
        }
    }
    std::vector<int> triangles;
    for (int j = 0; j + 1 < static_cast<int>(rows.size()); ++j) {
        for (int i = 0; i + 1 < across; ++i) {
            const int a = j * across + i;
            const int b = a + across;
            triangles.insert(triangles.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    }
    mesh.Clear();
    mesh.SetVertices(positions);
    mesh.SetNormals(normals);
    mesh.SetUvs(0, cells);
    mesh.SetTriangles(triangles);
    Bounds bounds;
    bounds.SetMinMax({0, kBoundsBottom, 0}, {sizeX, kBoundsTop, sizeZ});
    mesh.SetBounds(bounds);
}

} // namespace

std::unique_ptr<IGroundLayerView> GroundRenderer::CreateView(GroundTile& layer) {
    return std::make_unique<GroundLayerRenderer>(*this, layer);
}

const GroundTypeLook* GroundRenderer::FindLook(int kind) const {
    const GroundTypeLook* found = nullptr;
    for (const GroundTypeLook& look : groundTypes) {
        if (look.Matches(kind)) {
            found = &look; // the last entry of a type wins, as a later setting should
        }
    }
    return found;
}

const std::shared_ptr<Mesh>& GroundRenderer::TemplateMesh(int cellsX, int cellsZ, float sizeX, float sizeZ) {
    std::shared_ptr<Mesh>& mesh = templateMeshes[{cellsX, cellsZ}];
    if (!mesh) {
        gridStride = MeshStride();
        mesh = std::make_shared<Mesh>();
        FillGrid(*mesh, cellsX, cellsZ, sizeX, sizeZ, gridStride);
    }
    return mesh;
}

const std::shared_ptr<Texture2D>& GroundRenderer::MapTexture(int mapCellX, int mapCellZ) {
    std::shared_ptr<Texture2D>& texture = mapTextures[{mapCellX, mapCellZ}];
    if (!texture) {
        texture = std::make_shared<Texture2D>(kMapTextureSize, kMapTextureSize, TextureFormat::RGBA32, false);
        texture->SetWrapMode(TextureWrapMode::Clamp);
        const std::vector<Color32> black(static_cast<std::size_t>(kMapTextureSize) * kMapTextureSize,
                                         Color32{0, 0, 0, 255});
        texture->SetPixels32(black);
        texture->Apply();
    }
    return texture;
}

void GroundRenderer::ConnectTable() {
    GroundTileTable& table = GroundTileManager::Table();
    table.viewFactory = this;
    table.groundTypes.clear();
    for (const GroundTypeLook& look : groundTypes) {
        table.groundTypes.push_back(look.ToProperties());
    }
}

Routine GroundRenderer::OnInitialize() {
    // After the ground manager, whose set-up starts a fresh table.
    ConnectTable();
    AddFixedUpdate({this, &GroundRenderer::OnPhysicsStep});
    graphicsSubscription = GameSettings::Subscribe({this, &GroundRenderer::OnGraphicsSetting});
    co_return;
}

Routine GroundRenderer::Deactivate() {
    graphicsSubscription = {};
    RemoveFixedUpdate({this, &GroundRenderer::OnPhysicsStep});
    co_await WaitOneFrame();
}

int GroundRenderer::MeshStride() const {
    return std::max(GameSettings::GetAssetDetailLevel() > 0 ? reducedMeshStride : meshStride, 1);
}

void GroundRenderer::OnGraphicsSetting(GraphicsSetting setting) {
    if (setting != GraphicsSetting::AssetDetailLevel || templateMeshes.empty() || MeshStride() == gridStride) {
        return;
    }
    // Every layer's filter holds its grid, so the grids change in place.
    gridStride = MeshStride();
    for (const auto& [cells, mesh] : templateMeshes) {
        const Bounds& bounds = mesh->GetBounds();
        FillGrid(*mesh, cells.first, cells.second, bounds.Max().x, bounds.Max().z, gridStride);
    }
}

void GroundRenderer::OnPhysicsStep() {
    GroundCollider::RefitNext();
}

void GroundRenderer::DescribeFields(FieldTable<GroundRenderer>& fields) {
    fields.Inherit<ManagerBase>();
    fields.Add("groundMaterial", &GroundRenderer::groundMaterial);
    fields.Add("containerMaterial", &GroundRenderer::containerMaterial);
    fields.Add("workOverlayMaterial", &GroundRenderer::workOverlayMaterial);
    fields.Add("workOverlayTargetMaterial", &GroundRenderer::workOverlayTargetMaterial);
    fields.Add("groundTypes", &GroundRenderer::groundTypes);
    fields.Add("colliderLayer", &GroundRenderer::colliderLayer);
    fields.Add("meshStride", &GroundRenderer::meshStride);
    fields.Add("reducedMeshStride", &GroundRenderer::reducedMeshStride);
}

SITEWORK_COMPONENT(GroundRenderer);

} // namespace sitework
