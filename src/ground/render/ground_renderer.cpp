// The scene's look and physics of the deformable ground: it gives every new ground layer its picture (a grid mesh whose
// heights come from the layer's cell texture) and every stack its collider, keeps the shared overview texture of each
// map cell, hands the ground types to the ground model, and refits one queued collider per physics step.
#include "ground/render/ground_renderer.h"

#include "data/config/game_settings.h"
#include "engine_api/math/bounds.h"
#include "engine_api/math/vector2.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/heightfield_collider.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/field_table.h"
#include "ground/render/ground_layer_renderer.h"
#include "ground/tiles/ground_collider.h"
#include "ground/tiles/ground_tile_manager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace sitework {

namespace {

/// The heights that the grid can be lifted to, for culling: the stored range around any base height in use.
constexpr float kBoundsBottom = -100.0f;
constexpr float kBoundsTop = 200.0f;

/// One quad of a grid: its first and last column and row, and which edges of the tile it lies on.
struct GridQuad {
    int c0 = 0;
    int c1 = 0;
    int r0 = 0;
    int r1 = 0;
    bool left = false;
    bool right = false;
    bool bottom = false;
    bool top = false;
};

/// Calls `visit` with every quad between the sampled columns and rows, row by row.
template <typename Visit>
void ForEachQuad(const std::vector<int>& columns, const std::vector<int>& rows, Visit&& visit) {
    for (std::size_t j = 0; j + 1 < rows.size(); ++j) {
        for (std::size_t i = 0; i + 1 < columns.size(); ++i) {
            visit(GridQuad{columns[i], columns[i + 1], rows[j], rows[j + 1], i == 0, i + 2 == columns.size(), j == 0,
                           j + 2 == rows.size()});
        }
    }
}

/// A flat grid of `cellsX` by `cellsZ` cells over `sizeX` by `sizeZ` metres, with a vertex on every `stride`th corner
/// of the cells inside and every `edgeStride`th along its four edges, each at the corner itself, where the ground's
/// collider has its post. A quad on an edge is drawn as a fan from a corner away from the edge, through every vertex
/// of the edge, so that the edge is the same line of vertices at any stride.
void FillGrid(Mesh& mesh, int cellsX, int cellsZ, float sizeX, float sizeZ, int stride, int edgeStride) {
    const std::vector<int> columns = GroundRenderer::SampledCorners(cellsX, stride);
    const std::vector<int> rows = GroundRenderer::SampledCorners(cellsZ, stride);
    const std::vector<int> edgeColumns = GroundRenderer::SampledCorners(cellsX, edgeStride);
    const std::vector<int> edgeRows = GroundRenderer::SampledCorners(cellsZ, edgeStride);
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    // Each corner's vertex once it is made, by row and column: none yet.
    const int cornersX = cellsX + 1;
    std::vector<int> indices(static_cast<std::size_t>(cornersX) * static_cast<std::size_t>(cellsZ + 1), -1);
    const auto vertex = [&](int col, int row) {
        int& index =
            indices[static_cast<std::size_t>(row) * static_cast<std::size_t>(cornersX) + static_cast<std::size_t>(col)];
        if (index < 0) {
            index = static_cast<int>(positions.size());
            positions.push_back({sizeX * static_cast<float>(col) / static_cast<float>(cellsX), 0,
                                 sizeZ * static_cast<float>(row) / static_cast<float>(cellsZ)});
            normals.push_back(Vector3::Up());
            uvs.push_back({static_cast<float>(col), static_cast<float>(row)});
        }
        return index;
    };
    // The vertices row by row, as the full grid has always had them.
    for (const int row : rows) {
        for (const int col : columns) {
            vertex(col, row);
        }
    }
    std::vector<int> triangles;
    std::vector<int> ring;
    ForEachQuad(columns, rows, [&](const GridQuad& quad) {
        const auto [c0, c1, r0, r1, left, right, bottom, top] = quad;
        if (stride == edgeStride || !(left || right || bottom || top)) {
            // Split along the diagonal from its last column's first row to its first column's last row, as the
            // collider's physics splits each square of its field.
            const int a = vertex(c0, r0);
            const int b = vertex(c0, r1);
            const int side = vertex(c1, r0);
            triangles.insert(triangles.end(), {a, b, side, side, b, vertex(c1, r1)});
            return;
        }
        // The quad's outline in the turn of the inner quads' triangles: up its first column, along its last row,
        // down its last column and back along its first row, each edge through all of its edge vertices.
        ring.clear();
        std::array<std::size_t, 4> corners{};
        corners[0] = ring.size();
        ring.push_back(vertex(c0, r0));
        for (const int row : edgeRows) {
            if (left && row > r0 && row < r1) {
                ring.push_back(vertex(c0, row));
            }
        }
        corners[1] = ring.size();
        ring.push_back(vertex(c0, r1));
        for (const int col : edgeColumns) {
            if (top && col > c0 && col < c1) {
                ring.push_back(vertex(col, r1));
            }
        }
        corners[2] = ring.size();
        ring.push_back(vertex(c1, r1));
        for (auto row = edgeRows.rbegin(); row != edgeRows.rend(); ++row) {
            if (right && *row > r0 && *row < r1) {
                ring.push_back(vertex(c1, *row));
            }
        }
        corners[3] = ring.size();
        ring.push_back(vertex(c1, r0));
        for (auto col = edgeColumns.rbegin(); col != edgeColumns.rend(); ++col) {
            if (bottom && *col > c0 && *col < c1) {
                ring.push_back(vertex(*col, r0));
            }
        }
        // The fan starts at the corner whose two sides lie inside the tile, so that none of its triangles is
        // flat: the first column and row meet at corner 0, the first column and last row at 1, and so on.
        const std::array<bool, 4> inner{!left && !bottom, !left && !top, !top && !right, !right && !bottom};
        const auto start = static_cast<std::size_t>(std::find(inner.begin(), inner.end(), true) - inner.begin());
        const std::size_t first = corners[std::min<std::size_t>(start, 3)];
        const std::size_t count = ring.size();
        for (std::size_t k = 1; k + 1 < count; ++k) {
            triangles.insert(triangles.end(), {ring[first], ring[(first + k) % count], ring[(first + k + 1) % count]});
        }
    });
    mesh.Clear();
    mesh.SetVertices(positions);
    mesh.SetNormals(normals);
    mesh.SetUvs(0, uvs);
    mesh.SetTriangles(triangles);
    Bounds bounds;
    bounds.SetMinMax({0, kBoundsBottom, 0}, {sizeX, kBoundsTop, sizeZ});
    mesh.SetBounds(bounds);
}

/// Fills a grid that is only drawn: once a device holds it, its streams go, and come back as they were for a reader.
void FillDrawnGrid(Mesh& mesh, int cellsX, int cellsZ, float sizeX, float sizeZ, int stride, int edgeStride) {
    FillGrid(mesh, cellsX, cellsZ, sizeX, sizeZ, stride, edgeStride);
    mesh.KeepOnDeviceOnly([=](Mesh& again) { FillGrid(again, cellsX, cellsZ, sizeX, sizeZ, stride, edgeStride); });
}

} // namespace

std::vector<int> GroundRenderer::SampledCorners(int cells, int stride) {
    std::vector<int> sampled;
    for (int corner = 0; corner < cells; corner += stride) {
        sampled.push_back(corner);
    }
    sampled.push_back(cells);
    return sampled;
}

std::vector<float> GroundRenderer::CornerMeans(std::span<const float> cells, int cellsX, int cellsZ) {
    const auto cell = [&](int col, int row) {
        return cells[static_cast<std::size_t>(std::clamp(row, 0, cellsZ - 1) * cellsX +
                                              std::clamp(col, 0, cellsX - 1))];
    };
    std::vector<float> corners;
    corners.reserve(static_cast<std::size_t>(cellsX + 1) * static_cast<std::size_t>(cellsZ + 1));
    for (int row = 0; row <= cellsZ; ++row) {
        for (int col = 0; col <= cellsX; ++col) {
            corners.push_back((cell(col - 1, row - 1) + cell(col, row - 1) + cell(col - 1, row) + cell(col, row)) *
                              0.25f);
        }
    }
    return corners;
}

float GroundRenderer::GridError(std::span<const float> corners, int cellsX, int cellsZ, int stride) {
    const auto height = [&](int col, int row) { return corners[static_cast<std::size_t>(row * (cellsX + 1) + col)]; };
    float error = 0;
    ForEachQuad(SampledCorners(cellsX, stride), SampledCorners(cellsZ, stride), [&](const GridQuad& quad) {
        const float a = height(quad.c0, quad.r0);
        const float b = height(quad.c0, quad.r1);
        const float far = height(quad.c1, quad.r1);
        const float side = height(quad.c1, quad.r0);
        for (int row = quad.r0; row <= quad.r1; ++row) {
            for (int col = quad.c0; col <= quad.c1; ++col) {
                const float u = static_cast<float>(col - quad.c0) / static_cast<float>(quad.c1 - quad.c0);
                const float v = static_cast<float>(row - quad.r0) / static_cast<float>(quad.r1 - quad.r0);
                // The quad is split as the collider's squares are.
                const float drawn = HeightfieldCollider::SurfaceInSquare(u, v, a, side, b, far);
                error = std::max(error, std::abs(height(col, row) - drawn));
            }
        }
    });
    return error;
}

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

const std::shared_ptr<Mesh>& GroundRenderer::TemplateMesh(int cellsX, int cellsZ, float sizeX, float sizeZ, int level) {
    level = std::clamp(level, 0, kDetailLevels - 1);
    std::shared_ptr<Mesh>& mesh = templateMeshes[{cellsX, cellsZ, sizeX, sizeZ, level}];
    if (!mesh) {
        gridStride = MeshStride();
        mesh = std::make_shared<Mesh>();
        FillDrawnGrid(*mesh, cellsX, cellsZ, sizeX, sizeZ, LevelStride(level), gridStride);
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
    AddLateUpdate({this, &GroundRenderer::ChooseDetail});
    graphicsSubscription = GameSettings::Subscribe({this, &GroundRenderer::OnGraphicsSetting});
    co_return;
}

Routine GroundRenderer::Deactivate() {
    graphicsSubscription = {};
    RemoveFixedUpdate({this, &GroundRenderer::OnPhysicsStep});
    RemoveLateUpdate({this, &GroundRenderer::ChooseDetail});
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
    for (const auto& [key, mesh] : templateMeshes) {
        const auto [cellsX, cellsZ, sizeX, sizeZ, level] = key;
        FillDrawnGrid(*mesh, cellsX, cellsZ, sizeX, sizeZ, LevelStride(level), gridStride);
    }
    // What each layer measured holds for the strides it was measured at.
    for (GroundLayerRenderer* layer : GroundLayerRenderer::All()) {
        layer->RemeasureSurface();
    }
}

void GroundRenderer::ChooseDetail() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera || camera->IsOrthographic()) {
        return;
    }
    const GroundLayerRenderer::Viewpoint view{camera->GetTransform().Position(),
                                              camera->ProjectionMatrix()(1, 1) * camera->PixelRect().height * 0.5f};
    for (GroundLayerRenderer* layer : GroundLayerRenderer::All()) {
        layer->ChooseDetail(view);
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
