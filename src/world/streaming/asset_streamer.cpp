// Brings the content of the world's 150-unit cells in and out as the grid streamer asks: per cell its scenery effects
// and collider boxes, its low-detail far mesh, and the scenery meshes that the effects draw, loaded one at a time by
// priority and unloaded under a time budget in each frame.
#include "world/streaming/asset_streamer.h"

#include "camera_input/camera/camera_obstacles.h"
#include "data/config/game_flags.h"
#include "data/mesh_format/mesh_document_loader.h"
#include "data/mesh_format/mesh_serializer.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/culling_group.h"
#include "engine_api/rendering/graphics.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/shader.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "foundation/core/memory_util.h"
#include "foundation/io/file_store.h"
#include "foundation/jobs/worker_thread_pool.h"
#include "world/streaming/asset_list_document.h"
#include "world/streaming/collider_proxy_record.h"
#include "world/streaming/command_buffer_effect.h"
#include "world/streaming/mesh_file_load_job.h"
#include "world/streaming/streamed_asset.h"
#include "world/streaming/world_cell.h"
#include "world/streaming/world_detail_streamer.h"
#include "world/streaming/world_tile_asset.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace sitework {
namespace {

// Requests and releases fill queues, which UpdateStreaming works off once StartStreaming has
// registered it. Scenery unloads come first and end that update; otherwise it starts at most one
// scenery load and one far mesh, and takes one content cell and one collider cell. Mesh loads are
// coroutines that wait for a worker job, and the flags of a scenery entry are the means to call
// its load off. Effects and colliders are cached by cell for its return. LoadAssetTable has to
// fill `contentCells` before the culling spheres are built from them.
constexpr std::string_view kMainTexture = "mainTexture";
/// Distance bands of the culling group until the prop renderer applies the quality level, in metres.
constexpr float kInitialBands[] = {150, 300, 450, 600, 900};

// Searches one by one from the front, so the cost grows with the list.
template <class List, class T>
bool ListContains(const List& list, const T& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

AssetStreamer::AssetStreamer() = default;

AssetStreamer::~AssetStreamer() = default;

void AssetStreamer::DescribeFields(FieldTable<AssetStreamer>& fields) {
    fields.Inherit<ManagerBase>();
    fields.Add("kinds", &AssetStreamer::kinds);
}

// `textureLoading` is not listed: it is run-time state that LoadKindTextureRoutine sets and
// clears.
void RenderKind::DescribeFields(FieldTable<RenderKind>& fields) {
    fields.Add("kind", &RenderKind::kind);
    fields.Add("texturePath", &RenderKind::texturePath);
    fields.Add("textureProperty", &RenderKind::textureProperty);
    fields.Add("material", &RenderKind::material);
    fields.Add("levelLimit", &RenderKind::levelLimit);
    fields.Add("usesAreaTexture", &RenderKind::usesAreaTexture);
    fields.Add("streamedTexture", &RenderKind::streamedTexture);
    fields.Add("fixedTextureVariant", &RenderKind::fixedTextureVariant);
    fields.Add("qualityTexture", &RenderKind::qualityTexture);
    fields.Add("cameraEvent", &RenderKind::cameraEvent);
    fields.Add("priority", &RenderKind::priority);
}

// Cell (3, -2) gives world/cells/content_3_-2. The cell's content and its colliders are both read
// from this file.
std::string AssetStreamer::ContentPath(IntPoint cell) {
    return fmt::format("world/cells/content_{}_{}", cell.x, cell.y);
}

std::string AssetStreamer::CellMeshPath(IntPoint cell) {
    return fmt::format("world/cells/far_{}_{}", cell.x, cell.y);
}

// Multiplies by 31 and adds the next byte: "ab" gives 97 * 31 + 98 = 3105. The result is the key
// of `assets`, so another formula would part the table from ids worked out by this one.
std::int32_t AssetStreamer::NameHash(std::string_view name) {
    // Unsigned, because long names overflow and unsigned arithmetic wraps by definition. The final
    // cast can make the id negative.
    std::uint32_t hash = 0;
    // The names are ASCII, so each byte is one UTF-16 code unit.
    for (const char c : name) {
        hash = hash * 31u + static_cast<std::uint8_t>(c);
    }
    return static_cast<std::int32_t>(hash);
}

// Cells.

void AssetStreamer::RequestCellContent(IntPoint cell) {
    // Without a streamer the request is dropped.
    if (const Ref<AssetStreamer> streamer = Instance()) {
        streamer->contentRequests.Enqueue(cell);
    }
}

void AssetStreamer::RequestCellColliders(IntPoint cell) {
    if (const Ref<AssetStreamer> streamer = Instance()) {
        streamer->colliderRequests.Enqueue(cell);
    }
}

// `cellMeshCells` lists the cells whose far mesh is to be drawn, and a cell enters it before its
// mesh has arrived. The load is queued separately.
void AssetStreamer::RequestCellMesh(IntPoint cell) {
    if (!IsContentCell(cell)) {
        return;
    }
    // While one of the cell's stand-ins draws its detail, the far mesh is drawn again only when the last of them goes.
    if (StandInHold* hold = FindStandInHold(cell)) {
        hold->farMeshWanted = true;
    } else if (!ListContains(cellMeshCells, cell)) {
        cellMeshCells.push_back(cell);
    }
    // A release in the same frame would unload the mesh that is wanted again.
    std::erase(cellMeshReleases, cell);
    cellMeshRequests.Enqueue(cell);
}

void AssetStreamer::ReleaseCellMesh(IntPoint cell) {
    if (StandInHold* hold = FindStandInHold(cell)) {
        hold->farMeshWanted = false;
    }
    // A later request would have taken the cell out of this queue, so nothing is left to undo.
    if (ListContains(cellMeshReleases, cell)) {
        return;
    }
    std::erase(cellMeshCells, cell);
    cellMeshRequests.Remove(cell);
    cellMeshReleases.push_back(cell);
}

// Tells whether the cell's content is loaded. With `forget` it also drops the marks, without which
// LoadCellContent and LoadCellColliders would refuse the cell's next request. The caches stay.
bool AssetStreamer::ForgetCell(IntPoint cell, bool forget) {
    const bool loaded = ListContains(loadedContentCells, cell);
    if (loaded && forget) {
        std::erase(loadedContentCells, cell);
        std::erase(loadedColliderCells, cell);
    }
    return loaded;
}

bool AssetStreamer::IsContentCell(IntPoint cell) const {
    return ListContains(contentCells, cell);
}

// The index also fits the culling spheres and `cellVisible`; -1 means that the cell has no
// content.
int AssetStreamer::GetCellIndex(IntPoint cell) const {
    const auto found = std::find(contentCells.begin(), contentCells.end(), cell);
    return found == contentCells.end() ? -1 : static_cast<int>(found - contentCells.begin());
}

// Accepts the -1 of GetCellIndex and answers false, as it does before BuildCullingGroup has sized
// the list.
bool AssetStreamer::IsCellVisible(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < cellVisible.size() && cellVisible[index];
}

const std::vector<IntPoint>& AssetStreamer::CellMeshCells() {
    return Instance()->cellMeshCells;
}

void AssetStreamer::CountStandInDrawn(IntPoint cell, bool drawn) {
    StandInHold* hold = FindStandInHold(cell);
    if (drawn) {
        if (hold) {
            ++hold->count;
            return;
        }
        // Notes whether the far mesh was listed before the next line removes it; the other way
        // round the answer would be false each time.
        standInsDrawn.push_back({cell, 1, ListContains(cellMeshCells, cell)});
        std::erase(cellMeshCells, cell);
    } else if (hold && --hold->count == 0) {
        // Copied first, because the erase below destroys the entry that `hold` points to.
        const bool wanted = hold->farMeshWanted;
        std::erase_if(standInsDrawn, [cell](const StandInHold& entry) { return entry.cell == cell; });
        if (wanted && !ListContains(cellMeshCells, cell)) {
            cellMeshCells.push_back(cell);
        }
    }
}

// The pointer leads into `standInsDrawn`, so it must not be used after an entry is added or
// removed.
AssetStreamer::StandInHold* AssetStreamer::FindStandInHold(IntPoint cell) {
    const auto found = std::find_if(standInsDrawn.begin(), standInsDrawn.end(),
                                    [cell](const StandInHold& entry) { return entry.cell == cell; });
    return found == standInsDrawn.end() ? nullptr : &*found;
}

// The last bound is infinite, so no distance lies beyond it: 200 and 500 give the bounds 200, 500
// and infinity.
void AssetStreamer::SetBandDistances(float nearDistance, float farDistance) {
    // Kept for a culling group that is made later, when streaming starts.
    bandDistances = {nearDistance, farDistance, std::numeric_limits<float>::infinity()};
    if (cullingGroup) {
        cullingGroup->SetBoundingDistances(bandDistances);
    }
}

// False until a content cell is marked loaded, so the empty queue at the start does not pass for
// finished work. It looks at scenery meshes alone; IsSettled adds the cell queues, far meshes and
// unloads.
bool AssetStreamer::IsIdle() const {
    return !loadedContentCells.empty() && loadRequests.empty() && !assetLoading;
}

bool AssetStreamer::IsSettled() const {
    return IsIdle() && contentRequests.IsEmpty() && colliderRequests.IsEmpty() && cellMeshRequests.IsEmpty() &&
           !cellMeshLoading && assetUnloads.empty() && cellMeshReleases.empty();
}

// A throttled call does nothing until kUnloadInterval has passed since the last sweep. An
// unthrottled call sweeps at once and starts the interval again. Without a streamer there is no
// time to compare with, so each call sweeps.
void AssetStreamer::UnloadUnused(bool throttled) {
    const Ref<AssetStreamer> streamer = Instance();
    const float now = Time::UnscaledTime();
    if (throttled && streamer && now < streamer->nextUnloadTime) {
        return;
    }
    if (streamer) {
        streamer->nextUnloadTime = now + kUnloadInterval;
    }
    Resources::UnloadUnusedAssets();
    MemoryUtil::CollectIfGrown();
}

void AssetStreamer::UpdateStreaming() {
    // The update ends after the unloads even when the queue has run empty, so loading goes on in a
    // later update.
    if (!assetUnloads.empty()) {
        const float start = Time::RealtimeSinceStartup();
        while (!assetUnloads.empty()) {
            // The time is checked between entries, not within one, so a slow unload can overrun
            // the budget. The rest waits for the next update.
            if (Time::RealtimeSinceStartup() - start >= kUnloadBudget) {
                return;
            }
            const std::int32_t id = assetUnloads.front();
            assetUnloads.pop_front();
            UnloadAssetEntry(id);
            // Cleared only after the unload, since until then the flag keeps the entry from being
            // loaded.
            if (StreamedAsset* entry = FindAsset(id)) {
                entry->unloadQueued = false;
            }
        }
        return;
    }
    if (!loadRequests.empty() && !assetLoading) {
        // Falling priority numbers, so that the request served from the end is the one with the lowest: the
        // kinds that are asked for early (ground, roads) come before the scenery, and unlisted kinds (100) last.
        std::stable_sort(loadRequests.begin(), loadRequests.end(), [](const LoadRequest& a, const LoadRequest& b) {
            return LoadRequest::CompareDescending(a, b) < 0;
        });
        // Requests for unknown, unloading or loaded assets are discarded on the way. The loop
        // stops at the first one that still needs a load, so at most one starts in an update.
        while (!loadRequests.empty()) {
            const LoadRequest request = loadRequests.back();
            loadRequests.pop_back();
            StreamedAsset* entry = FindAsset(request.assetId);
            if (entry && !entry->unloadQueued && !entry->loaded) {
                StartCoroutine(LoadAssetRoutine(request.assetId));
                break;
            }
        }
    }
    // Content and colliders are read within the call, so one cell of each is taken in an update to
    // spread the cost.
    if (!contentRequests.IsEmpty()) {
        LoadCellContent(contentRequests.Dequeue());
    }
    if (!colliderRequests.IsEmpty()) {
        LoadCellColliders(colliderRequests.Dequeue());
    }
    // A far mesh waits for the scenery in the world, where the near cells' detail stands in for it. The map looks
    // over the whole town, where a cell without its far mesh would be a hole: there the far meshes go first.
    const bool farMeshesFirst = GameFlags::IsMapViewActive();
    if (!cellMeshRequests.IsEmpty() && (loadRequests.empty() || farMeshesFirst) && !cellMeshLoading) {
        const IntPoint cell = cellMeshRequests.Dequeue();
        // A cell that already has an entry needs no second load; its request has left the queue
        // either way.
        const bool known = std::any_of(cellMeshes.begin(), cellMeshes.end(),
                                       [cell](const auto& entry) { return entry.first == cell; });
        if (!known) {
            StartCoroutine(LoadCellMeshRoutine(cell));
        }
    }
    // Far mesh releases have no time budget: an update that gets this far carries out all of them.
    while (!cellMeshReleases.empty()) {
        const IntPoint cell = cellMeshReleases.front();
        cellMeshReleases.pop_front();
        UnloadCellMesh(cell);
    }
}

// Brings in one cell's camera blocks, effects, props and detail instances. The asset is unloaded
// at the end, so what has to outlast the call is copied or moved out of it first.
void AssetStreamer::LoadCellContent(IntPoint cell) {
    if (!IsContentCell(cell) || ListContains(loadedContentCells, cell)) {
        return;
    }
    // Marked before the file is read, so a cell whose file is missing is not tried again until the
    // mark is cleared.
    loadedContentCells.push_back(cell);
    const Ref<WorldDetailStreamer> detail = WorldDetailStreamer::Instance();
    if (const auto blocks = cameraBlocksByCell.find(cell); blocks != cameraBlocksByCell.end()) {
        CameraObstacles::SetCellBlocks(cell, blocks->second);
    }
    if (const auto cached = contentByCell.find(cell); cached != contentByCell.end()) {
        if (detail) {
            detail->AddRenderables(cached->second);
        }
        return;
    }
    std::shared_ptr<WorldTileAsset> asset = Resources::Load<WorldTileAsset>(ContentPath(cell));
    if (!asset) {
        return;
    }
    if (asset->HasCameraBlocks()) {
        // This copy is for the cell's next load, because the following line moves the blocks out
        // of the asset.
        cameraBlocksByCell[cell] = *asset->cameraBlocks;
        CameraObstacles::SetCellBlocks(cell, std::move(*asset->cameraBlocks));
    }
    // Points into the asset, so it is valid only until the unload at the end.
    const CulledRendererSet* renderers = asset->HasRenderSet() ? &*asset->renderSet : nullptr;
    if (renderers && detail) {
        detail->KeepRenderSet(*renderers);
    }
    if (asset->HasEffects()) {
        EffectList& list = contentByCell[cell];
        for (const EffectPlacement& placement : *asset->effects) {
            list.push_back(placement.ToEffect());
            // An effect without a matching renderer keeps the bounds that it came with.
            if (const RendererPlacement* renderer = renderers ? renderers->Find(placement.resourceId) : nullptr) {
                list.back()->viewBounds = renderer->bounds;
            }
        }
        // The list stays cached even when there is no detail streamer to take it now.
        if (detail) {
            detail->AddRenderables(list);
        }
    }
    // The props move into a shared object of their own, which can outlive the asset. A cell mesh
    // is loaded only if one is named.
    if (asset->instancedProps && detail) {
        auto props = std::make_shared<InstancedPropCellData>(std::move(*asset->instancedProps));
        if (!props->cellMeshName.empty()) {
            props->cellMesh = Resources::Load<Mesh>(std::string(kMeshFolder) + props->cellMeshName);
        }
        detail->RegisterPropCell(std::move(props));
    }
    if (asset->detailInstances && detail) {
        detail->RegisterDetailCell(*asset->detailInstances);
    }
    Resources::UnloadAsset(std::move(asset));
}

// Opens the same file as LoadCellContent but keeps its own list of finished cells, so a cell can
// get its colliders without its effects, or the other way round.
void AssetStreamer::LoadCellColliders(IntPoint cell) {
    if (!IsContentCell(cell) || ListContains(loadedColliderCells, cell)) {
        return;
    }
    loadedColliderCells.push_back(cell);
    const Ref<WorldDetailStreamer> detail = WorldDetailStreamer::Instance();
    if (const auto cached = collidersByCell.find(cell); cached != collidersByCell.end()) {
        // The cached records are shared, not copied, so the cell is written into them again before
        // they are handed over.
        for (const std::shared_ptr<ColliderProxyRecord>& record : cached->second) {
            record->tileX = cell.x;
            record->tileZ = cell.y;
        }
        if (detail) {
            detail->AddColliderRecords(cached->second);
        }
        return;
    }
    std::shared_ptr<WorldTileAsset> asset = Resources::Load<WorldTileAsset>(ContentPath(cell));
    if (!asset) {
        return;
    }
    if (asset->HasColliderRecords()) {
        ColliderList& list = collidersByCell[cell];
        for (const ColliderProxyRecord& stored : *asset->colliderRecords) {
            // Each record becomes an object shared by the cache and the detail streamer, because
            // the stored one goes with the asset.
            auto record = std::make_shared<ColliderProxyRecord>(stored);
            record->tileX = cell.x;
            record->tileZ = cell.y;
            list.push_back(record);
        }
        if (detail) {
            detail->AddColliderRecords(list);
        }
    }
    Resources::UnloadAsset(std::move(asset));
}

// Puts one mesh into `result`, which stays null when the job brings no data. The parameters are
// taken by value, as the coroutine uses them after its waits, when a caller's temporaries are
// gone. With an `entry` the wait for a worker can be ended through its `loading` flag; far meshes
// pass null and are waited for to the end.
Routine AssetStreamer::LoadMeshFile(std::string path, std::shared_ptr<std::shared_ptr<Mesh>> result,
                                    std::shared_ptr<StreamedAsset> entry) {
    const Ref<WorkerThreadPool> pool = WorkerThreadPool::Instance();
    if (!pool) {
        // Without workers the resources read the file when it is due.
        const AssetRequest<Mesh> request = Resources::LoadAsync<Mesh>(path);
        co_await request;
        *result = request.Result();
        co_return;
    }
    // A worker reads and decodes the file; here only the engine mesh is made.
    auto job = std::make_shared<MeshFileLoadJob>(
        path + std::string(kMeshExtension),
        WorkerJob::Callback(this, [](WorkerJob& done) { static_cast<MeshFileLoadJob&>(done).delivered = true; }));
    const std::int32_t id = pool->QueueJob(job);
    if (entry) {
        entry->jobId = id;
    }
    // Looks once a frame whether the job is delivered or the entry has stopped loading.
    // LoadAssetNow and Deactivate clear that flag.
    while (!job->delivered) {
        if (entry && !entry->loading) {
            pool->CancelJob(id); // the entry was unloaded meanwhile
            co_return;
        }
        co_await NextFrame();
    }
    if (job->data) {
        *result = MeshSerializer::CreateMesh(*job->data);
        if (entry) {
            // Scenery is only drawn, so its mesh lives on the device. The far cell meshes are merged on the processor,
            // and keep theirs.
            KeepOnDeviceOnly(**result, path + std::string(kMeshExtension));
            // Sent now, not at its first draw: much of the scenery stands out of view, and would keep its streams.
            Graphics::SendToDevice(**result);
        }
    }
}

// Gives the mesh a callback that fills it again from its file. The callback owns the file name,
// since it can run after this call has returned.
void AssetStreamer::KeepOnDeviceOnly(Mesh& mesh, std::string file) {
    mesh.KeepOnDeviceOnly([file = std::move(file)](Mesh& again) {
        try {
            if (const std::optional<MeshData> data = MeshDocumentLoader::Load(file)) {
                MeshSerializer::FillMesh(*data, again);
                // Only success returns here. A missing or damaged file is logged and goes on to
                // the Clear below, which leaves an empty mesh.
                return;
            }
            Log::Error("The mesh {} is gone, and is drawn no more", file);
        } catch (const std::exception& error) {
            Log::Error("The mesh {} is damaged: {}", file, error.what());
        }
        again.Clear();
    });
}

// While the flag is set UpdateStreaming starts no other far mesh, so they load one after another.
Routine AssetStreamer::LoadCellMeshRoutine(IntPoint cell) {
    cellMeshLoading = true;
    const auto mesh = std::make_shared<std::shared_ptr<Mesh>>();
    co_await LoadMeshFile(CellMeshPath(cell), mesh, nullptr);
    // Stored even when the mesh is null: the entry makes UpdateStreaming drop further requests, so
    // a missing file is not read again until the cell is released.
    cellMeshes.emplace_back(cell, *mesh);
    cellMeshLoading = false;
}

void AssetStreamer::UnloadCellMesh(IntPoint cell) {
    const auto found =
        std::find_if(cellMeshes.begin(), cellMeshes.end(), [cell](const auto& entry) { return entry.first == cell; });
    if (found != cellMeshes.end()) {
        // Moved out first, because the erase destroys the entry that holds the pointer.
        std::shared_ptr<Mesh> mesh = std::move(found->second);
        cellMeshes.erase(found);
        Resources::UnloadAsset(std::move(mesh));
    }
}

// Makes one sphere for each content cell in the same order, so that sphere i, `contentCells[i]`
// and `cellVisible[i]` belong together. A change to the order of `contentCells` needs a new group,
// or events would reach the wrong cells.
void AssetStreamer::BuildCullingGroup() {
    cullingGroup = std::make_unique<CullingGroup>();
    const Ref<Camera> camera = Camera::Main();
    cullingGroup->SetTargetCamera(camera);
    std::vector<BoundingSphere> spheres;
    spheres.reserve(contentCells.size());
    // With cells of 150 units, the middle of cell (2, -1) lies at x = 2 * 150 + 75 = 375 and z =
    // -150 + 75 = -75.
    for (const IntPoint cell : contentCells) {
        // About the cell's middle.
        spheres.push_back({Vector3(kWorldCellSize * static_cast<float>(cell.x) + kWorldCellSize / 2, kCullingHeight,
                                   kWorldCellSize * static_cast<float>(cell.y) + kWorldCellSize / 2),
                           kCullingRadius});
    }
    // A cell counts as hidden until an event reports it visible.
    cellVisible.assign(contentCells.size(), false);
    cullingGroup->SetBoundingSpheres(spheres);
    if (bandDistances.empty()) {
        cullingGroup->SetBoundingDistances(kInitialBands);
    } else {
        cullingGroup->SetBoundingDistances(bandDistances);
    }
    if (camera) {
        cullingGroup->SetDistanceReferencePoint(&camera->GetTransform());
    }
    // The lambda holds `this`, which stays valid because the group belongs to this object.
    cullingGroup->SetListener([this](const CullingGroupEvent& event) { OnCullingStateChanged(event); });
}

void AssetStreamer::OnCullingStateChanged(const CullingGroupEvent& event) {
    if (event.index < 0 || static_cast<std::size_t>(event.index) >= cellVisible.size()) {
        return;
    }
    cellVisible[event.index] = event.isVisible;
    if (const Ref<WorldDetailStreamer> detail = WorldDetailStreamer::Instance()) {
        detail->OnAssetBandChanged(contentCells[event.index], event);
    }
}

// Removes the waiting request as well, or the cell would load again right after being forgotten.
// The content mark is left alone, unlike in ForgetCell.
void AssetStreamer::ForgetColliderCell(IntPoint cell) {
    colliderRequests.Remove(cell);
    std::erase(loadedColliderCells, cell);
}

// The asset table.

std::unordered_map<std::int32_t, std::shared_ptr<StreamedAsset>>& AssetStreamer::Assets() {
    return Instance()->assets;
}

bool AssetStreamer::HasAsset(std::int32_t id) const {
    return assets.contains(id);
}

StreamedAsset* AssetStreamer::FindAsset(std::int32_t id) const {
    const auto found = assets.find(id);
    return found == assets.end() ? nullptr : found->second.get();
}

// Ignores unknown ids, and `requested` keeps an asset from being queued twice. The priority is
// looked up now and stays with the request.
void AssetStreamer::RequestAsset(std::int32_t id, IntPoint cell, std::int32_t kind) {
    StreamedAsset* entry = FindAsset(id);
    if (!entry || entry->loading || entry->mesh || entry->requested) {
        return;
    }
    entry->requested = true;
    loadRequests.emplace_back(id, cell, kind, GetKindPriority(kind));
}

// Only queues the unload, which UpdateStreaming carries out; false means that the id is unknown.
bool AssetStreamer::ReleaseAsset(std::int32_t id) {
    StreamedAsset* entry = FindAsset(id);
    if (!entry) {
        return false;
    }
    entry->unloadQueued = true;
    assetUnloads.push_back(id);
    return true;
}

// Reads the mesh within the call. A request still in the queue is discarded later, because
// `loaded` is set.
void AssetStreamer::LoadAssetNow(std::int32_t id) {
    StreamedAsset* entry = FindAsset(id);
    if (!entry || entry->loaded) {
        return;
    }
    entry->mesh = Resources::Load<Mesh>(std::string(kMeshFolder) + entry->name);
    // Also ends a load under way: LoadAssetRoutine finds the flag cleared after its wait and
    // leaves this mesh in place.
    entry->loading = false;
    entry->requested = false;
    entry->loaded = true;
}

Routine AssetStreamer::LoadAssetRoutine(std::int32_t id) {
    // A share of the entry keeps it alive through the wait, even if LoadAssetTable clears the
    // table meanwhile.
    const std::shared_ptr<StreamedAsset> entry = assets.at(id);
    // Holds back other scenery loads. Both ways out have to clear it, or no further scenery would
    // be loaded from the queue.
    assetLoading = true;
    entry->loading = true;
    const auto mesh = std::make_shared<std::shared_ptr<Mesh>>();
    co_await LoadMeshFile(std::string(kMeshFolder) + entry->name, mesh, entry);
    if (!entry->loading) {
        // Called off by an unload or a stop: the entry may be asked for again.
        entry->requested = false;
        assetLoading = false;
        co_return;
    }
    entry->mesh = *mesh;
    entry->jobId = StreamedAsset::kNoJob;
    entry->loading = false;
    entry->loaded = true;
    entry->requested = false;
    assetLoading = false;
}

// Stops a load under way and lets the mesh go. The entry stays in the table, so the asset can be
// requested again.
void AssetStreamer::UnloadAssetEntry(std::int32_t id) {
    StreamedAsset* entry = FindAsset(id);
    if (!entry) {
        return;
    }
    if (entry->loading) {
        entry->CancelLoad();
    }
    Resources::UnloadAsset(std::move(entry->mesh));
    // Passing the pointer with std::move does not by itself empty it; the reset makes sure that
    // RequestAsset finds no mesh.
    entry->mesh.reset();
    entry->loaded = false;
}

// Builds the table anew from the list file. If the file is missing the table stays empty, and
// RequestAsset then ignores every id.
void AssetStreamer::LoadAssetTable() {
    assets.clear();
    AssetListDocument document;
    const std::shared_ptr<Stream> stream = FileStore::OpenRead(kAssetListFile);
    if (!stream) {
        Log::Error(*this, "{}: the list of world assets is missing", kAssetListFile);
        return;
    }
    document.Load(stream);
    for (const std::string& name : document.meshes.Values<std::string>()) {
        AddAsset(name);
    }
    // Cells already present are kept, so a second read neither doubles them nor shifts the indices
    // that the culling spheres use.
    if (contentCells.empty()) {
        const std::vector<std::int32_t> numbers = document.cells.Values<std::int32_t>();
        // Takes the numbers in pairs and ignores a single one at the end: 4, 7, 5, 7, 6 gives the
        // cells (4, 7) and (5, 7). For an empty list a test against size - 1 would wrap round.
        for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
            contentCells.emplace_back(numbers[i], numbers[i + 1]);
        }
    }
    FileStore::Close(kAssetListFile);
}

// The id is made from the name as listed, before the extension is cut. The stored name goes
// without it, because LoadMeshFile adds the extension itself.
void AssetStreamer::AddAsset(std::string_view fileName) {
    const std::int32_t id = NameHash(fileName);
    if (assets.contains(id)) {
        return;
    }
    auto entry = std::make_shared<StreamedAsset>();
    entry->name = std::string(fileName);
    if (entry->name.ends_with(kMeshExtension)) {
        entry->name.resize(entry->name.size() - kMeshExtension.size());
    }
    assets.emplace(id, std::move(entry));
}

// Render kinds.

int AssetStreamer::IndexOfKind(std::int32_t kind) const {
    // Of two entries with the same kind the first one counts.
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (kinds[i].kind == kind) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Returns a listed material at once, possibly before its texture has arrived, and null if the
// entry has none. An unlisted kind gets a new material on the default shader with each call.
std::shared_ptr<Material> AssetStreamer::GetMaterial(std::int32_t kind) {
    const int index = IndexOfKind(kind);
    if (index < 0) {
        Log::Warning(*this, "The render kind {} is not listed; it draws with a plain material", kind);
        return std::make_shared<Material>(Material::Default()->GetShader());
    }
    RenderKind& entry = kinds[index];
    if (entry.textureProperty.empty()) {
        entry.textureProperty = kMainTexture;
    }
    // Only an empty texture slot with a path starts a load, and `textureLoading` keeps further
    // calls from starting another.
    if (entry.material && !entry.texturePath.empty() && !entry.material->GetTexture(entry.textureProperty) &&
        !entry.textureLoading) {
        StartCoroutine(LoadKindTextureRoutine(index));
    }
    return entry.material;
}

// Takes an index and looks the entry up again after the wait, since a reference would dangle if
// `kinds` were reallocated meanwhile. The order of `kinds` must not change while this runs.
Routine AssetStreamer::LoadKindTextureRoutine(int index) {
    kinds[index].textureLoading = true;
    const AssetRequest<Texture2D> request = Resources::LoadAsync<Texture2D>(kinds[index].texturePath);
    co_await request;
    RenderKind& entry = kinds[index];
    if (entry.material) {
        entry.material->SetTexture(entry.textureProperty, request.Result());
    }
    entry.textureLoading = false;
}

std::int32_t AssetStreamer::GetCameraEvent(std::int32_t kind) const {
    const int index = IndexOfKind(kind);
    return index < 0 ? static_cast<std::int32_t>(CameraEvent::BeforeForwardOpaque) : kinds[index].cameraEvent;
}

// An empty property name is treated like an unlisted kind, so the answer does not depend on
// GetMaterial having filled it in.
std::string AssetStreamer::GetTextureProperty(std::int32_t kind) const {
    const int index = IndexOfKind(kind);
    return index < 0 || kinds[index].textureProperty.empty() ? std::string(kMainTexture) : kinds[index].textureProperty;
}

std::uint8_t AssetStreamer::GetKindLevel(std::int32_t kind) const {
    const int index = IndexOfKind(kind);
    return index < 0 ? 0 : kinds[index].levelLimit;
}

bool AssetStreamer::UsesAreaTexture(std::int32_t kind) const {
    const int index = IndexOfKind(kind);
    return index >= 0 && kinds[index].usesAreaTexture;
}

std::int32_t AssetStreamer::GetKindPriority(std::int32_t kind) const {
    const int index = IndexOfKind(kind);
    return index < 0 ? kMissingKindPriority : kinds[index].priority;
}

// The first material with this name wins; without a match the answer is 0.
std::int32_t AssetStreamer::GetKindByMaterialName(std::string_view name) const {
    for (const RenderKind& entry : kinds) {
        if (entry.material && entry.material->Name() == name) {
            return entry.kind;
        }
    }
    Log::Info("No render kind draws with the material {}", name);
    return 0;
}

// Drops a streamed texture that can be fetched again: GetMaterial finds the slot empty and loads
// it from the path, which is why a kind without a path keeps its texture.
void AssetStreamer::ReleaseKindTexture(std::int32_t kind) {
    const int index = IndexOfKind(kind);
    if (index < 0) {
        return;
    }
    RenderKind& entry = kinds[index];
    if (!entry.material || !entry.streamedTexture || entry.fixedTextureVariant || entry.texturePath.empty()) {
        return;
    }
    const PropertyId property(entry.textureProperty.empty() ? std::string(kMainTexture) : entry.textureProperty);
    Resources::UnloadAsset(entry.material->GetTexture(property));
    // The named property may be another slot than the main texture, so both are emptied.
    entry.material->SetMainTexture(nullptr);
    entry.material->SetTexture(property, nullptr);
}

// Life.

void AssetStreamer::Start() {
    Manager<AssetStreamer>::Start();
    releaseRequests = GameFlags::Events().releaseUnusedAssets.Subscribe({this, &AssetStreamer::OnReleaseRequested});
    // Streamed textures start out empty and come in when GetMaterial is asked for their kind.
    for (const RenderKind& entry : kinds) {
        ReleaseKindTexture(entry.kind);
    }
}

void AssetStreamer::OnDisable() {
    cullingGroup.reset();
}

Routine AssetStreamer::OnInitialize() {
    cullingGroup.reset();
    LoadAssetTable();
    co_return;
}

Routine AssetStreamer::OnPrepare() {
    StartStreaming();
    co_return;
}

void AssetStreamer::StartStreaming() {
    // A second call would add the update twice.
    if (streaming) {
        return;
    }
    streaming = true;
    BuildCullingGroup();
    AddUpdate({this, &AssetStreamer::UpdateStreaming});
}

// Stops the update first, so that it loads nothing while cells, meshes and caches are let go. The
// asset table and `contentCells` stay for the next StartStreaming.
Routine AssetStreamer::Deactivate() {
    cullingGroup.reset();
    if (streaming) {
        RemoveUpdate({this, &AssetStreamer::UpdateStreaming});
        streaming = false;
    }
    loadRequests.clear();
    for (const RenderKind& entry : kinds) {
        ReleaseKindTexture(entry.kind);
    }
    const Ref<WorldDetailStreamer> detail = WorldDetailStreamer::Instance();
    // Goes over a copy, because ForgetCell erases from this list and a call to it during the loop
    // would break the iteration.
    for (const IntPoint cell : std::vector<IntPoint>(loadedContentCells)) {
        if (detail) {
            detail->ReleaseCellContent(cell);
        }
    }
    loadedContentCells.clear();
    // Every entry, not only the loaded ones: a pending one would otherwise stay requested and never load again.
    for (auto& [id, entry] : assets) {
        if (entry->loading) {
            entry->CancelLoad();
        }
        if (entry->mesh) {
            Resources::UnloadAsset(std::move(entry->mesh));
        }
        entry->mesh.reset();
        // A routine still waiting finds this false when it resumes, and leaves without storing its
        // mesh.
        entry->loading = false;
        entry->requested = false;
        entry->loaded = false;
        entry->unloadQueued = false;
    }
    assetUnloads.clear();
    contentByCell.clear();
    // Each cell's blocks are emptied in the camera obstacles while the map still names the cells.
    for (const auto& [cell, blocks] : cameraBlocksByCell) {
        CameraObstacles::SetCellBlocks(cell, {});
    }
    cameraBlocksByCell.clear();
    collidersByCell.clear();
    loadedColliderCells.clear();
    co_await WaitOneFrame();
}

SITEWORK_COMPONENT(AssetStreamer);

} // namespace sitework
