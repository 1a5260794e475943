// Draws the small static props of the streamed cells in large numbers: trees and bins near the camera one by one,
// clusters of posts and shrubs that thin out with distance, and each cell's combined low-detail mesh for afar.
#include "world/instancing/instanced_prop_renderer.h"

#include "camera_input/camera/camera_frustum.h"
#include "camera_input/camera/camera_obstacles.h"
#include "data/config/game_settings.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/command_buffer.h"
#include "engine_api/rendering/culling_group.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/log.h"
#include "world/instancing/instanced_prop_cell_data.h"
#include "world/instancing/instanced_prop_settings.h"
#include "world/streaming/asset_streamer.h"

#include <algorithm>

namespace sitework {
namespace {

/// The lit shaders' per-instance vector: each prop's tint.
constexpr std::string_view kInstanceVectorName = "color";
/// The cell-mesh shader leaves out what lies nearer than this, in metres.
const PropertyId kNearClip("nearClip");

// `maxDistance` bounds the groups and `singlesDistance` the singles, both measured from the
// camera. `baseLimit` is the most members drawn of a group in the nearest band; `SetQuality`
// derives the limits of the farther bands from it.
struct QualityLevel {
    float maxDistance;
    int baseLimit;
    float singlesDistance;
};
// Indexed by the quality preset, 0 being the richest. The zeros of preset 2 switch off singles and
// groups alike, since no squared distance is below 0.
constexpr QualityLevel kQualityLevels[] = {{120, 7, 100}, {70, 4, 50}, {0, 0, 0}};

// Takes the buffer off the main camera first, then empties and releases it. Without a main camera
// the last two steps still run. It leaves the renderer's own maps and batches alone; the callers
// see to those.
void Detach(std::int32_t cameraEvent, const std::shared_ptr<CommandBuffer>& buffer) {
    if (const Ref<Camera> camera = Camera::Main()) {
        camera->RemoveCommandBuffer(static_cast<CameraEvent>(cameraEvent), buffer);
    }
    buffer->Clear();
    buffer->Release();
}

// Left squared to spare a root for each prop; whatever it is compared with must be squared too, as
// `SetQuality` does for the band edges and the singles' radius.
float DistanceSquared(const Vector3& a, const Vector3& b) {
    return (a - b).SqrMagnitude();
}

} // namespace

// Room for two buffers is only a starting size; the list grows with each further camera event.
InstancedPropRenderer::InstancedPropRenderer()
    : instanceVectorPropertyId(kInstanceVectorName), frustum(std::make_unique<CameraFrustum>()) {
    commandBufferList.reserve(2);
}

InstancedPropRenderer::~InstancedPropRenderer() {
    ReleaseBuffers();
    // The crowns go with the cells that listed them, also when the world goes without being switched off.
    if (!cells.empty()) {
        CameraObstacles::Clear();
    }
}

// Fills the kinds with their materials and camera events, then applies the quality and lists the
// crowns. If the settings are missing, it ends with `ready` still false, so `Render` goes on doing
// nothing.
Routine InstancedPropRenderer::LoadRoutine() {
    // Nothing is drawn until every kind is known again: a cell drawn in between would find its kinds undefined.
    ready = false;
    enabled = true;
    settingsAsset = Resources::Load<InstancedPropSettings>(kSettingsPath);
    if (!settingsAsset) {
        Log::Error("{}: the kinds of the instanced props are missing; none are drawn", kSettingsPath);
        co_return;
    }
    const Ref<AssetStreamer> streamer = AssetStreamer::Instance();
    // A copy, so that the changes made below to each kind's lists leave the loaded asset's own
    // lists as they are.
    singleKinds = settingsAsset->singleKinds;
    for (InstancedPropKind& kind : singleKinds) {
        // Index 0 must exist even for a kind that names no render kind. Such a kind keeps the null
        // material, and `Flush` then drops its props.
        kind.materials.assign(1, nullptr);
        kind.cameraEvents.assign(1, static_cast<std::int32_t>(CameraEvent::BeforeForwardOpaque));
        for (std::size_t i = 0; i < kind.assetKinds.size(); ++i) {
            if (i == 0 && streamer) {
                kind.materials[0] = streamer->GetMaterial(kind.assetKinds[0]);
                kind.cameraEvents[0] = streamer->GetCameraEvent(kind.assetKinds[0]);
            } else if (i < kind.meshes.size()) {
                kind.meshes[i].reset(); // only the first mesh is drawn
            }
        }
    }
    // Groups are drawn only with instancing, so without it their kinds are not filled in and
    // `Render` skips `AddGroups`.
    if (supportsInstancing) {
        groupKinds = settingsAsset->groupKinds;
        for (InstancedGroupKind& kind : groupKinds) {
            if (streamer) {
                kind.material = streamer->GetMaterial(kind.assetKind);
                kind.cameraEvent = streamer->GetCameraEvent(kind.assetKind);
            }
        }
    }
    if (streamer) {
        cellMeshMaterial = streamer->GetMaterial(kCellMeshKind);
        cellMeshEvent = streamer->GetCameraEvent(kCellMeshKind);
    }
    // Must come after the cell-mesh material is fetched, because the near clip distance is written
    // into that material.
    SetQuality(GameSettings::GetQualityPreset());
    // A cell that came before the kinds lists its crowns now.
    for (const auto& [cell, data] : cells) {
        ListCameraObstacles(*data);
    }
    ready = true;
}

// Stands in for `LoadRoutine`: the kinds are used as given, so materials and camera events must
// already be filled in. No settings are loaded and no quality is applied.
void InstancedPropRenderer::UseKinds(std::vector<InstancedPropKind> singles, std::vector<InstancedGroupKind> groups) {
    singleKinds = std::move(singles);
    groupKinds = std::move(groups);
    enabled = true;
    ready = true;
}

void InstancedPropRenderer::SetCellMeshMaterial(std::shared_ptr<Material> material, std::int32_t cameraEvent) {
    cellMeshMaterial = std::move(material);
    cellMeshEvent = cameraEvent;
}

// Null is ignored. Data for a cell that is already known replaces the old data, and its crowns are
// listed anew. The key is read before `data` is moved from, which is why the crowns are then
// listed from the map's entry.
void InstancedPropRenderer::RegisterCell(std::shared_ptr<const InstancedPropCellData> data) {
    if (data) {
        const IntPoint cell{data->cellX, data->cellZ};
        cells[cell] = std::move(data);
        ListCameraObstacles(*cells[cell]);
    }
}

// Turns the crowns of the cell's singles into obstacles in world units. Singles whose kind is
// unknown or has no crown are passed over, so before the kinds are loaded the list comes out
// empty.
void InstancedPropRenderer::ListCameraObstacles(const InstancedPropCellData& data) const {
    std::vector<CameraObstacle> obstacles;
    for (const InstancedPropSingle& single : data.singles) {
        const auto kind = std::ranges::find(singleKinds, single.kind, &InstancedPropKind::kind);
        if (kind == singleKinds.end() || kind->cameraCrown.empty()) {
            continue;
        }
        // The singles stand upright, scaled alike along every axis.
        const float scale = single.matrix.MultiplyVector(Vector3(1, 0, 0)).Magnitude();
        CameraObstacle& obstacle = obstacles.emplace_back();
        obstacle.base = single.matrix.MultiplyPoint3x4(Vector3::Zero());
        for (const InstancedCrownPart& part : kind->cameraCrown) {
            obstacle.parts.push_back(
                {part.heights.x * scale, part.heights.y * scale, part.radii.x * scale, part.radii.y * scale});
        }
    }
    CameraObstacles::SetCell({data.cellX, data.cellZ}, std::move(obstacles));
}

// Keeps `visibleCells` in step with the culling events: a cell that comes into view is added, one
// that stays in view takes its new band, and one that leaves is removed. The cell's data need not
// be registered yet, since the drawing code looks it up each time.
void InstancedPropRenderer::OnAssetBandChanged(IntPoint cell, const CullingGroupEvent& event) {
    const auto found = std::find_if(visibleCells.begin(), visibleCells.end(),
                                    [cell](const VisibleCell& entry) { return entry.cell == cell; });
    if (event.isVisible && !event.wasVisible) {
        visibleCells.push_back({cell, event.currentDistance});
    } else if (event.isVisible) {
        if (found != visibleCells.end()) {
            found->band = event.currentDistance;
        }
    } else if (event.wasVisible && found != visibleCells.end()) {
        *found = visibleCells.back();
        visibleCells.pop_back();
    }
}

// Sets every distance and limit that follows from the preset. A number outside the table keeps the
// previous three values, and the rest is worked out again from them.
void InstancedPropRenderer::SetQuality(std::int32_t preset) {
    if (preset >= 0 && preset < static_cast<std::int32_t>(std::size(kQualityLevels))) {
        const QualityLevel& level = kQualityLevels[preset];
        maxDistance = level.maxDistance;
        baseLimit = level.baseLimit;
        singlesRadius = level.singlesDistance;
    }
    if (cellMeshMaterial) {
        // Ties the start of the combined meshes to the radius at which the singles end, so the two
        // must be changed together.
        cellMeshMaterial->SetFloat(kNearClip, singlesRadius - kCellMeshOverlap);
    }
    if (const Ref<AssetStreamer> streamer = AssetStreamer::Instance()) {
        streamer->SetBandDistances(singlesRadius, maxDistance);
    }
    const float third = maxDistance / 3;
    // The edges lie at one third, two thirds and all of `maxDistance`, squared. Preset 0 gives 40,
    // 80 and 120 metres, thus 1600, 6400 and 14400.
    bandDistances = {third * third, (2 * third) * (2 * third), maxDistance * maxDistance};
    // Integer division rounds the cuts down: a base limit of 7 gives 7, 6 and 3 members, and 4
    // gives 4, 3 and 2.
    bandLimits = {baseLimit, baseLimit - baseLimit / 4, baseLimit / 2};
    // Squared from the radius that the preset gave, so that a preset outside the table leaves it as it was.
    singlesDistance = {singlesRadius * singlesRadius, 0};
}

// Records the frame's draws afresh: the cell meshes first, then the singles and groups gathered
// into batches by kind, and last whatever the batches still hold. The buffers stay on the camera,
// so with an unchanged frustum the earlier recording is shown again.
void InstancedPropRenderer::Render() {
    if (!enabled || !ready) {
        return;
    }
    const Ref<Camera> camera = Camera::Main();
    if (!camera) {
        return;
    }
    frustum->Update(*camera);
    if (!frustum->HasChanged()) {
        return; // the buffers keep what they drew last
    }
    cameraPosition = camera->GetTransform().Position();
    // All buffers are emptied before anything is recorded, because cell meshes and batches with
    // the same camera event share one. Clearing any later would lose draws already made.
    for (const std::shared_ptr<CommandBuffer>& buffer : commandBufferList) {
        buffer->Clear();
    }
    DrawCellMeshes();
    for (const VisibleCell& visible : visibleCells) {
        const auto found = cells.find(visible.cell);
        if (found == cells.end() || !found->second->enabled) {
            continue;
        }
        const InstancedPropCellData& data = *found->second;
        // Only bands 0 and 1 show single props and groups; farther cells are shown by their
        // combined mesh alone, which `DrawCellMeshes` has already recorded.
        if (visible.band > 1) {
            continue;
        }
        const FrustumClass seen = frustum->ClassifyBounds(data.bounds);
        if (seen == FrustumClass::Outside) {
            continue;
        }
        // A cell wholly in view needs no test of its props, and a null `test` tells the two
        // methods below to skip it. Only cells cut by the frustum's edge pay for testing each
        // prop.
        const CameraFrustum* test = seen == FrustumClass::Inside ? nullptr : frustum.get();
        if (visible.band == 0) {
            AddSingles(data, test);
        }
        if (supportsInstancing) {
            AddGroups(data, test);
        }
    }
    // `Append` flushes only full batches, so the remainders are drawn here. Left out, they would
    // stay in the batches and mix with the next recording.
    for (const auto& batch : singleBatches) {
        Flush(*batch);
    }
    for (const auto& batch : groupBatches) {
        Flush(*batch);
    }
}

// Sorts the visible singles within the radius into the batches of their kinds. `current` remembers
// the last batch, so a run of equal kinds needs a single lookup.
void InstancedPropRenderer::AddSingles(const InstancedPropCellData& data, const CameraFrustum* test) {
    InstancedPropBatch* current = nullptr;
    for (const InstancedPropSingle& single : data.singles) {
        if (test && !test->AreBoundsVisible(single.bounds)) {
            continue;
        }
        // Measured to the centre of the bounds, not to the prop's origin. With a radius of 0 the
        // comparison leaves out every single.
        if (DistanceSquared(cameraPosition, single.bounds.center) >= singlesDistance[0]) {
            continue;
        }
        if (!current || current->kind != single.kind) {
            current = GetSingleBatch(single.kind);
            if (!current) {
                continue;
            }
        }
        Append(*current, single.matrix, single.instanceVector);
    }
}

// Adds the first members of each group, the fewer the farther its centre is from the camera. A
// group that is cut by the frustum's edge is taken or left as a whole.
void InstancedPropRenderer::AddGroups(const InstancedPropCellData& data, const CameraFrustum* test) {
    InstancedPropBatch* current = nullptr;
    for (const InstancedPropGroup& group : data.groups) {
        if (test && !test->IsSphereWithinDistance(group.center, maxDistance, group.radius)) {
            continue;
        }
        if (group.instanceVectors.empty()) {
            continue;
        }
        const float d = DistanceSquared(cameraPosition, group.center);
        if (d > bandDistances[2]) {
            continue;
        }
        // The first edge beyond `d` picks the band. At 50 metres under preset 0, `d` is 2500,
        // which lies between 1600 and 6400, so the second limit applies and up to 6 members are
        // drawn. A distance exactly on the last edge finds no band and is skipped.
        const auto band =
            std::find_if(bandDistances.begin(), bandDistances.end(), [d](float edge) { return d < edge; });
        if (band == bandDistances.end()) {
            continue;
        }
        const int limit = bandLimits[static_cast<std::size_t>(band - bandDistances.begin())];
        // The shortest of the three lists bounds the loop, so uneven lists are not read past their
        // ends. With a limit of 6, a group of 10 shows its first 6 members and a group of 4 shows
        // all. The inner `max` keeps a negative limit from turning into a huge unsigned number.
        const std::size_t members = std::min({static_cast<std::size_t>(std::max(limit, 0)), group.matrices.size(),
                                              group.kinds.size(), group.instanceVectors.size()});
        for (std::size_t k = 0; k < members; ++k) {
            if (!current || current->kind != group.kinds[k]) {
                current = GetGroupBatch(group.kinds[k]);
                if (!current) {
                    continue;
                }
            }
            Append(*current, group.matrices[k], group.instanceVectors[k]);
        }
    }
}

// A full batch is drawn first and then filled from the start again: 2000 props of one kind make a
// draw of 1023 here and one of 977 at the end of `Render`.
void InstancedPropRenderer::Append(InstancedPropBatch& batch, const Matrix4x4& matrix, const Vector4& instanceVector) {
    if (batch.count == InstancedPropBatch::kCapacity) {
        Flush(batch);
    }
    const auto index = static_cast<std::size_t>(batch.count);
    // The instance vectors grow as needed, while the matrices have their full size from the start.
    // Entries of earlier fillings are overwritten, so only the first `count` are valid.
    if (index < batch.instanceVectors.size()) {
        batch.instanceVectors[index] = instanceVector;
    } else {
        batch.instanceVectors.push_back(instanceVector);
    }
    batch.matrices[index] = matrix;
    ++batch.count;
}

// Finds the batch of a kind or makes it on first use. The batch copies mesh, material and camera
// event from the kind and is kept for later frames. An undefined kind, or one without meshes,
// gives null and leaves no batch behind.
InstancedPropBatch* InstancedPropRenderer::GetSingleBatch(std::int32_t kind) {
    for (const auto& batch : singleBatches) {
        if (batch->kind == kind) {
            return batch.get();
        }
    }
    const auto found = std::find_if(singleKinds.begin(), singleKinds.end(),
                                    [kind](const InstancedPropKind& entry) { return entry.kind == kind; });
    if (found == singleKinds.end() || found->meshes.empty()) {
        Log::Warning("No single prop kind {} is defined; its props are not drawn", kind);
        return nullptr;
    }
    auto batch = std::make_unique<InstancedPropBatch>();
    batch->kind = kind;
    batch->batchType = PropBatchType::Single;
    batch->cameraEvent = found->cameraEvents.empty() ? static_cast<std::int32_t>(CameraEvent::BeforeForwardOpaque)
                                                     : found->cameraEvents[0];
    batch->material = found->materials.empty() ? nullptr : found->materials[0];
    batch->mesh = found->meshes[0];
    singleBatches.push_back(std::move(batch));
    return singleBatches.back().get();
}

// As for the singles, but a kind without a mesh still gets a batch; `Flush` then discards its
// props.
InstancedPropBatch* InstancedPropRenderer::GetGroupBatch(std::int32_t kind) {
    for (const auto& batch : groupBatches) {
        if (batch->kind == kind) {
            return batch.get();
        }
    }
    const auto found = std::find_if(groupKinds.begin(), groupKinds.end(),
                                    [kind](const InstancedGroupKind& entry) { return entry.kind == kind; });
    if (found == groupKinds.end()) {
        Log::Warning("No grouped prop kind {} is defined; its props are not drawn", kind);
        return nullptr;
    }
    auto batch = std::make_unique<InstancedPropBatch>();
    batch->kind = kind;
    batch->batchType = PropBatchType::Group;
    batch->cameraEvent = found->cameraEvent;
    batch->material = found->material;
    batch->mesh = found->mesh;
    groupBatches.push_back(std::move(batch));
    return groupBatches.back().get();
}

// Records the gathered props into the buffer of the batch's camera event and empties the batch.
void InstancedPropRenderer::Flush(InstancedPropBatch& batch) {
    if (batch.count == 0) {
        return;
    }
    const auto count = static_cast<std::size_t>(batch.count);
    // Reset before the check for mesh and material, so that a batch that cannot be drawn is
    // emptied too. Otherwise it would stay full, and `Append` would write past the end of its
    // matrices.
    batch.count = 0;
    if (!batch.mesh || !batch.material) {
        return;
    }
    // Fetched again after the renderer was switched off and on, which let go of the old buffers.
    if (!batch.commandBuffer) {
        batch.commandBuffer = GetCommandBuffer(batch.cameraEvent);
    }
    CommandBuffer& buffer = *batch.commandBuffer;
    if (supportsInstancing) {
        properties.SetVectorArray(instanceVectorPropertyId, std::span(batch.instanceVectors).first(count));
        buffer.DrawMeshInstanced(batch.mesh, std::span(batch.matrices).first(count), batch.material, 0, &properties);
        return;
    }
    // Without instancing each prop takes a draw of its own, with its tint set just before it.
    for (std::size_t i = 0; i < count; ++i) {
        properties.SetVector(instanceVectorPropertyId, batch.instanceVectors[i]);
        buffer.DrawMesh(batch.mesh, batch.matrices[i], batch.material, 0, &properties);
    }
}

// Takes every visible cell whatever its band, as the shader itself leaves out what is near. Cells
// that are disabled, not registered or without a mesh are passed over.
void InstancedPropRenderer::DrawCellMeshes() {
    if (!cellMeshMaterial) {
        return;
    }
    drawnCellMeshes.clear();
    for (const VisibleCell& visible : visibleCells) {
        const auto found = cells.find(visible.cell);
        if (found != cells.end() && found->second->enabled && found->second->cellMesh) {
            drawnCellMeshes.push_back(found->second->cellMesh);
        }
    }
    // All in world space with one material: one draw shows them all.
    CommandBuffer& buffer = *GetCommandBuffer(cellMeshEvent);
    mergedCellMeshes.Draw(drawnCellMeshes, [&](std::shared_ptr<const Mesh> mesh) {
        buffer.DrawMesh(std::move(mesh), Matrix4x4::Identity(), cellMeshMaterial);
    });
    // Emptied at once so that this list does not keep the meshes of unloaded cells alive until the
    // next recording.
    drawnCellMeshes.clear();
}

// One buffer for each camera event, made on first use and put on the main camera. The map finds it
// by event and the list lets `Render` clear it; both must hold the same buffers.
std::shared_ptr<CommandBuffer> InstancedPropRenderer::GetCommandBuffer(std::int32_t cameraEvent) {
    if (const auto found = commandBuffers.find(cameraEvent); found != commandBuffers.end()) {
        return found->second;
    }
    auto buffer = std::make_shared<CommandBuffer>();
    commandBuffers.emplace(cameraEvent, buffer);
    commandBufferList.push_back(buffer);
    if (const Ref<Camera> camera = Camera::Main()) {
        camera->AddCommandBuffer(static_cast<CameraEvent>(cameraEvent), buffer);
    }
    return buffer;
}

void InstancedPropRenderer::RemoveCommandBuffer(std::int32_t cameraEvent) {
    const auto found = commandBuffers.find(cameraEvent);
    if (found == commandBuffers.end()) {
        return;
    }
    // This copy keeps the buffer alive after the map and the list have let go of it, until
    // `Detach` has taken it off the camera.
    const std::shared_ptr<CommandBuffer> buffer = found->second;
    commandBuffers.erase(found);
    std::erase(commandBufferList, buffer);
    for (auto* batches : {&singleBatches, &groupBatches}) {
        for (const auto& batch : *batches) {
            if (batch->commandBuffer == buffer) {
                batch->commandBuffer.reset();
            }
        }
    }
    Detach(cameraEvent, buffer);
}

// Calling it again does no harm, since the map is then empty; the destructor may thus follow
// `Clear`.
void InstancedPropRenderer::ReleaseBuffers() {
    for (const auto& [cameraEvent, buffer] : commandBuffers) {
        Detach(cameraEvent, buffer);
    }
    commandBuffers.clear();
    commandBufferList.clear();
    // The batches must not go on drawing into buffers that no camera runs.
    for (auto* batches : {&singleBatches, &groupBatches}) {
        for (const auto& batch : *batches) {
            batch->commandBuffer.reset();
        }
    }
}

// Switching off gives up the buffers but keeps kinds, cells, batches and the visible list, which
// goes on following the culling events. Switching on therefore needs no loading.
void InstancedPropRenderer::SetEnabled(bool on) {
    if (enabled == on) {
        return;
    }
    enabled = on;
    if (!on) {
        ReleaseBuffers();
    } else {
        // Rebuilt at the next frame, whether or not the camera moves by then.
        frustum = std::make_unique<CameraFrustum>();
    }
}

// Undoes the loading and forgets all cells. As `ready` is false too, `SetEnabled` alone does not
// bring the drawing back; the kinds must be supplied again first.
void InstancedPropRenderer::Clear() {
    enabled = false;
    ready = false;
    singleKinds.clear();
    groupKinds.clear();
    if (settingsAsset) {
        Resources::UnloadAsset(std::move(settingsAsset));
    }
    visibleCells.clear();
    ReleaseBuffers();
    singleBatches.clear();
    groupBatches.clear();
    cells.clear();
    CameraObstacles::Clear();
}

// Counts all singles of the visible cells in band 0, before the tests for view and distance that
// `AddSingles` makes, so fewer may be drawn.
int InstancedPropRenderer::SingleInstanceCount() const {
    int count = 0;
    for (const VisibleCell& visible : visibleCells) {
        if (const auto found = cells.find(visible.cell); found != cells.end() && visible.band == 0) {
            count += static_cast<int>(found->second->singles.size());
        }
    }
    return count;
}

// Counts groups, not their members, in the two bands in which `Render` draws them.
int InstancedPropRenderer::GroupCount() const {
    int count = 0;
    for (const VisibleCell& visible : visibleCells) {
        if (const auto found = cells.find(visible.cell); found != cells.end() && visible.band <= 1) {
            count += static_cast<int>(found->second->groups.size());
        }
    }
    return count;
}

} // namespace sitework
