/// Every scenery effect that is live in the world, and the far cell meshes: each frame it hands the camera pose to
/// every effect, and draws the loaded far meshes of the cells whose detailed ground is not drawn.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "world/meshes/merged_meshes.h"

#include <memory>
#include <string_view>
#include <vector>

namespace sitework {

class CommandBufferEffect;
class Material;
class MaterialPropertyBlock;
class Mesh;
class Transform;

class CommandBufferEffectSet {
public:
    using EffectList = std::vector<std::shared_ptr<CommandBufferEffect>>;

    CommandBufferEffectSet(Ref<Transform> cameraTransform, std::shared_ptr<Material> material);
    ~CommandBufferEffectSet();

    EffectList& GetEffects() { return effects; }
    /// Adds an effect unless it is in the list.
    void Add(const std::shared_ptr<CommandBufferEffect>& effect);
    void Update();
    void DrawMeshes();
    void RemoveCell(int x, int z);
    void RemoveOwner(std::string_view key);
    /// The cell's effects whose meshes are in the asset table, loaded at once.
    EffectList FindByCell(int x, int z);
    void ReleaseAll(bool releaseAssets);
    void ClearList() { effects = {}; }
    void RefreshAll();
    /// Refreshes every effect one frame from now, as after a change of the graphics settings.
    void StartRefresh();
    void SetPaused(bool run, bool releaseAssets);
    void SetCameraTransform(Ref<Transform> value) { cameraTransform = value; }
    void SnapshotCamera();
    static bool IsInFront(const Vector3& point, const Vector3& cameraPosition, const Vector3& cameraForward);

    /// Far meshes drawn in the last `DrawMeshes`.
    int DrawnCellMeshes() const { return drawnCellMeshes; }

private:
    Ref<Transform> cameraTransform;
    Vector3 cameraPosition;
    Vector3 cameraForward;
    EffectList effects;
    std::shared_ptr<Material> effectMaterial;
    std::unique_ptr<MaterialPropertyBlock> propertyBlock;
    /// The far meshes of one `DrawMeshes`, drawn as one once the same have been in front for a few frames.
    static constexpr int kSteadyFrames = 10;
    std::vector<std::shared_ptr<const Mesh>> drawnMeshes;
    MergedMeshes mergedMeshes{kSteadyFrames};
    int drawnCellMeshes = 0;
};

} // namespace sitework
