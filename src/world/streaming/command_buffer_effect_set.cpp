// Every scenery effect that is live in the world, and the far cell meshes: each frame it hands the camera pose to every
// effect, and draws the loaded far meshes of the cells whose detailed ground is not drawn.
#include "world/streaming/command_buffer_effect_set.h"

#include "engine_api/coroutines/routine.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/graphics.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "world/streaming/asset_streamer.h"
#include "world/streaming/command_buffer_effect.h"
#include "world/streaming/streamed_asset.h"
#include "world/streaming/world_detail_streamer.h"

#include <algorithm>
#include <optional>

namespace sitework {
namespace {

const PropertyId kTileTransform("areaTileTransform");
/// The whole world's overview picture: no offset, a 32nd of the world per unit of texture, centred.
constexpr Vector4 kOverviewTileTransform{0, 0, 1.0f / 32, 0.5f};

} // namespace

CommandBufferEffectSet::CommandBufferEffectSet(Ref<Transform> cameraTransform, std::shared_ptr<Material> material)
    : cameraTransform(cameraTransform),
      effectMaterial(std::move(material)),
      propertyBlock(std::make_unique<MaterialPropertyBlock>()) {
    propertyBlock->SetVector(kTileTransform, kOverviewTileTransform);
}

CommandBufferEffectSet::~CommandBufferEffectSet() = default;

void CommandBufferEffectSet::Add(const std::shared_ptr<CommandBufferEffect>& effect) {
    if (std::find(effects.begin(), effects.end(), effect) == effects.end()) {
        effects.push_back(effect);
    }
}

void CommandBufferEffectSet::Update() {
    const Ref<WorldDetailStreamer> detail = WorldDetailStreamer::Instance();
    if (detail && detail->IsPaused()) {
        return;
    }
    SnapshotCamera();
    // Nothing moves the main camera while its effects are looked at: its view is worked out once for them all.
    const Ref<Camera> camera = Camera::Main();
    const std::optional<Matrix4x4> viewClip =
        camera ? std::optional(CommandBufferEffect::ViewClip(*camera)) : std::nullopt;
    for (const std::shared_ptr<CommandBufferEffect>& effect : effects) {
        effect->UpdateView(cameraPosition, cameraForward, viewClip ? &*viewClip : nullptr);
    }
}

void CommandBufferEffectSet::SnapshotCamera() {
    if (cameraTransform) {
        cameraPosition = cameraTransform->Position();
        cameraForward = cameraTransform->Forward();
    }
}

bool CommandBufferEffectSet::IsInFront(const Vector3& point, const Vector3& cameraPosition,
                                       const Vector3& cameraForward) {
    const Vector3 d = point - cameraPosition;
    const float length = d.Magnitude();
    return length > 1e-5f && Vector3::Dot(cameraForward, d / length) > 0;
}

void CommandBufferEffectSet::DrawMeshes() {
    drawnCellMeshes = 0;
    const Ref<AssetStreamer> streamer = AssetStreamer::Instance();
    if (!streamer || !effectMaterial) {
        return;
    }
    const std::vector<IntPoint>& wanted = AssetStreamer::CellMeshCells();
    drawnMeshes.clear();
    for (const auto& [cell, mesh] : streamer->CellMeshes()) {
        if (!mesh || !IsInFront(mesh->GetBounds().center, cameraPosition, cameraForward) ||
            std::find(wanted.begin(), wanted.end(), cell) == wanted.end()) {
            continue;
        }
        drawnMeshes.push_back(mesh);
    }
    drawnCellMeshes = static_cast<int>(drawnMeshes.size());
    // They share material and values and stand where they are drawn: one draw shows them all. While the camera turns
    // the list changes from frame to frame, and they are drawn one by one.
    DrawOptions options;
    options.properties = propertyBlock.get();
    mergedMeshes.Draw(drawnMeshes, [&](std::shared_ptr<const Mesh> mesh) {
        Graphics::DrawMesh(std::move(mesh), Matrix4x4::Identity(), effectMaterial, options);
    });
    drawnMeshes.clear();
}

void CommandBufferEffectSet::RemoveCell(int x, int z) {
    for (std::size_t i = effects.size(); i-- > 0;) {
        if (effects[i]->cellX == x && effects[i]->cellY == z) {
            const std::shared_ptr<CommandBufferEffect> effect = effects[i];
            effects.erase(effects.begin() + static_cast<std::ptrdiff_t>(i));
            effect->Release(true);
        }
    }
}

void CommandBufferEffectSet::RemoveOwner(std::string_view key) {
    for (std::size_t i = effects.size(); i-- > 0;) {
        if (!effects[i]->owner.empty() && effects[i]->owner == key) {
            const std::shared_ptr<CommandBufferEffect> effect = effects[i];
            effects.erase(effects.begin() + static_cast<std::ptrdiff_t>(i));
            effect->Release(true);
        }
    }
}

CommandBufferEffectSet::EffectList CommandBufferEffectSet::FindByCell(int x, int z) {
    EffectList found;
    const Ref<AssetStreamer> streamer = AssetStreamer::Instance();
    for (const std::shared_ptr<CommandBufferEffect>& effect : effects) {
        if (effect->cellX == x && effect->cellY == z && streamer && streamer->HasAsset(effect->assetId)) {
            streamer->LoadAssetNow(effect->assetId);
            found.push_back(effect);
        }
    }
    return found;
}

void CommandBufferEffectSet::ReleaseAll(bool releaseAssets) {
    for (std::size_t i = effects.size(); i-- > 0;) {
        effects[i]->Release(releaseAssets);
    }
}

void CommandBufferEffectSet::RefreshAll() {
    for (std::size_t i = effects.size(); i-- > 0;) {
        effects[i]->Refresh();
    }
}

namespace {

Routine RefreshAfterFrame(CommandBufferEffectSet* set) {
    co_await NextFrame();
    set->RefreshAll();
}

} // namespace

void CommandBufferEffectSet::StartRefresh() {
    // The world detail owns this set, so the routine ends with both.
    if (const Ref<WorldDetailStreamer> detail = WorldDetailStreamer::Instance()) {
        detail->StartCoroutine(RefreshAfterFrame(this));
    }
}

void CommandBufferEffectSet::SetPaused(bool run, bool releaseAssets) {
    const Ref<WorldDetailStreamer> detail = WorldDetailStreamer::Instance();
    if (run) {
        if (detail) {
            detail->SetPausedFlag(false);
        }
        return;
    }
    if (detail) {
        detail->SetPausedFlag(true);
    }
    ReleaseAll(releaseAssets);
}

} // namespace sitework
