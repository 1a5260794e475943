/// Owns the world's detail around the camera: the scenery effects of the streamed cells, the pooled colliders of the
/// props near the controlled machine, the instanced small props, and the scenery of the company's workshops and gas
/// stations, which show only while the player owns them. The grid streamer hands it cells as they come and go.
#pragma once

#include "data/world/camera_block.h"
#include "engine_api/objects/subscription.h"
#include "foundation/containers/int_point.h"
#include "foundation/core/manager.h"
#include "world/streaming/culled_renderer_set.h"
#include "world/streaming/placed_prop_kind.h"
#include "world/streaming/point_to_type.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sitework {

class CameraFrustum;
class ColliderProxyPool;
class DistanceCullingEntry;
class CommandBufferEffect;
class CommandBufferEffectSet;
class GameObject;
class InstancedDetailRenderer;
class InstancedPropRenderer;
class Material;
class MeshObjectRegistry;
class PropStreamer;
class Transform;
struct ColliderProxyRecord;
enum class SiteKind;
struct CullingGroupEvent;
struct InstancedCellRecord;
struct InstancedPropCellData;

class WorldDetailStreamer final : public Manager<WorldDetailStreamer> {
public:
    using EffectList = std::vector<std::shared_ptr<CommandBufferEffect>>;
    using RecordList = std::vector<std::shared_ptr<ColliderProxyRecord>>;

    /// The proxies attach within this many metres of the machine.
    static constexpr float kDefaultProxyRadius = 100;
    /// Proxy objects made at the start, and the most kept idle.
    static constexpr int kProxyPrefill = 500;
    static constexpr int kProxyCapacity = 500;
    /// Owner keys of the site scenery; no other code uses keys that start so.
    static constexpr std::string_view kWorkshopOwner = "site.workshop.";
    static constexpr std::string_view kGasStationOwner = "site.gasstation.";
    /// The scene objects that the map view hides live below the object of this name.
    static constexpr std::string_view kWorldObjectsRoot = "World Objects";

    // Scene data.
    Ref<Transform> cameraTransform;
    Ref<Transform> focusTransform;
    float proxyRadius = kDefaultProxyRadius;
    std::shared_ptr<Material> effectMaterial;
    bool instancedPropsEnabled = false;
    bool instancedDetailEnabled = false;
    /// The placed props (benches, shelters) that show near the focus, and how each kind is drawn.
    std::vector<PointToType> propPlacements;
    std::vector<PlacedPropKind> propKinds;

    WorldDetailStreamer();
    ~WorldDetailStreamer() override;
    static void DescribeFields(FieldTable<WorldDetailStreamer>& fields);

    /// Where the site scenery of a cell is baked.
    static std::string WorkshopPath(IntPoint cell);
    static std::string GasStationPath(IntPoint cell);
    /// The cells of the town's company sites, each with the number of the site (1 to 4) whose workshop and filling
    /// station stand there.
    static const std::vector<std::pair<IntPoint, int>>& SiteCells();
    /// The name under which the owner's building on the site keeps its colliders and its camera blocks.
    static std::string SiteKey(std::string_view owner, int site);

    // Content.
    void LoadTileData();
    /// Shows the owned scenery sets of a site cell; other cells are ignored.
    void ActivateTile(IntPoint cell);
    void SetWorkshopContent(int site, bool show);
    void SetGasStationContent(int site, bool show);
    void AddRenderables(const EffectList& effects);
    void AddRenderable(const std::shared_ptr<CommandBufferEffect>& effect);
    /// Releases each effect with its mesh and takes it out of the set.
    void RemoveRenderables(const EffectList& effects);
    void AddColliderRecords(const RecordList& records);
    void AddColliderRecord(std::shared_ptr<ColliderProxyRecord> record);
    void RemoveOwner(std::string_view owner);
    void RemoveCellRecordsOf(const RecordList& records, bool moveAway);
    /// A cell left the window: its effects, far mesh requests and colliders go.
    void ReleaseCellContent(IntPoint cell);
    /// A cell left the near ring: only its colliders go.
    void ReleaseCellColliders(IntPoint cell);
    void RegisterDetailCell(const InstancedCellRecord& record);
    void RegisterPropCell(std::shared_ptr<const InstancedPropCellData> data);
    void OnAssetBandChanged(IntPoint cell, const CullingGroupEvent& event);
    /// Keeps a loaded cell's renderer set by its cell, in place of one it had.
    void KeepRenderSet(const CulledRendererSet& set) { renderSets[set.tile] = set; }
    /// None for a cell whose content has not loaded or has no renderers.
    const CulledRendererSet* FindRenderSet(IntPoint tile) const;
    /// Turns every distance-culled renderer of the loaded scenes into an entry; the game's load calls it once.
    void ScanScene();
    const std::vector<std::shared_ptr<DistanceCullingEntry>>& CullingEntries() const { return cullingEntries; }

    // Switches.
    void SetEffectsEnabled(bool value) { effectsEnabled = value; }
    void SetProxiesEnabled(bool on, bool releaseAll);
    /// Hides or shows the scene objects below the world-objects root, as the map view does.
    void SetObjectsActive(bool value);
    /// While paused (the map view) neither per-frame step runs; with run false every effect lets go of its buffer.
    void SetPaused(bool run, bool releaseAssets);
    bool IsPaused() const { return paused; }
    void SetPausedFlag(bool value) { paused = value; }
    /// Tests every distance-culled renderer's range against the camera at once, where the frames test one each in
    /// turn: the overlay asks for it when the world behind it has moved. No time passes for the entries out of range.
    void ForceRefresh();

    CommandBufferEffectSet& GetEffectSet() { return *effectSet; }
    ColliderProxyPool& GetColliderProxyPool() { return *colliderProxyPool; }
    /// The objects of the run-time meshes (tyre trails), rebuilt in each update.
    MeshObjectRegistry* GetMeshRegistry() const { return meshRegistry.get(); }
    PropStreamer* GetGridSampler() const { return gridSampler.get(); }
    /// None while the instanced props are switched off.
    InstancedPropRenderer* GetInstancedPropRenderer() const;
    InstancedDetailRenderer* GetInstancedDetailRenderer() const { return instancedDetailRenderer.get(); }
    bool EffectsEnabled() const { return effectsEnabled; }
    bool ProxiesEnabled() const { return proxiesEnabled; }
    bool ObjectsActive() const { return objectsActive; }

    /// The per-frame steps, registered with the manager framework.
    void UpdateDetail();
    void LateUpdateDetail();

    Routine OnInitialize() override;
    Routine OnPrepare() override;
    Routine Deactivate() override;

private:
    struct SiteContent {
        EffectList effects;
        RecordList colliders;
        /// What only the camera keeps out of: the filling station's canopy, which machines drive under.
        std::vector<CameraBlock> cameraBlocks;
    };
    using SiteMap = std::map<int, SiteContent>;

    void LoadSiteSet(int site, const std::string& path, std::string_view owner, SiteMap& into);
    void ShowSiteSet(const SiteContent& content, std::string_view owner, int site);
    void HideSiteSet(const SiteContent& content, std::string_view owner, int site);
    void SetSiteContent(SiteMap& sets, std::string_view owner, int site, bool show);
    static int SiteOf(IntPoint cell);
    void OnQualityChanged(std::int32_t preset);
    void OnSiteOwnershipChanged(SiteKind kind, std::int32_t site, bool owned);
    void UpdateCulling();
    Ref<Transform> CameraTransform() const;

    std::unique_ptr<CommandBufferEffectSet> effectSet;
    std::unique_ptr<ColliderProxyPool> colliderProxyPool;
    std::unique_ptr<InstancedPropRenderer> instancedPropRenderer;
    std::unique_ptr<InstancedDetailRenderer> instancedDetailRenderer;
    std::unique_ptr<MeshObjectRegistry> meshRegistry;
    std::unique_ptr<PropStreamer> gridSampler;
    std::vector<std::shared_ptr<DistanceCullingEntry>> cullingEntries;
    int cullingCursor = 0;
    /// The view that the entries test their bounds against, refreshed before they apply.
    std::unique_ptr<CameraFrustum> cullingFrustum;
    Subscription qualitySubscription;
    Subscription siteSubscription;
    bool effectsEnabled = true;
    bool proxiesEnabled = true;
    bool objectsActive = true;
    bool paused = false;
    bool started = false;
    bool tileDataLoaded = false;
    Ref<GameObject> worldObjectsRoot;
    /// What the last switch-off hid, so that switching on brings back exactly that.
    std::vector<Ref<GameObject>> hiddenObjects;
    SiteMap workshops;
    SiteMap gasStations;
    std::unordered_map<IntPoint, CulledRendererSet> renderSets;
};

} // namespace sitework
