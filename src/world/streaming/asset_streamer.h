/// Brings the content of the world's 150-unit cells in and out as the grid streamer asks: per cell its scenery
/// effects and collider boxes, its low-detail far mesh, and the scenery meshes that the effects draw, loaded one at a
/// time by priority and unloaded under a time budget in each frame.
#pragma once

#include "engine_api/objects/event.h"
#include "foundation/containers/int_point.h"
#include "foundation/core/manager.h"
#include "world/streaming/load_request.h"
#include "world/streaming/render_kind.h"
#include "world/streaming/unique_queue.h"

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace sitework {

struct CameraBlock;

class CommandBufferEffect;
class CullingGroup;
class Material;
class Mesh;
struct ColliderProxyRecord;
struct CullingGroupEvent;
struct StreamedAsset;

class AssetStreamer final : public Manager<AssetStreamer> {
public:
    using EffectList = std::vector<std::shared_ptr<CommandBufferEffect>>;
    using ColliderList = std::vector<std::shared_ptr<ColliderProxyRecord>>;

    /// The asset table's document among the streaming assets: section 1 names the meshes, section 2 the content
    /// cells as pairs of numbers.
    static constexpr std::string_view kAssetListFile = "world/assets.list";
    static constexpr std::string_view kMeshFolder = "world/meshes/";
    static constexpr std::string_view kMeshExtension = ".mesh";
    /// Unloading stops for the frame after this much real time, in seconds.
    static constexpr double kUnloadBudget = 0.006;
    static constexpr float kUnloadInterval = 30;
    /// Culling spheres stand at the height of the ground and reach over a whole cell.
    static constexpr float kCullingHeight = 45;
    static constexpr float kCullingRadius = 140;
    static constexpr int kMissingKindPriority = 100;

    // Scene data.
    std::vector<RenderKind> kinds;

    AssetStreamer();
    ~AssetStreamer() override;
    static void DescribeFields(FieldTable<AssetStreamer>& fields);

    static std::string ContentPath(IntPoint cell);
    static std::string CellMeshPath(IntPoint cell);
    /// The 32-bit name hash by which effects find their meshes: h = h * 31 + c over UTF-16 code units.
    static std::int32_t NameHash(std::string_view name);

    // Cells.
    static void RequestCellContent(IntPoint cell);
    static void RequestCellColliders(IntPoint cell);
    void RequestCellMesh(IntPoint cell);
    void ReleaseCellMesh(IntPoint cell);
    /// Whether the cell's content is loaded; with `forget` it counts as not loaded from now on (the caches stay).
    bool ForgetCell(IntPoint cell, bool forget);
    bool IsContentCell(IntPoint cell) const;
    int GetCellIndex(IntPoint cell) const;
    bool IsCellVisible(int index) const;
    const std::vector<IntPoint>& GetLoadedContentCells() const { return loadedContentCells; }
    std::vector<IntPoint>& GetLoadedColliderCells() { return loadedColliderCells; }
    const std::vector<IntPoint>& GetContentCells() const { return contentCells; }
    void SetContentCells(std::vector<IntPoint> cells) { contentCells = std::move(cells); }
    /// The cells whose far meshes are drawn.
    static const std::vector<IntPoint>& CellMeshCells();
    /// One more or one fewer of the cell's stand-ins for its far mesh drawing its detail; while any does, the far
    /// mesh is held back, and the last of them to go gives it back if it is still wanted then.
    void CountStandInDrawn(IntPoint cell, bool drawn);
    const std::vector<std::pair<IntPoint, std::shared_ptr<Mesh>>>& CellMeshes() const { return cellMeshes; }
    CullingGroup* GetCullingGroup() const { return cullingGroup.get(); }
    void SetBandDistances(float nearDistance, float farDistance);
    /// True once some cell's content has loaded while no mesh load is pending or running.
    bool IsIdle() const;
    /// Idle, with every cell's content, colliders and far mesh asked for so far in and nothing waiting to go: what
    /// the grid holds stays as it is until the focus moves.
    bool IsSettled() const;
    /// Whether the scheduler runs: from the game's activation until streaming stops. Until then nothing loads.
    bool IsStreaming() const { return streaming; }
    /// Throttled, at most once in `kUnloadInterval` of unscaled time; unthrottled, also whenever the player opens
    /// a window in game, at once.
    static void UnloadUnused(bool throttled);
    /// The unscaled time before which a throttled release waits.
    float GetNextUnloadTime() const { return nextUnloadTime; }
    /// The per-frame scheduler.
    void UpdateStreaming();

    // What the world detail asks when a cell leaves.
    void CancelContentRequest(IntPoint cell) { contentRequests.Remove(cell); }
    /// Drops a pending collider request and the cell's collider state.
    void ForgetColliderCell(IntPoint cell);

    // The asset table.
    static std::unordered_map<std::int32_t, std::shared_ptr<StreamedAsset>>& Assets();
    bool HasAsset(std::int32_t id) const;
    StreamedAsset* FindAsset(std::int32_t id) const;
    void RequestAsset(std::int32_t id, IntPoint cell, std::int32_t kind);
    bool ReleaseAsset(std::int32_t id);
    void LoadAssetNow(std::int32_t id);
    void UnloadAssetEntry(std::int32_t id);
    void LoadAssetTable();
    void AddAsset(std::string_view fileName);
    const std::vector<LoadRequest>& LoadRequests() const { return loadRequests; }

    // Render kinds.
    bool HasKind(std::int32_t kind) const { return IndexOfKind(kind) >= 0; }
    int IndexOfKind(std::int32_t kind) const;
    std::shared_ptr<Material> GetMaterial(std::int32_t kind);
    std::int32_t GetCameraEvent(std::int32_t kind) const;
    std::string GetTextureProperty(std::int32_t kind) const;
    std::uint8_t GetKindLevel(std::int32_t kind) const;
    bool UsesAreaTexture(std::int32_t kind) const;
    std::int32_t GetKindPriority(std::int32_t kind) const;
    std::int32_t GetKindByMaterialName(std::string_view name) const;
    void ReleaseKindTexture(std::int32_t kind);

    Routine OnInitialize() override;
    Routine OnPrepare() override;
    /// Stops streaming: every cell is released, every cache and queue emptied.
    Routine Deactivate() override;

protected:
    void Start() override;
    void OnDisable() override;

private:
    /// A menu that opens or closes over the game sweeps at once what nothing holds any more.
    void OnReleaseRequested() { UnloadUnused(false); }

    void LoadCellContent(IntPoint cell);
    void LoadCellColliders(IntPoint cell);
    Routine LoadCellMeshRoutine(IntPoint cell);
    /// Reads a mesh of the baked folder (path without its extension) into `result`; an entry whose load is called
    /// off meanwhile ends it early.
    Routine LoadMeshFile(std::string path, std::shared_ptr<std::shared_ptr<Mesh>> result,
                         std::shared_ptr<StreamedAsset> entry);
    /// The mesh, read from `file`, lets its streams go once a device holds it, and reads them again when needed.
    static void KeepOnDeviceOnly(Mesh& mesh, std::string file);
    void UnloadCellMesh(IntPoint cell);
    Routine LoadAssetRoutine(std::int32_t id);
    Routine LoadKindTextureRoutine(int index);
    void BuildCullingGroup();
    void OnCullingStateChanged(const CullingGroupEvent& event);
    void StartStreaming();

    std::unordered_map<std::int32_t, std::shared_ptr<StreamedAsset>> assets;
    std::vector<std::pair<IntPoint, std::shared_ptr<Mesh>>> cellMeshes;
    std::vector<IntPoint> cellMeshCells;
    /// A cell with stand-ins drawn: how many, and whether its far mesh is to be drawn again when they go (it was
    /// drawn when they came, or was asked for since, and not released since).
    struct StandInHold {
        IntPoint cell;
        int count = 0;
        bool farMeshWanted = false;
    };
    StandInHold* FindStandInHold(IntPoint cell);

    std::vector<StandInHold> standInsDrawn;
    std::vector<IntPoint> loadedContentCells;
    std::vector<IntPoint> loadedColliderCells;
    std::vector<IntPoint> contentCells;
    std::vector<LoadRequest> loadRequests;
    bool assetLoading = false;
    bool cellMeshLoading = false;
    std::unordered_map<IntPoint, EffectList> contentByCell;
    /// The cells' roofs, which the camera keeps out of, as the cells' content gave them.
    std::unordered_map<IntPoint, std::vector<CameraBlock>> cameraBlocksByCell;
    std::unordered_map<IntPoint, ColliderList> collidersByCell;
    std::unique_ptr<CullingGroup> cullingGroup;
    std::vector<bool> cellVisible;
    /// The distance bands that the instanced props asked for; none yet: the initial ones.
    std::vector<float> bandDistances;

    UniqueQueue<IntPoint> cellMeshRequests;
    UniqueQueue<IntPoint> contentRequests;
    UniqueQueue<IntPoint> colliderRequests;
    std::deque<std::int32_t> assetUnloads;
    std::deque<IntPoint> cellMeshReleases;
    float nextUnloadTime = 0;
    Subscription releaseRequests;
    bool streaming = false;
};

} // namespace sitework
