/// The overlay of one work area on one ground layer: an object under the layer's own that draws the layer's grid
/// again with the work overlay material, lifted by the layer's cell texture and coloured by the area's targets, which
/// its own texture holds. It waits switched off in the highlight set, which shows it while the highlight is on.
#pragma once

#include "engine_api/objects/ref.h"
#include "ground/work/work_overlay.h"

#include <memory>

namespace sitework {

class GameObject;
class GroundLayerRenderer;
class GroundRenderer;
class Material;
class MeshRenderer;
class Texture2D;

class WorkOverlayRenderer final : public IWorkOverlay {
public:
    WorkOverlayRenderer(GroundRenderer& owner, GroundLayerRenderer& layerView, const GroundTile& layer);
    ~WorkOverlayRenderer() override;

    const GroundTile* Layer() const override { return layer; }
    void Build(GroundTile& layer, const GroundWorkArea& area, std::span<const std::int32_t> cells) override;
    void ClearTargets() override;

    Ref<MeshRenderer> GetRenderer() const { return renderer; }
    const std::shared_ptr<Texture2D>& GetTexture() const { return overlayTexture; }
    const std::shared_ptr<Material>& GetMaterial() const { return material; }

private:
    GroundRenderer& owner;
    GroundLayerRenderer& layerView;
    const GroundTile* layer;
    Ref<GameObject> object;
    Ref<MeshRenderer> renderer;
    std::shared_ptr<Material> material;
    std::shared_ptr<Texture2D> overlayTexture;
};

} // namespace sitework
