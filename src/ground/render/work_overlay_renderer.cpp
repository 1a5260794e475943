// The overlay of one work area on one ground layer: an object under the layer's own that draws the layer's grid again
// with the work overlay material, lifted by the layer's cell texture and coloured by the area's targets, which its own
// texture holds.
#include "ground/render/work_overlay_renderer.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "engine_api/rendering/texture2d.h"
#include "foundation/core/transform_util.h"
#include "ground/render/ground_layer_renderer.h"
#include "ground/render/ground_renderer.h"
#include "ground/tiles/ground_tile.h"
#include "ground/work/ground_work_area.h"
#include "world/highlight/highlight_view.h"

#include <vector>

namespace sitework {

namespace {

const PropertyId kOverlayTextureId("overlayTexture");
const PropertyId kCellTextureId("cellTexture");
const PropertyId kHeightOffsetId("heightOffset");
const PropertyId kDeviationId("deviation");
const PropertyId kTargetColorId("targetColor");
const PropertyId kMapTextureId("mapTexture");

/// Drawn after the ground and the other see-through things of the world.
constexpr int kOverlayQueue = 3000;
/// The target-only overlay's colour by the area's colour mode: green for mode 2, red for every other.
constexpr std::int16_t kGreenColourMode = 2;

} // namespace

WorkOverlayRenderer::WorkOverlayRenderer(GroundRenderer& owner, GroundLayerRenderer& layerView, const GroundTile& layer)
    : owner(owner), layerView(layerView), layer(&layer) {}

WorkOverlayRenderer::~WorkOverlayRenderer() {
    if (renderer) {
        if (const Ref<HighlightView> view = HighlightView::Instance()) {
            view->RemoveHighlightRenderer(Ref<Renderer>(renderer.Get()));
        }
    }
    if (object) {
        Destroy(object);
    }
}

void WorkOverlayRenderer::Build(GroundTile& target, const GroundWorkArea& area, std::span<const std::int32_t> cells) {
    const Ref<GameObject> layerObject = layerView.GetObject();
    if (!layerObject) {
        return;
    }
    if (!object) {
        overlayTexture = std::make_shared<Texture2D>(target.cellsX, target.cellsZ, TextureFormat::RGBA32, true);
        overlayTexture->SetWrapMode(TextureWrapMode::Clamp);
        overlayTexture->SetFilterMode(FilterMode::Point);
        GameObject& created = GameObject::Create("Work Overlay", &layerObject->GetTransform());
        TransformUtil::ResetLocal(created.GetTransform());
        object = &created;
        MeshFilter& filter = created.AddComponent<MeshFilter>();
        // The full grid, whatever the layer draws far away: the overlay is read from near.
        filter.SetSharedMesh(owner.TemplateMesh(target.cellsX, target.cellsZ, target.sizeX, target.sizeZ));
        MeshRenderer& made = created.AddComponent<MeshRenderer>();
        made.SetShadowCastingMode(ShadowCastingMode::Off);
        renderer = &made;
    }
    const bool targetsOnly = area.GetMode() == WorkMode::ShowTargets;
    const std::shared_ptr<Material>& shared = targetsOnly ? owner.workOverlayTargetMaterial : owner.workOverlayMaterial;
    material = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>(*Material::Default());
    if (targetsOnly) {
        if (const std::shared_ptr<Material>& ground = layerView.GetMaterial()) {
            material->SetTexture(kMapTextureId, ground->GetTexture(kMapTextureId));
        }
        material->SetColor(kTargetColorId,
                           area.GetColourMode() == kGreenColourMode ? Color{0, 1, 0, 0} : Color{1, 0, 0, 0});
    }
    material->SetTexture(kOverlayTextureId, overlayTexture);
    material->SetTexture(kCellTextureId, layerView.GetCellTexture());
    material->SetFloat(kHeightOffsetId, target.GetBaseHeight() - GroundRenderer::kHeightCodeOffset);
    material->SetFloat(kDeviationId, GroundWorkArea::GetMaxWorkDeviation());
    material->SetRenderQueue(kOverlayQueue);
    renderer->SetMaterial(material);

    std::vector<Color32> pixels = layerView.GetCellTexture()->GetPixels32();
    area.EncodeTargetTexture(cells, pixels);
    overlayTexture->SetPixels32(pixels);
    overlayTexture->Apply();

    renderer->SetEnabled(false);
    if (const Ref<HighlightView> view = HighlightView::Instance()) {
        view->AddHighlightRenderer(Ref<Renderer>(renderer.Get()));
    }
}

void WorkOverlayRenderer::ClearTargets() {
    if (!overlayTexture) {
        return;
    }
    // Transparent black: a blue of 0 marks no cell as worked, so nothing is drawn. Uploaded at once, so that the
    // highlight never shows targets that are in the ground already.
    std::vector<Color32> clear(overlayTexture->GetPixels32().size(), Color32{0, 0, 0, 0});
    overlayTexture->SetPixels32(clear);
    overlayTexture->Apply();
}

} // namespace sitework
