/// Draws the small static props of the streamed cells in large numbers: trees and bins near the camera one by one,
/// clusters of posts and shrubs that thin out with distance, and each cell's combined low-detail mesh for afar. The
/// instances go into camera command buffers, up to 1023 to a draw, rebuilt only when the camera moves.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/math/vector3.h"
#include "engine_api/rendering/material_property_block.h"
#include "engine_api/rendering/property_id.h"
#include "foundation/containers/int_point.h"
#include "world/instancing/instanced_prop_batch.h"
#include "world/meshes/merged_meshes.h"

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

namespace sitework {

class CameraFrustum;
class CommandBuffer;
class Material;
class Mesh;
struct CullingGroupEvent;
struct InstancedGroupKind;
struct InstancedPropCellData;
struct InstancedPropKind;
class InstancedPropSettings;

class InstancedPropRenderer {
public:
    /// A cell in view and its distance band: 0 shows everything, 1 the groups and the cell mesh, 2 the mesh only.
    struct VisibleCell {
        IntPoint cell;
        int band = 0;
    };

    static constexpr std::string_view kSettingsPath = "world/instanced_props";
    /// The render kind of the cells' combined meshes.
    static constexpr std::int32_t kCellMeshKind = 58;
    static constexpr float kDefaultMaxDistance = 80;
    static constexpr int kDefaultBaseLimit = 10;
    /// The cell mesh leaves this much overlap with the singles that it stands in for, in metres.
    static constexpr float kCellMeshOverlap = 2;

    InstancedPropRenderer();
    ~InstancedPropRenderer();
    InstancedPropRenderer(const InstancedPropRenderer&) = delete;
    InstancedPropRenderer& operator=(const InstancedPropRenderer&) = delete;

    /// Loads the settings and takes the kinds' materials from the asset streamer, all in the frame it starts in.
    Routine LoadRoutine();
    /// Replaces what an earlier call registered for the same cell.
    void RegisterCell(std::shared_ptr<const InstancedPropCellData> data);
    void OnAssetBandChanged(IntPoint cell, const CullingGroupEvent& event);
    void Render();
    /// 0 is the highest quality, 2 draws only the cell meshes; other values change no distance.
    void SetQuality(std::int32_t preset);
    void SetEnabled(bool on);
    void Clear();
    std::shared_ptr<CommandBuffer> GetCommandBuffer(std::int32_t cameraEvent);
    void RemoveCommandBuffer(std::int32_t cameraEvent);

    // Diagnostics.
    int VisibleCellCount() const { return static_cast<int>(visibleCells.size()); }
    int SingleInstanceCount() const;
    int GroupCount() const;
    void ClearVisibleCells() { visibleCells.clear(); }
    bool IsReady() const { return ready; }
    bool IsEnabled() const { return enabled; }

    /// Tests and tools set these instead of loading: a device without instancing, and kinds without the settings.
    bool supportsInstancing = true;
    void UseKinds(std::vector<InstancedPropKind> singles, std::vector<InstancedGroupKind> groups);
    void SetCellMeshMaterial(std::shared_ptr<Material> material, std::int32_t cameraEvent);

    const std::array<float, 3>& BandDistances() const { return bandDistances; }
    const std::array<int, 3>& BandLimits() const { return bandLimits; }
    float SinglesSquaredDistance() const { return singlesDistance[0]; }
    const std::vector<VisibleCell>& VisibleCells() const { return visibleCells; }

private:
    /// Hands the camera the crowns of the cell's singles whose kind has one.
    void ListCameraObstacles(const InstancedPropCellData& data) const;
    void AddSingles(const InstancedPropCellData& data, const CameraFrustum* frustum);
    void AddGroups(const InstancedPropCellData& data, const CameraFrustum* frustum);
    InstancedPropBatch* GetSingleBatch(std::int32_t kind);
    InstancedPropBatch* GetGroupBatch(std::int32_t kind);
    void Flush(InstancedPropBatch& batch);
    /// Adds one instance to the batch, drawing what the batch holds first when it is full.
    void Append(InstancedPropBatch& batch, const Matrix4x4& matrix, const Vector4& instanceVector);
    /// The cell meshes of the visible cells, in their order, before any of their instances.
    void DrawCellMeshes();
    void ReleaseBuffers();

    std::array<float, 2> singlesDistance{};
    /// The singles' radius in metres as the preset set it; `singlesDistance` holds its square.
    float singlesRadius = 0;
    std::array<float, 3> bandDistances{};
    std::array<int, 3> bandLimits{};
    float maxDistance = kDefaultMaxDistance;
    int baseLimit = kDefaultBaseLimit;

    std::unordered_map<std::int32_t, std::shared_ptr<CommandBuffer>> commandBuffers;
    std::vector<std::shared_ptr<CommandBuffer>> commandBufferList;
    std::vector<VisibleCell> visibleCells;
    std::vector<std::unique_ptr<InstancedPropBatch>> singleBatches;
    std::vector<std::unique_ptr<InstancedPropBatch>> groupBatches;
    std::unordered_map<IntPoint, std::shared_ptr<const InstancedPropCellData>> cells;
    Vector3 cameraPosition;
    std::vector<InstancedPropKind> singleKinds;
    std::vector<InstancedGroupKind> groupKinds;
    std::shared_ptr<InstancedPropSettings> settingsAsset;
    std::shared_ptr<Material> cellMeshMaterial;
    std::int32_t cellMeshEvent = 0;
    PropertyId instanceVectorPropertyId;
    MaterialPropertyBlock properties;
    std::unique_ptr<CameraFrustum> frustum;
    std::vector<std::shared_ptr<const Mesh>> drawnCellMeshes;
    MergedMeshes mergedCellMeshes;
    bool enabled = false;
    bool ready = false;
};

} // namespace sitework
