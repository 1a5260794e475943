// Draws the ground clutter of the cells near the camera (grass tufts, stones): for each detail type, the instances of
// the nearest-band cells that lie in view, in instanced draws of up to 1023, recorded each frame into command buffers
// that stay on the main camera.
#include "world/instancing/instanced_detail_renderer.h"

#include "camera_input/camera/camera_frustum.h"
#include "data/config/game_settings.h"
#include "engine_api/math/vector3.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/command_buffer.h"
#include "engine_api/rendering/culling_group.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/log.h"
#include "foundation/math/tile_key.h"
#include "world/instancing/instanced_cell_record.h"
#include "world/instancing/instanced_detail_settings.h"
#include "world/streaming/asset_streamer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace sitework {
namespace {

/// Cells within the near distance of the asset streamer's culling group are in this band.
constexpr int kNearBand = 0;

// The stored instances and the visible list must both use this key, as Record looks one up by the
// other.
std::uint16_t CellKey(IntPoint cell) {
    return tile_key::Make(cell.x, cell.y);
}

// The position sits in the fourth column, the same three elements that Record tests against the
// frustum.
Vector3 Translation(const Matrix4x4& matrix) {
    return {matrix(0, 3), matrix(1, 3), matrix(2, 3)};
}

} // namespace

// Without instancing the object stays an empty shell: no frustum and no matrix array are made, so
// the methods that would use them must check the disabled flag first.
InstancedDetailRenderer::InstancedDetailRenderer(bool instancing) {
    if (!instancing) {
        disabled = true;
        Log::Error("This device cannot draw instanced meshes; the ground detail stays hidden");
        return;
    }
    visibleCells.reserve(9);
    // One array serves all draws. Record refills it from the front for each, so no memory is
    // allocated per frame for the matrices.
    matrices.resize(kDrawCapacity);
    frustum = std::make_unique<CameraFrustum>();
}

// The camera shares ownership of the buffers, so they have to be taken off it or they could go on
// drawing after the renderer is gone.
InstancedDetailRenderer::~InstancedDetailRenderer() {
    Detach();
}

void InstancedDetailRenderer::Init() {
    if (disabled) {
        return;
    }
    if (!settings) {
        settings = Resources::Load<InstancedDetailSettings>(kSettingsPath);
    }
    if (!settings) {
        Log::Warning("{}: the ground detail types are missing; none is drawn", kSettingsPath);
        // Empty settings let the rest of Init run as usual and leave no batches.
        settings = std::make_shared<InstancedDetailSettings>();
    }
    cullRadius = settings->cullRadius;
    settings->onChanged = [this] { RefreshFromSettings(); };
    const Ref<AssetStreamer> streamer = AssetStreamer::Instance();
    // The instances live in the batches and go with them. Cells must therefore be added after
    // Init; before it, AddCellInstances finds no batch and leaves them out.
    batches.clear();
    ++revision;
    for (const InstancedDetailType& type : settings->types) {
        // Without a streamer the default material stands in, and the draws go before the opaque
        // pass.
        std::shared_ptr<Material> material = streamer ? streamer->GetMaterial(type.kind) : Material::Default();
        if (!material) {
            Log::Info("The render kind {} has no material, so the ground detail {} is not drawn", type.kind,
                      type.mesh ? type.mesh->Name() : std::string("without a mesh"));
            continue;
        }
        const std::int32_t event = streamer ? streamer->GetCameraEvent(type.kind)
                                            : static_cast<std::int32_t>(CameraEvent::BeforeForwardOpaque);
        auto batch = std::make_unique<InstancedBatch>();
        batch->typeId = type.typeId;
        batch->mesh = type.mesh;
        batch->material = std::move(material);
        batch->level = type.level;
        batch->commandBuffer = BufferOf(event);
        // A later type of the same id takes the place of the earlier one.
        std::erase_if(batches, [&](const auto& other) { return other->typeId == type.typeId; });
        batches.push_back(std::move(batch));
    }
}

// Batches of the same camera event share a buffer. The list outlives a repeated Init, so a buffer
// that is already on the camera is used again and not doubled.
std::shared_ptr<CommandBuffer> InstancedDetailRenderer::BufferOf(std::int32_t cameraEvent) {
    for (const auto& [event, buffer] : buffersByEvent) {
        if (event == cameraEvent) {
            return buffer;
        }
    }
    auto buffer = std::make_shared<CommandBuffer>();
    buffersByEvent.emplace_back(cameraEvent, buffer);
    return buffer;
}

// The batches are held by pointer, so the result stays valid while the list grows, but not past
// the next Init or the replacement of its type.
InstancedBatch* InstancedDetailRenderer::FindBatch(std::int32_t typeId) const {
    for (const auto& batch : batches) {
        if (batch->typeId == typeId) {
            return batch.get();
        }
    }
    return nullptr;
}

// Updates the batches in place, so that the cells' instances survive. Only the radius, mesh and
// level are taken over; a new type or a changed render kind waits for the next Init.
void InstancedDetailRenderer::RefreshFromSettings() {
    if (!settings) {
        return;
    }
    cullRadius = settings->cullRadius;
    ++revision;
    for (const InstancedDetailType& type : settings->types) {
        if (InstancedBatch* batch = FindBatch(type.typeId)) {
            batch->mesh = type.mesh;
            batch->level = type.level;
        }
    }
}

// Puts up the buffers that exist at this moment, so Init has to come first. Without a main camera
// the flag stays false and a later call tries again.
void InstancedDetailRenderer::Attach() {
    if (disabled || attached) {
        return;
    }
    if (const Ref<Camera> camera = Camera::Main()) {
        for (const auto& [event, buffer] : buffersByEvent) {
            camera->AddCommandBuffer(static_cast<CameraEvent>(event), buffer);
        }
        attached = true;
    }
}

void InstancedDetailRenderer::Detach() {
    if (disabled) {
        return;
    }
    visibleCells.clear();
    // The buffers are emptied below, so the recorded view no longer describes them. Without a new
    // revision, a later attach with the same camera and cells would match it, and Render would
    // leave the buffers empty.
    ++revision;
    if (!attached) {
        return;
    }
    const Ref<Camera> camera = Camera::Main();
    for (const auto& [event, buffer] : buffersByEvent) {
        if (camera) {
            camera->RemoveCommandBuffer(static_cast<CameraEvent>(event), buffer);
        }
        // Emptied even when the camera is gone, so that no old draws come back with the next
        // attach.
        buffer->Clear();
    }
    // So that a later attach puts the buffers on the camera again.
    attached = false;
}

void InstancedDetailRenderer::AddCellInstances(const InstancedCellRecord& record) {
    if (disabled) {
        return;
    }
    const std::uint16_t key = CellKey({record.x, record.y});
    for (const InstancedCellPair& pair : record.instances) {
        if (InstancedBatch* batch = FindBatch(pair.typeId)) {
            InstancedCell cell{.matrices = pair.matrices};
            if (pair.matrices && !pair.matrices->empty()) {
                // The box starts at a real position. Started at the origin, tufts at x 5 to 8
                // would get a box from 0 to 8, and the cell would be judged in view too often.
                cell.low = cell.high = Translation(pair.matrices->front());
                for (const Matrix4x4& matrix : *pair.matrices) {
                    cell.low = Vector3::Min(cell.low, Translation(matrix));
                    cell.high = Vector3::Max(cell.high, Translation(matrix));
                }
            }
            batch->instancesByCell[key] = std::move(cell);
            // New instances can arrive for a cell that is already visible. The visible list is
            // then unchanged, and only the revision tells Render to record again.
            ++revision;
        } else {
            Log::Warning("The ground detail type {} is not defined; its instances are left out", pair.typeId);
        }
    }
}

void InstancedDetailRenderer::OnCellBandChanged(IntPoint cell, const CullingGroupEvent& event) {
    if (disabled) {
        return;
    }
    const std::uint16_t key = CellKey(cell);
    // A cell counts only while it is both visible and in the near band; any other event takes it
    // off the list.
    if (event.isVisible && event.currentDistance == kNearBand) {
        // A cell can be reported again while it is listed. A second key would draw its instances
        // twice.
        if (std::find(visibleCells.begin(), visibleCells.end(), key) == visibleCells.end()) {
            visibleCells.push_back(key);
        }
    } else {
        std::erase(visibleCells, key);
    }
}

void InstancedDetailRenderer::Render() {
    if (disabled) {
        return;
    }
    const int quality = GameSettings::GetQualityPreset();
    const Ref<Camera> camera = Camera::Main();
    if (!camera) {
        // The buffers are emptied here, so the recorded view must go too, or a camera that returns
        // to the same pose would find them still empty.
        recorded.reset();
        for (const auto& [event, buffer] : buffersByEvent) {
            buffer->Clear();
        }
        stats = {};
        return;
    }
    frustum->Update(*camera);
    // A camera that stands still over the same cells sees what it saw: the buffers already hold it. The planes are
    // compared bit for bit, so that only a view whose every test would answer the same is kept.
    std::array<std::uint32_t, 24> planes{};
    // The copy below needs both sides to be the same size: 24 values of 4 bytes, 96 bytes in all.
    static_assert(sizeof(planes) == sizeof(frustum->Planes()));
    std::memcpy(planes.data(), frustum->Planes().data(), sizeof(planes));
    if (recorded && recorded->planes == planes && recorded->quality == quality &&
        std::bit_cast<std::uint32_t>(recorded->cullRadius) == std::bit_cast<std::uint32_t>(cullRadius) &&
        recorded->revision == revision && recorded->cells == visibleCells) {
        // The statistics also stay as the last recording left them.
        return;
    }
    // The old view is reused so that its cell list can keep its memory.
    View& view = recorded ? *recorded : recorded.emplace(View());
    view.planes = planes;
    view.quality = quality;
    view.cullRadius = cullRadius;
    view.revision = revision;
    view.cells.assign(visibleCells.begin(), visibleCells.end());
    Record(quality);
}

void InstancedDetailRenderer::Record(int quality) {
    // All buffers are cleared before the first batch: clearing them batch by batch would wipe the
    // draws of another batch that shares the buffer.
    for (const auto& [event, buffer] : buffersByEvent) {
        buffer->Clear();
    }
    stats = {};
    for (const auto& batch : batches) {
        // A type is drawn up to the quality value that equals its level: level 1 is drawn at 0 and
        // 1, but not at 2.
        if (batch->level < quality || !batch->mesh) {
            continue;
        }
        ++stats.batches;
        int count = 0;
        auto flush = [&] {
            if (count > 0) {
                batch->commandBuffer->DrawMeshInstanced(batch->mesh, std::span(matrices).first(count), batch->material);
                ++stats.draws;
                count = 0;
            }
        };
        // The count runs on from cell to cell, so small cells share a draw. Two cells with 600
        // visible instances each give one draw of 1023 and one of 177.
        for (const std::uint16_t key : visibleCells) {
            const auto found = batch->instancesByCell.find(key);
            if (found == batch->instancesByCell.end() || !found->second.matrices) {
                continue;
            }
            const InstancedCell& cell = found->second;
            std::uint32_t crossing = 0;
            // The box spans only the instances' positions, so the radius goes in as well: an
            // instance centred just outside the view may still reach into it.
            const FrustumClass seen = frustum->ClassifySpheresWithin(cell.low, cell.high, cullRadius, &crossing);
            if (seen == FrustumClass::Outside) {
                stats.culled += static_cast<int>(cell.matrices->size());
                continue;
            }
            for (const Matrix4x4& matrix : *cell.matrices) {
                // Only a cell on the edge of the view is tested instance by instance; one wholly
                // inside is copied without tests.
                if (seen == FrustumClass::Crossing &&
                    !frustum->IsSphereVisibleXyz(matrix(0, 3), matrix(1, 3), matrix(2, 3), cullRadius, crossing)) {
                    ++stats.culled;
                    continue;
                }
                // A full draw goes out and the next begins: no instance is dropped.
                if (count == kDrawCapacity) {
                    flush();
                }
                matrices[static_cast<std::size_t>(count++)] = matrix;
                ++stats.drawn;
            }
        }
        // Sends what is left before the next batch, which has its own mesh and material and fills
        // the same array from the front.
        flush();
    }
}

} // namespace sitework
