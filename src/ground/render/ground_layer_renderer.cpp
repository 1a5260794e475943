// The picture of one ground layer, and the collider of a stack's root: an object with the renderer of the layer's grid,
// its own material, and the cell texture whose pixels hold each cell's height and slope.
#include "ground/render/ground_layer_renderer.h"

#include "engine_api/math/mathf.h"
#include "engine_api/objects/component.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/time/time.h"
#include "ground/render/ground_renderer.h"
#include "ground/render/work_overlay_renderer.h"
#include "ground/tiles/ground_collider.h"
#include "ground/tiles/ground_flags.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/load_bed.h"

#include <algorithm>
#include <cmath>

namespace sitework {

namespace {

const PropertyId kCellTextureId("cellTexture");
const PropertyId kHeightOffsetId("heightOffset");
const PropertyId kGroundColorId("groundColor");
const PropertyId kGroundTextureId("groundTexture");
const PropertyId kMapTextureId("mapTexture");
const PropertyId kMapTransformId("mapTransform");

/// The transform that a load bed's layer hangs under: the bed's own.
Transform* ContainerTransform(const GroundTile& layer) {
    auto* component = dynamic_cast<Component*>(layer.Container());
    return component ? &component->GetTransform() : nullptr;
}

/// A coarser grid draws a layer as the full one does where its surface lies nowhere off the full grid's by more than
/// a quarter of a pixel, and its slope codes nowhere off by more than one step (the light changes by less than a
/// level); where they bend more, only while its cells are at most two pixels wide.
constexpr float kMostErrorPixels = 0.25f;
constexpr float kMostSlopeError = 1.0f;
constexpr float kMostBentCellPixels = 2.0f;
/// Frames that a layer's cells must lie still before its surface is measured again.
constexpr int kSettleFrames = 30;
/// Metres: the camera is never taken nearer to the layer than this.
constexpr float kNearest = 0.01f;

std::vector<GroundLayerRenderer*>& LiveViews() {
    static std::vector<GroundLayerRenderer*> views;
    return views;
}

/// The cells of `changed` and their neighbours, whose slopes depend on them, clamped to the layer.
CellRect WithNeighbours(const GroundTile& layer, const CellRect& changed) {
    return {std::max(changed.firstCol - 1, 0), std::max(changed.firstRow - 1, 0),
            std::min(changed.lastCol + 1, layer.cellsX - 1), std::min(changed.lastRow + 1, layer.cellsZ - 1)};
}

} // namespace

GroundLayerRenderer::GroundLayerRenderer(GroundRenderer& owner, GroundTile& layer) : owner(owner), layer(layer) {
    LiveViews().push_back(this);
    Transform* parent = layer.isAttached ? ContainerTransform(layer) : nullptr;
    object = &GameObject::Create("Ground " + layer.Name(), parent);
    const Vector3 min = layer.GetMinCorner();
    const float depth = static_cast<float>(layer.GetLayerDepth()) * GroundTile::kLayerDepthStep;
    if (layer.isAttached) {
        object->GetTransform().SetLocalPosition({min.x, depth, min.z});
    } else {
        object->GetTransform().SetPosition({min.x, depth, min.z});
    }

    const std::shared_ptr<Material>& shared =
        layer.isAttached && owner.containerMaterial ? owner.containerMaterial : owner.groundMaterial;
    material = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>(*Material::Default());
    cellTexture = std::make_shared<Texture2D>(layer.cellsX, layer.cellsZ, TextureFormat::RGBA32, false);
    cellTexture->SetWrapMode(TextureWrapMode::Clamp);
    cellTexture->SetFilterMode(FilterMode::Point);
    material->SetTexture(kCellTextureId, cellTexture);
    material->SetFloat(kHeightOffsetId,
                       layer.isAttached ? 0.0f : layer.GetBaseHeight() - GroundRenderer::kHeightCodeOffset);
    if (const GroundTypeLook* look = owner.FindLook(layer.GetGroundType())) {
        material->SetColor(kGroundColorId, look->color);
        if (look->textureStandard) {
            material->SetTexture(kGroundTextureId, look->textureStandard);
            material->EnableKeyword(kGroundTextureId);
        }
    }
    if (!layer.isAttached) {
        const int mapCellX = static_cast<int>(std::floor(min.x / GroundRenderer::kMapCellSize));
        const int mapCellZ = static_cast<int>(std::floor(min.z / GroundRenderer::kMapCellSize));
        mapTexture = owner.MapTexture(mapCellX, mapCellZ);
        material->SetTexture(kMapTextureId, mapTexture);
        const float pixelsPerMetre = static_cast<float>(GroundRenderer::kMapTextureSize) / GroundRenderer::kMapCellSize;
        material->SetVector(kMapTransformId,
                            {static_cast<float>(mapCellX) * GroundRenderer::kMapCellSize, pixelsPerMetre,
                             static_cast<float>(mapCellZ) * GroundRenderer::kMapCellSize, pixelsPerMetre});
    }

    MeshFilter& filter = object->AddComponent<MeshFilter>();
    filter.SetMesh(owner.TemplateMesh(layer.cellsX, layer.cellsZ, layer.sizeX, layer.sizeZ));
    MeshRenderer& renderer = object->AddComponent<MeshRenderer>();
    renderer.SetMaterial(material);
    // The grid is flat until the shader lifts it, so its shadow would lie on the floor of the world.
    renderer.SetShadowCastingMode(ShadowCastingMode::Off);
    if (layer.isAttached && layer.IsRootLayer()) {
        renderer.SetEnabled(false); // a bed's floor is its body's
    }

    if (layer.IsRootLayer()) {
        collider = &GroundCollider::Create(layer.isAttached ? ContainerTransform(layer) : nullptr, owner.colliderLayer);
        collider->Bind(layer);
    }
    EncodeCells(layer, {0, 0, layer.cellsX - 1, layer.cellsZ - 1}, CellChange::kWhole);
    PaintMap(layer, {0, 0, layer.cellsX - 1, layer.cellsZ - 1});
    if (collider) {
        collider->Refit();
    }
}

GroundLayerRenderer::~GroundLayerRenderer() {
    std::erase(LiveViews(), this);
    if (collider) {
        collider->Unbind();
        Destroy(&collider->GetGameObject());
    }
    if (object) {
        Destroy(object);
    }
}

void GroundLayerRenderer::UpdateCellSlope(GroundTile& layer, int col, int row) {
    const float angleZ = std::atan2(layer.GetHeightAcrossTiles(col, row + 1) - layer.GetHeightAcrossTiles(col, row - 1),
                                    2.0f * layer.cellSizeZ);
    const float angleX = std::atan2(layer.GetHeightAcrossTiles(col + 1, row) - layer.GetHeightAcrossTiles(col - 1, row),
                                    2.0f * layer.cellSizeX);
    layer.Cells()[static_cast<std::size_t>(layer.Index(col, row))].SetSlope(GroundCell::SlopeCode(angleZ),
                                                                            GroundCell::SlopeCode(angleX));
}

float GroundLayerRenderer::EncodedHeight(const GroundTile& layer, int col, int row) {
    const float base = layer.GetBaseHeight();
    const bool noGround = (layer.GetOwnCellFlags(col, row) & kCellNoGround) != 0;
    if (!layer.isAttached) {
        if (noGround) {
            return GroundRenderer::kHeightCodeOffset;
        }
        const float surface = layer.IsRootLayer() ? layer.GetOwnHeight(col, row) : layer.GetHeight(col, row);
        return surface - base + GroundRenderer::kHeightCodeOffset;
    }
    if (layer.IsRootLayer()) {
        return layer.GetOwnHeight(col, row) - base + GroundRenderer::kHeightCodeOffset;
    }
    // Material in a bed never shows above its walls, nor above its cap.
    float height = layer.GetHeight(col, row);
    const LoadBedWalls walls = layer.Container()->Walls();
    if (col == 0) {
        height = std::min(height, walls.columnStart);
    } else if (col == layer.cellsX - 1) {
        height = std::min(height, walls.columnEnd);
    } else if (row == layer.cellsZ - 1) {
        height = std::min(height, walls.rowEnd);
    } else if (row == 0) {
        height = std::min(height, walls.rowStart);
    }
    return height;
}

Color32 GroundLayerRenderer::CellPixel(GroundTile& layer, int col, int row) {
    UpdateCellSlope(layer, col, row);
    GroundCell scratch = layer.Cells()[static_cast<std::size_t>(layer.Index(col, row))];
    scratch.height = EncodedHeight(layer, col, row);
    return scratch.ToColor32();
}

void GroundLayerRenderer::EncodeCells(GroundTile& layer, const CellRect& area, CellChange change) {
    if (area.IsEmpty()) {
        return;
    }
    const int width = area.lastCol - area.firstCol + 1;
    const int height = area.lastRow - area.firstRow + 1;
    block.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int row = area.firstRow; row <= area.lastRow; ++row) {
        for (int col = area.firstCol; col <= area.lastCol; ++col) {
            block[static_cast<std::size_t>((row - area.firstRow) * width + (col - area.firstCol))] =
                CellPixel(layer, col, row);
        }
    }
    cellTexture->SetPixels32(area.firstCol, area.firstRow, width, height, block);
    cellTexture->Apply();
    // What changed shows at once, on the full grid. Ground being worked changes in places; a layer written whole was
    // laid, loaded or refreshed, and takes the grid that its surface allows from the next choice on.
    surfaceMeasured = false;
    changedFrame = change == CellChange::kWhole ? Time::FrameCount() - kSettleFrames : Time::FrameCount();
    ShowLevel(0);
}

const std::vector<GroundLayerRenderer*>& GroundLayerRenderer::All() {
    return LiveViews();
}

void GroundLayerRenderer::RemeasureSurface() {
    surfaceMeasured = false;
    ShowLevel(0);
}

void GroundLayerRenderer::MeasureSurface() {
    // What the shader reads: the height in millimetres in red and green, the slope codes in blue and alpha.
    const float offset = object->GetTransform().Position().y + material->GetFloat(kHeightOffsetId);
    const std::vector<Color32>& pixels = cellTexture->GetPixels32();
    std::vector<float> heights(pixels.size());
    std::vector<float> slopesX(pixels.size());
    std::vector<float> slopesZ(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        heights[i] = static_cast<float>(pixels[i].r * 255 + pixels[i].g) / 1000.0f + offset;
        slopesX[i] = static_cast<float>(pixels[i].b);
        slopesZ[i] = static_cast<float>(pixels[i].a);
    }
    const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
    lowest = *low;
    highest = *high;
    // The grids draw the corners, each the mean of the cells around it.
    const std::vector<float> cornerHeights = GroundRenderer::CornerMeans(heights, layer.cellsX, layer.cellsZ);
    const std::vector<float> cornerSlopesX = GroundRenderer::CornerMeans(slopesX, layer.cellsX, layer.cellsZ);
    const std::vector<float> cornerSlopesZ = GroundRenderer::CornerMeans(slopesZ, layer.cellsX, layer.cellsZ);
    for (int level = 1; level < GroundRenderer::kDetailLevels; ++level) {
        const int stride = owner.LevelStride(level);
        const auto index = static_cast<std::size_t>(level);
        heightErrors[index] = GroundRenderer::GridError(cornerHeights, layer.cellsX, layer.cellsZ, stride);
        slopeErrors[index] = std::max(GroundRenderer::GridError(cornerSlopesX, layer.cellsX, layer.cellsZ, stride),
                                      GroundRenderer::GridError(cornerSlopesZ, layer.cellsX, layer.cellsZ, stride));
    }
    surfaceMeasured = true;
}

void GroundLayerRenderer::ChooseDetail(const Viewpoint& view) {
    if (layer.isAttached || !object || view.focalPixels <= 0) {
        return;
    }
    if (!surfaceMeasured) {
        // Ground being worked stays on the full grid until it has lain still a moment.
        if (Time::FrameCount() - changedFrame < kSettleFrames) {
            return;
        }
        MeasureSurface();
    }
    const Vector3 min = layer.GetMinCorner();
    const Vector3 max = layer.GetMaxCorner();
    const float dx = std::max({min.x - view.eye.x, 0.0f, view.eye.x - max.x});
    const float dy = std::max({lowest - view.eye.y, 0.0f, view.eye.y - highest});
    const float dz = std::max({min.z - view.eye.z, 0.0f, view.eye.z - max.z});
    // The nearest point of the layer's box, where a metre covers the most pixels.
    const float pixelsPerMetre = view.focalPixels / std::max(std::sqrt(dx * dx + dy * dy + dz * dz), kNearest);
    const float cellSize = std::max(layer.cellSizeX, layer.cellSizeZ);
    int level = 0;
    for (int candidate = GroundRenderer::kDetailLevels - 1; candidate > 0; --candidate) {
        const auto index = static_cast<std::size_t>(candidate);
        const float cellPixels = static_cast<float>(owner.LevelStride(candidate)) * cellSize * pixelsPerMetre;
        if (heightErrors[index] * pixelsPerMetre <= kMostErrorPixels &&
            (slopeErrors[index] <= kMostSlopeError || cellPixels <= kMostBentCellPixels)) {
            level = candidate;
            break;
        }
    }
    ShowLevel(level);
}

void GroundLayerRenderer::ShowLevel(int level) {
    if (level != detailLevel && object) {
        detailLevel = level;
        object->GetComponent<MeshFilter>()->SetMesh(
            owner.TemplateMesh(layer.cellsX, layer.cellsZ, layer.sizeX, layer.sizeZ, level));
    }
}

void GroundLayerRenderer::ApplyCells(GroundTile& layer, const CellRect& changed, CellChange change) {
    if (changed.IsEmpty()) {
        return;
    }
    // A change below shows in every layer above, whose surface rests on it.
    const CellRect area = WithNeighbours(layer, changed);
    for (GroundTile* current = &layer; current != nullptr; current = current->Child()) {
        if (auto* view = dynamic_cast<GroundLayerRenderer*>(current->View())) {
            view->EncodeCells(*current, area, change);
        }
    }
}

void GroundLayerRenderer::PaintMap(GroundTile& layer, const CellRect& area) {
    if (!mapTexture || area.IsEmpty()) {
        return;
    }
    const Vector3 min = layer.GetMinCorner();
    const Vector3 max = layer.GetMaxCorner();
    const float mapOriginX = std::floor(min.x / GroundRenderer::kMapCellSize) * GroundRenderer::kMapCellSize;
    const float mapOriginZ = std::floor(min.z / GroundRenderer::kMapCellSize) * GroundRenderer::kMapCellSize;
    const float scale = static_cast<float>(GroundRenderer::kMapTextureSize) / GroundRenderer::kMapCellSize;
    const auto x0 = static_cast<int>((min.x - mapOriginX) * scale);
    const auto z0 = static_cast<int>((min.z - mapOriginZ) * scale);
    const auto x1 = static_cast<int>((max.x - mapOriginX) * scale);
    const auto z1 = static_cast<int>((max.z - mapOriginZ) * scale);
    for (int row = area.firstRow; row <= area.lastRow; ++row) {
        for (int col = area.firstCol; col <= area.lastCol; ++col) {
            const std::uint16_t flags = layer.GetCellFlags(col, row);
            const auto px = static_cast<int>(Mathf::Lerp(static_cast<float>(x0), static_cast<float>(x1),
                                                         static_cast<float>(col) / static_cast<float>(layer.cellsX)));
            const auto pz = static_cast<int>(Mathf::Lerp(static_cast<float>(z0), static_cast<float>(z1),
                                                         static_cast<float>(row) / static_cast<float>(layer.cellsZ)));
            Color c = mapTexture->GetPixel(px, pz);
            c.r = (flags & kCellChanged) != 0 ? 1.0f : 0.0f;
            if ((flags & kCellMarkGreen) != 0) {
                c.g = 1.0f;
            } else if (c.g > 0.9f) {
                c.g = 0.0f;
            }
            c.b = (flags & kCellMarkBlue) != 0 ? 1.0f : 0.0f;
            mapTexture->SetPixel(px, pz, c);
        }
    }
    mapTexture->Apply();
}

void GroundLayerRenderer::ApplyMap(GroundTile& layer, const CellRect& changed) {
    PaintMap(layer, changed);
}

void GroundLayerRenderer::SetGroundTexture(std::shared_ptr<Texture2D> texture) {
    if (!texture) {
        return;
    }
    material->SetTexture(kGroundTextureId, std::move(texture));
    material->EnableKeyword(kGroundTextureId);
}

void GroundLayerRenderer::AddMapGreen(int px, int pz, float amount, float limit) {
    if (!mapTexture) {
        return;
    }
    Color pixel = mapTexture->GetPixel(px, pz);
    if (pixel.g < limit) {
        pixel.g += amount;
        mapTexture->SetPixel(px, pz, pixel);
        mapTexture->Apply();
    }
}

std::unique_ptr<IWorkOverlay> GroundLayerRenderer::CreateWorkOverlay(GroundTile& layer) {
    // A load bed's layers carry no work areas.
    if (layer.isAttached) {
        return nullptr;
    }
    return std::make_unique<WorkOverlayRenderer>(owner, *this, layer);
}

void GroundLayerRenderer::QueueColliderRefit(GroundTile& /*root*/) {
    if (collider) {
        collider->Queue();
    }
}

void GroundLayerRenderer::DepthChanged(GroundTile& layer) {
    if (!object) {
        return;
    }
    Transform& transform = object->GetTransform();
    Vector3 position = transform.LocalPosition();
    position.y = static_cast<float>(layer.GetLayerDepth()) * GroundTile::kLayerDepthStep;
    transform.SetLocalPosition(position);
}

void GroundLayerRenderer::ScrollGroundTexture(GroundTile& /*layer*/, float amount) {
    textureScroll += amount;
    material->SetTextureOffset(kGroundTextureId, {0, textureScroll});
}

} // namespace sitework
