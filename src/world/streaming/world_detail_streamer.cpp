// Owns the world's detail around the camera: the scenery effects of the streamed cells, the pooled colliders of the
// props near the controlled machine, the instanced small props, and the scenery of the company's workshops and gas
// stations, which show only while the player owns them.
#include "world/streaming/world_detail_streamer.h"

#include "camera_input/camera/camera_frustum.h"
#include "camera_input/camera/camera_obstacles.h"
#include "camera_input/camera/game_camera_controller.h"
#include "career/profile/profile_events.h"
#include "career/save/save_slot_manager.h"
#include "career/sites/site_record.h"
#include "data/config/game_settings.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/culling_group.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "engine_api/time/time.h"
#include "world/instancing/instanced_cell_record.h"
#include "world/instancing/instanced_detail_renderer.h"
#include "world/instancing/instanced_prop_cell_data.h"
#include "world/instancing/instanced_prop_renderer.h"
#include "world/meshes/mesh_object_registry.h"
#include "world/streaming/asset_streamer.h"
#include "world/streaming/collider_proxy_pool.h"
#include "world/streaming/collider_proxy_record.h"
#include "world/streaming/command_buffer_effect.h"
#include "world/streaming/command_buffer_effect_set.h"
#include "world/streaming/distance_culling_entry.h"
#include "world/streaming/distance_culling_source.h"
#include "world/streaming/prop_streamer.h"
#include "world/streaming/world_tile_asset.h"

#include <fmt/format.h>

#include <algorithm>

namespace sitework {

WorldDetailStreamer::WorldDetailStreamer() = default;

// Defined here rather than in the header, where the classes held by unique_ptr are only
// forward-declared and could not be deleted. Members go in reverse order of declaration, so the
// prop streamer goes before the collider pool it points to.
WorldDetailStreamer::~WorldDetailStreamer() = default;

// Names the eight scene-data members on top of the inherited ones; the run-time state is left out.
void WorldDetailStreamer::DescribeFields(FieldTable<WorldDetailStreamer>& fields) {
    fields.Inherit<ManagerBase>();
    fields.Add("cameraTransform", &WorldDetailStreamer::cameraTransform);
    fields.Add("focusTransform", &WorldDetailStreamer::focusTransform);
    fields.Add("proxyRadius", &WorldDetailStreamer::proxyRadius);
    fields.Add("effectMaterial", &WorldDetailStreamer::effectMaterial);
    fields.Add("instancedPropsEnabled", &WorldDetailStreamer::instancedPropsEnabled);
    fields.Add("instancedDetailEnabled", &WorldDetailStreamer::instancedDetailEnabled);
    fields.Add("propPlacements", &WorldDetailStreamer::propPlacements);
    fields.Add("propKinds", &WorldDetailStreamer::propKinds);
}

// Cell (2, -1) gives "world/sites/workshop_2_-1": a negative coordinate keeps its sign, so cells
// on either side of the origin never share a path.
std::string WorldDetailStreamer::WorkshopPath(IntPoint cell) {
    return fmt::format("world/sites/workshop_{}_{}", cell.x, cell.y);
}

std::string WorldDetailStreamer::GasStationPath(IntPoint cell) {
    return fmt::format("world/sites/gasstation_{}_{}", cell.x, cell.y);
}

// One cell stands for both the workshop and the gas station of its site. The list is built on the
// first call and lives until the program ends, so the returned reference can be kept. Site numbers
// must not be 0, which SiteOf returns for a cell without a site.
const std::vector<std::pair<IntPoint, int>>& WorldDetailStreamer::SiteCells() {
    // The town's workshop and filling station are those of site 1, which a new company can buy, and stand east of
    // the east ring road (content/world/town.world.yaml); the baker refuses a company site of another number there.
    static const std::vector<std::pair<IntPoint, int>> cells{{{2, -1}, 1}};
    return cells;
}

// The workshop of site 1 gets "site.workshop.site1". Loading, showing and hiding all build the key
// here, so what one of them stores under it the others find again.
std::string WorldDetailStreamer::SiteKey(std::string_view owner, int site) {
    return fmt::format("{}site{}", owner, site);
}

int WorldDetailStreamer::SiteOf(IntPoint cell) {
    for (const auto& [siteCell, site] : SiteCells()) {
        if (siteCell == cell) {
            return site;
        }
    }
    return 0;
}

// The transform set in the scene wins; otherwise the main camera is looked up on each call, so a
// camera that appears or changes later is picked up. The result is empty when there is neither.
Ref<Transform> WorldDetailStreamer::CameraTransform() const {
    if (cameraTransform) {
        return cameraTransform;
    }
    const Ref<Camera> camera = Camera::Main();
    return camera ? Ref<Transform>(&camera->GetTransform()) : Ref<Transform>();
}

// Site scenery.

void WorldDetailStreamer::LoadTileData() {
    // Callers run this before each use of the site sets; only the first call reads anything, and a
    // site found without scenery then is not tried again.
    if (tileDataLoaded) {
        return;
    }
    for (const auto& [cell, site] : SiteCells()) {
        LoadSiteSet(site, WorkshopPath(cell), kWorkshopOwner, workshops);
        LoadSiteSet(site, GasStationPath(cell), kGasStationOwner, gasStations);
    }
    tileDataLoaded = true;
}

void WorldDetailStreamer::LoadSiteSet(int site, const std::string& path, std::string_view owner, SiteMap& into) {
    // The entry is made before the asset is looked for, so a site without scenery still has an
    // empty set, which can be shown and hidden like any other.
    SiteContent& content = into[site];
    std::shared_ptr<WorldTileAsset> asset = Resources::Load<WorldTileAsset>(path);
    if (!asset) {
        return; // a site without scenery of this kind
    }
    if (asset->HasEffects()) {
        for (const EffectPlacement& placement : *asset->effects) {
            content.effects.push_back(placement.ToEffect());
        }
    }
    if (asset->HasColliderRecords()) {
        const std::string key = SiteKey(owner, site);
        for (const ColliderProxyRecord& stored : *asset->colliderRecords) {
            // Each record is copied because the asset is let go below and because the copy gets
            // the site's key as its owner. HideSiteSet removes the records from the pool by that
            // key. The copies are made once and kept, which lets ShowSiteSet recognise them by
            // pointer.
            auto record = std::make_shared<ColliderProxyRecord>(stored);
            record->owner = key;
            content.colliders.push_back(std::move(record));
        }
    }
    if (asset->HasCameraBlocks()) {
        content.cameraBlocks = *asset->cameraBlocks;
    }
    Resources::UnloadAsset(std::move(asset));
}

void WorldDetailStreamer::ShowSiteSet(const SiteContent& content, std::string_view owner, int site) {
    AddRenderables(content.effects);
    // Blocks are set as a whole under the site's key, so an empty list, as HideSiteSet passes,
    // leaves the site with none.
    CameraObstacles::SetPlacedBlocks(SiteKey(owner, site), content.cameraBlocks);
    // A site cell is activated each time it enters the window: its records go into the pool once, not again.
    const ColliderProxyPool::RecordList& known = colliderProxyPool->GetRecords();
    for (const std::shared_ptr<ColliderProxyRecord>& record : content.colliders) {
        // Compares pointers, not contents. The range is taken anew for each record because
        // AddRecord may grow the list and leave older iterators invalid.
        if (std::find(known.begin(), known.end(), record) == known.end()) {
            colliderProxyPool->AddRecord(record);
        }
    }
}

void WorldDetailStreamer::HideSiteSet(const SiteContent& content, std::string_view owner, int site) {
    RemoveRenderables(content.effects);
    colliderProxyPool->RemoveRecordsOf(SiteKey(owner, site));
    CameraObstacles::SetPlacedBlocks(SiteKey(owner, site), {});
}

void WorldDetailStreamer::ActivateTile(IntPoint cell) {
    // Must come before the sets are used below: it makes an entry for each listed site, so the
    // lookups by site number find loaded content instead of adding an empty set.
    LoadTileData();
    const int site = SiteOf(cell);
    if (site == 0) {
        return;
    }
    // Ownership is read at the moment the cell arrives. A later purchase or sale comes through
    // OnSiteOwnershipChanged, which shows or hides the same sets.
    if (SaveSlotManager::IsWorkshopOwned(site)) {
        ShowSiteSet(workshops[site], kWorkshopOwner, site);
    }
    if (SaveSlotManager::IsGasStationOwned(site)) {
        ShowSiteSet(gasStations[site], kGasStationOwner, site);
    }
}

void WorldDetailStreamer::SetSiteContent(SiteMap& sets, std::string_view owner, int site, bool show) {
    LoadTileData();
    // Looks the site up without inserting, so a number that is not in SiteCells changes nothing.
    const auto found = sets.find(site);
    if (found == sets.end()) {
        return;
    }
    if (show) {
        ShowSiteSet(found->second, owner, site);
    } else {
        HideSiteSet(found->second, owner, site);
    }
}

void WorldDetailStreamer::SetWorkshopContent(int site, bool show) {
    SetSiteContent(workshops, kWorkshopOwner, site, show);
}

void WorldDetailStreamer::OnSiteOwnershipChanged(SiteKind kind, std::int32_t site, bool owned) {
    // Every kind other than Workshop is handled as a gas station; a further kind would need a
    // branch of its own.
    if (kind == SiteKind::Workshop) {
        SetWorkshopContent(site, owned);
    } else {
        SetGasStationContent(site, owned);
    }
}

void WorldDetailStreamer::SetGasStationContent(int site, bool show) {
    SetSiteContent(gasStations, kGasStationOwner, site, show);
}

// Effects and colliders.

void WorldDetailStreamer::AddRenderables(const EffectList& effects) {
    for (const std::shared_ptr<CommandBufferEffect>& effect : effects) {
        AddRenderable(effect);
    }
}

void WorldDetailStreamer::AddRenderable(const std::shared_ptr<CommandBufferEffect>& effect) {
    if (effect) {
        effectSet->Add(effect);
    }
}

void WorldDetailStreamer::RemoveRenderables(const EffectList& effects) {
    // Works on the set's own list, so the list passed in must be a different one: erasing from the
    // list being walked would break the loop. The effect is released first, while it is still in
    // the set.
    CommandBufferEffectSet::EffectList& list = effectSet->GetEffects();
    for (const std::shared_ptr<CommandBufferEffect>& effect : effects) {
        effect->Release(true);
        std::erase(list, effect);
    }
}

void WorldDetailStreamer::AddColliderRecords(const RecordList& records) {
    colliderProxyPool->AddRecords(records);
}

void WorldDetailStreamer::AddColliderRecord(std::shared_ptr<ColliderProxyRecord> record) {
    colliderProxyPool->AddRecord(std::move(record));
}

void WorldDetailStreamer::RemoveOwner(std::string_view owner) {
    effectSet->RemoveOwner(owner);
    colliderProxyPool->RemoveRecordsOf(owner);
}

// Removal goes by cell, not by record: each record only names the cell to clear, so other records
// of that cell are covered by the call too.
void WorldDetailStreamer::RemoveCellRecordsOf(const RecordList& records, bool moveAway) {
    for (const std::shared_ptr<ColliderProxyRecord>& record : records) {
        colliderProxyPool->RemoveCellRecords(record->tileX, record->tileZ, moveAway);
    }
}

void WorldDetailStreamer::ReleaseCellContent(IntPoint cell) {
    if (const Ref<AssetStreamer> streamer = AssetStreamer::Instance()) {
        streamer->CancelContentRequest(cell);
        // The effects are taken out only when the streamer reports true for the cell. The
        // colliders below are released in either case, also when there is no streamer.
        if (streamer->ForgetCell(cell, true)) {
            effectSet->RemoveCell(cell.x, cell.y);
        }
    }
    ReleaseCellColliders(cell);
}

void WorldDetailStreamer::ReleaseCellColliders(IntPoint cell) {
    if (const Ref<AssetStreamer> streamer = AssetStreamer::Instance()) {
        streamer->ForgetColliderCell(cell);
    }
    colliderProxyPool->RemoveCellRecords(cell.x, cell.y, false);
}

void WorldDetailStreamer::RegisterDetailCell(const InstancedCellRecord& record) {
    // Both tests are needed: the renderer is made in OnInitialize only if the switch was on then,
    // and the switch is a public field that can change afterwards.
    if (instancedDetailEnabled && instancedDetailRenderer) {
        instancedDetailRenderer->AddCellInstances(record);
    }
}

void WorldDetailStreamer::RegisterPropCell(std::shared_ptr<const InstancedPropCellData> data) {
    if (instancedPropsEnabled && instancedPropRenderer) {
        instancedPropRenderer->RegisterCell(std::move(data));
    }
}

// The pointer leads into the map itself. It stays good when other cells are added, but
// KeepRenderSet for the same cell overwrites what it points to.
const CulledRendererSet* WorldDetailStreamer::FindRenderSet(IntPoint tile) const {
    const auto found = renderSets.find(tile);
    return found != renderSets.end() ? &found->second : nullptr;
}

void WorldDetailStreamer::OnAssetBandChanged(IntPoint cell, const CullingGroupEvent& event) {
    if (instancedDetailEnabled && instancedDetailRenderer) {
        instancedDetailRenderer->OnCellBandChanged(cell, event);
    }
    if (instancedPropsEnabled && instancedPropRenderer) {
        instancedPropRenderer->OnAssetBandChanged(cell, event);
    }
}

void WorldDetailStreamer::ScanScene() {
    // Made once and kept over later scans, because the entries hold a plain pointer to it.
    if (!cullingFrustum) {
        cullingFrustum = std::make_unique<CameraFrustum>();
    }
    std::vector<std::shared_ptr<DistanceCullingEntry>> entries;
    for (const Ref<DistanceCullingSource>& source : FindObjectsOfType<DistanceCullingSource>()) {
        // A source without a renderer of its own takes the one on its object and keeps it, so a
        // later scan need not search again.
        if (!source->targetRenderer) {
            source->targetRenderer = source->GetGameObject().GetComponent<Renderer>();
        }
        DistanceCullingEntry::Settings settings;
        settings.renderer = source->targetRenderer;
        settings.meshFilter = source->GetGameObject().GetComponent<MeshFilter>();
        // A polygon needs three corners; with fewer the source falls back to its distance.
        settings.polygonMode = source->cullMode == CullingRangeMode::Polygon && source->cullPolygon.size() >= 3;
        if (settings.polygonMode) {
            settings.polygon = source->cullPolygon;
        } else {
            settings.distance = source->cullDistance;
        }
        settings.center = source->cullCenter;
        settings.useVisibilityTest = source->useVisibilityTest;
        settings.meshPath = source->meshPath;
        entries.push_back(std::make_shared<DistanceCullingEntry>(std::move(settings), cullingFrustum.get()));
    }
    // The cursor of the entry-by-entry evaluation goes on where it was.
    cullingEntries = std::move(entries);
}

void WorldDetailStreamer::UpdateCulling() {
    const int count = static_cast<int>(cullingEntries.size());
    if (count == 0) {
        return;
    }
    // Ranges are measured from this transform, which may be one set in the scene, while the
    // frustum below is always that of the main camera.
    const Ref<Transform> camera = CameraTransform();
    if (!camera) {
        return;
    }
    // One entry's range a frame, each in turn; every entry's state every frame. The camera's free flight can hold
    // the ranges where they are, to look at what is streamed in from afar.
    if (!GameCameraController::IsStreamingFrozen()) {
        // The cursor moves before it is used: with three entries and the cursor at 0, the frames
        // test 1, 2, 0. The comparison also covers a list that shrank in a new scan: a cursor of 8
        // with four entries left goes to 0. With 120 entries each range is tested once in 120
        // frames.
        cullingCursor = cullingCursor + 1 >= count ? 0 : cullingCursor + 1;
        cullingEntries[static_cast<std::size_t>(cullingCursor)]->Evaluate(camera->Position(), Time::DeltaTime());
    }
    if (const Ref<Camera> main = Camera::Main()) {
        // Has to come before the entries apply, since their visibility tests read this frustum.
        cullingFrustum->Update(*main);
    }
    for (const std::shared_ptr<DistanceCullingEntry>& entry : cullingEntries) {
        entry->Apply();
    }
}

void WorldDetailStreamer::ForceRefresh() {
    const Ref<Transform> camera = CameraTransform();
    if (!camera || GameCameraController::IsStreamingFrozen()) {
        return;
    }
    // Only the ranges are brought up to date here; the entries apply the result in the next
    // UpdateCulling.
    for (const std::shared_ptr<DistanceCullingEntry>& entry : cullingEntries) {
        entry->Evaluate(camera->Position(), 0);
    }
}

InstancedPropRenderer* WorldDetailStreamer::GetInstancedPropRenderer() const {
    // The renderer is made whether or not the switch is on, so the switch decides here and callers
    // must expect null.
    return instancedPropsEnabled ? instancedPropRenderer.get() : nullptr;
}

// Switches.

void WorldDetailStreamer::SetProxiesEnabled(bool on, bool releaseAll) {
    // A call that changes nothing ends here, so releaseAll counts only at the moment of switching
    // from on to off.
    if (proxiesEnabled == on) {
        return;
    }
    if (!on && releaseAll) {
        colliderProxyPool->ReleaseAll();
    }
    proxiesEnabled = on;
}

void WorldDetailStreamer::SetObjectsActive(bool value) {
    if (objectsActive == value) {
        return;
    }
    if (!worldObjectsRoot) {
        // Looked up again on each switch until it is found. Without it nothing is hidden, but the
        // switch still changes state and the placed props still go.
        worldObjectsRoot = GameObject::Find(kWorldObjectsRoot);
    }
    if (value) {
        // What was hidden is inactive now, so it is brought back from the list rather than looked up again.
        for (const Ref<GameObject>& object : hiddenObjects) {
            // An object may have been destroyed while it was hidden; its reference is then empty
            // and is passed over.
            if (object) {
                object->SetActive(true);
            }
        }
        hiddenObjects.clear();
    } else if (worldObjectsRoot) {
        // All objects are collected before the first is switched off. Switching off a parent makes
        // its children inactive in the hierarchy, so doing both in one pass would miss those
        // children. Objects that were inactive already are not listed and so stay off when the
        // rest come back.
        for (const Ref<MeshRenderer>& renderer : worldObjectsRoot->GetComponentsInChildren<MeshRenderer>()) {
            GameObject& object = renderer->GetGameObject();
            if (object.IsActiveInHierarchy()) {
                hiddenObjects.emplace_back(&object);
            }
        }
        for (const Ref<GameObject>& object : hiddenObjects) {
            object->SetActive(false);
        }
    }
    if (!value && gridSampler) {
        // The placed props are drawn through camera buffers, so switching scene objects off does
        // not reach them. While objectsActive is false, UpdateDetail does not step the streamer,
        // which would bring them back.
        gridSampler->HideAll();
    }
    objectsActive = value;
}

void WorldDetailStreamer::OnQualityChanged(std::int32_t preset) {
    if (instancedPropRenderer) {
        instancedPropRenderer->SetQuality(preset);
    }
}

void WorldDetailStreamer::SetPaused(bool run, bool releaseAssets) {
    // Reaches the effect set only. The flag that stops the two per-frame steps is set separately,
    // through SetPausedFlag.
    effectSet->SetPaused(run, releaseAssets);
}

// The frame.

void WorldDetailStreamer::UpdateDetail() {
    if (paused) {
        return;
    }
    if (proxiesEnabled && colliderProxyPool) {
        // Copied each frame, so a change of proxyRadius takes effect at the next update without
        // telling the pool.
        colliderProxyPool->radius = proxyRadius;
        colliderProxyPool->Update();
    }
    if (effectsEnabled && effectSet) {
        effectSet->Update();
        effectSet->DrawMeshes();
    }
    if (objectsActive && gridSampler) {
        // Runs after the pool's update, so a collider record added by this step meets that update
        // in the next frame.
        gridSampler->Step();
    }
    if (meshRegistry) {
        MeshObjectRegistry::RebuildAll();
    }
}

void WorldDetailStreamer::LateUpdateDetail() {
    if (paused) {
        return;
    }
    if (instancedDetailEnabled && instancedDetailRenderer) {
        instancedDetailRenderer->Render();
    }
    if (instancedPropsEnabled && instancedPropRenderer) {
        instancedPropRenderer->Render();
    }
    UpdateCulling();
}

// Life.

Routine WorldDetailStreamer::OnInitialize() {
    // The camera may still be missing here; OnPrepare passes the transform again.
    effectSet = std::make_unique<CommandBufferEffectSet>(CameraTransform(),
                                                         effectMaterial ? effectMaterial : Material::Default());
    colliderProxyPool =
        std::make_unique<ColliderProxyPool>(&GetTransform(), focusTransform, kProxyPrefill, kProxyCapacity);
    instancedPropRenderer = std::make_unique<InstancedPropRenderer>();
    meshRegistry = std::make_unique<MeshObjectRegistry>(&GetTransform());
    // Needs the pool to exist already, as it keeps a plain pointer to it. It also keeps pointers
    // to kinds, so propKinds must not be resized while the streamer lives, whereas the placements
    // are its own copy.
    gridSampler = std::make_unique<PropStreamer>(focusTransform, propKinds, propPlacements, colliderProxyPool.get());
    if (instancedDetailEnabled) {
        instancedDetailRenderer = std::make_unique<InstancedDetailRenderer>();
        instancedDetailRenderer->Init();
    }
    co_return;
}

Routine WorldDetailStreamer::OnPrepare() {
    // Guards against registering the steps and subscriptions twice; Deactivate clears the flag, so
    // a later call sets everything up again.
    if (!started) {
        started = true;
        // The camera of the game scene may only now be in place.
        effectSet->SetCameraTransform(CameraTransform());
        // Without a focus of its own the world follows the camera: collider pool and prop streamer
        // both received the empty focus in OnInitialize and are both redirected here.
        if (!focusTransform) {
            colliderProxyPool->SetFocus(CameraTransform());
            gridSampler->SetTarget(CameraTransform());
        }
        AddUpdate({this, &WorldDetailStreamer::UpdateDetail});
        // A site bought or sold while its cell is in view shows or goes at once.
        siteSubscription =
            ProfileEvents::Get().siteOwnershipChanged.Subscribe({this, &WorldDetailStreamer::OnSiteOwnershipChanged});
        AddLateUpdate({this, &WorldDetailStreamer::LateUpdateDetail});
        if (instancedDetailRenderer) {
            // On the game camera, which is in place by now.
            instancedDetailRenderer->Attach();
        }
        if (instancedPropsEnabled) {
            // The per-frame steps are registered before this wait, so they can run while the props
            // are still loading. Quality changes are listened to only once loading is done.
            co_await instancedPropRenderer->LoadRoutine();
            qualitySubscription =
                GameSettings::QualityPresetChanged().Subscribe({this, &WorldDetailStreamer::OnQualityChanged});
        }
    }
}

Routine WorldDetailStreamer::Deactivate() {
    // The steps are taken off first, so no frame works on content that is being released below. An
    // object that was never prepared has nothing registered and skips this.
    if (started) {
        RemoveUpdate({this, &WorldDetailStreamer::UpdateDetail});
        RemoveLateUpdate({this, &WorldDetailStreamer::LateUpdateDetail});
        siteSubscription = {};
        started = false;
    }
    if (effectSet) {
        effectSet->ReleaseAll(true);
        effectSet->ClearList();
    }
    // The company's buildings go with the world, and their blocks with them.
    const auto takeBlocks = [](const SiteMap& sets, std::string_view owner) {
        for (const auto& [site, content] : sets) {
            CameraObstacles::SetPlacedBlocks(SiteKey(owner, site), {});
        }
    };
    takeBlocks(workshops, kWorkshopOwner);
    takeBlocks(gasStations, kGasStationOwner);
    if (instancedDetailRenderer) {
        instancedDetailRenderer->Detach();
    }
    if (meshRegistry) {
        MeshObjectRegistry::DestroyAll();
    }
    if (gridSampler) {
        // Gives the props' collider records back while the pool still exists; the pool itself is
        // not destroyed here.
        gridSampler->HideAll();
    }
    if (instancedPropsEnabled && instancedPropRenderer) {
        instancedPropRenderer->Clear();
        // Assigning an empty subscription drops the old one, so quality changes no longer reach
        // the cleared renderer.
        qualitySubscription = {};
    }
    co_await WaitOneFrame();
}

SITEWORK_COMPONENT(WorldDetailStreamer);

} // namespace sitework
