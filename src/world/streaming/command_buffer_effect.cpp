// One static scenery mesh of the streamed world, drawn without a scene object through a command buffer of its own on
// the game camera.
#include "world/streaming/command_buffer_effect.h"

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/math/bounds.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/command_buffer.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "world/streaming/asset_streamer.h"
#include "world/streaming/grid_streaming_manager.h"
#include "world/streaming/ground_covers.h"
#include "world/streaming/streamed_asset.h"
#include "world/streaming/world_cell.h"

#include <algorithm>
#include <array>

namespace sitework {
namespace {

/// Kinds whose objects are detailed versions of a cell's far mesh.
constexpr std::array kCellMeshKinds{1, 14, 43, 51};
/// Kinds kept out of the reflections.
constexpr std::array kUnreflectedKinds{9, 11, 18, 25, 48, 57};
// UpdateView attaches this kind without asking whether its material has a texture.
constexpr int kUntexturedKind = 0;
constexpr int kAlphaEvent = 16;
constexpr int kAfterOpaqueEvent = 11;
/// Kinds with a priority up to this have their meshes asked for before they come into range.
constexpr int kEagerPriority = 9;

const PropertyId kTileTransform("areaTileTransform");

template <std::size_t N>
bool Contains(const std::array<int, N>& set, int value) {
    return std::find(set.begin(), set.end(), value) != set.end();
}

/// Whether a box in world space lies at least partly inside the view volume of a camera's `ViewClip`.
bool IsInView(const Matrix4x4& clip, const Bounds& bounds) {
    // A point is in view while its clip x, y and z each lie between -w and w. Adding a row to the
    // w row or taking it away gives one plane each, positive on the inner side: clip x = -2 with w
    // = 1 gives w + x = -1, outside the first plane.
    const Vector4 w = clip.Row(3);
    const std::array planes{w + clip.Row(0), w - clip.Row(0), w + clip.Row(1),
                            w - clip.Row(1), w + clip.Row(2), w - clip.Row(2)};
    for (const Vector4& plane : planes) {
        // The reach is how far the box extends along the normal from its centre. The normal needs
        // no unit length, because only the sign of the sum counts. With normal (1, 0, 0), plane.w
        // 5 and centre x -6, an extent of 2 gives 1 and passes, while an extent of 0.5 gives -0.5
        // and fails.
        const Vector3 normal = plane.XYZ();
        const float reach = std::abs(normal.x) * bounds.extents.x + std::abs(normal.y) * bounds.extents.y +
                            std::abs(normal.z) * bounds.extents.z;
        if (Vector3::Dot(normal, bounds.center) + plane.w + reach < 0) {
            return false;
        }
    }
    // A box beyond a corner of the view can pass all six planes without being in view; the test
    // errs towards drawing.
    return true;
}

CameraEvent EventOf(int value) {
    return static_cast<CameraEvent>(value);
}

} // namespace

CommandBufferEffect::~CommandBufferEffect() {
    Detach();
}

// Needs kind and assetId set first. Without a streamer the defaults stay, and as assetKnown is
// then false, UpdateView does nothing. Call it while detached, since Detach removes the buffer
// from the event that cameraEvent holds at that time.
void CommandBufferEffect::DeriveKindSettings() {
    const Ref<AssetStreamer> streamer = AssetStreamer::Instance();
    if (!streamer) {
        return;
    }
    usesAreaTexture = streamer->UsesAreaTexture(kind);
    cameraEvent = streamer->GetCameraEvent(kind);
    assetKnown = streamer->HasAsset(assetId);
    textureProperty = streamer->GetTextureProperty(kind);
    priority = streamer->GetKindPriority(kind);
}

bool CommandBufferEffect::IsCellMeshKind() const {
    return Contains(kCellMeshKinds, kind);
}

// Reports changes only, so that repeated calls from Attach and Detach count the effect once. The
// flag changes only when the streamer is there to count, which keeps the two in step. The cell key
// must stay the same between the two reports.
void CommandBufferEffect::SetDetailDrawn(bool drawn) {
    if (drawn == detailDrawn || !IsCellMeshKind()) {
        return;
    }
    if (const Ref<AssetStreamer> streamer = AssetStreamer::Instance()) {
        detailDrawn = drawn;
        streamer->CountStandInDrawn(cellKey, drawn);
    }
}

// Looks the id up on first use and keeps it; an empty property name stands for "mainTexture".
int CommandBufferEffect::GetTexturePropertyId() {
    if (texturePropertyId == kUnknownProperty) {
        texturePropertyId = PropertyId(textureProperty.empty() ? "mainTexture" : textureProperty).Value();
    }
    return texturePropertyId;
}

bool CommandBufferEffect::HasKindTexture() {
    if (!material) {
        return false;
    }
    GetTexturePropertyId();
    return material->GetTexture(PropertyId(textureProperty.empty() ? "mainTexture" : textureProperty)) != nullptr;
}

Matrix4x4 CommandBufferEffect::ViewClip(const Camera& camera) {
    return camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
}

// Loading comes first, then the reasons to drop the buffer, then attaching. Several early returns
// leave an attached buffer as it is; only the range, direction and variant tests detach it.
void CommandBufferEffect::UpdateView(const Vector3& cameraPosition, const Vector3& cameraForward,
                                     const Matrix4x4* viewClip) {
    if (!assetKnown) {
        return;
    }
    const Ref<AssetStreamer> streamer = AssetStreamer::Instance();
    if (!streamer) {
        return;
    }
    if (cellIndex == kUnknownCell) {
        cellIndex = streamer->GetCellIndex(cellKey);
    }
    const Ref<GridStreamingManager> grid = GridStreamingManager::Instance();
    ring = grid ? grid->CellDistance(cellKey) : GridStreamingManager::kFarRing;
    levelLimit = streamer->GetKindLevel(kind);

    // The entry is read again after LoadAssetNow and RequestAsset, so those calls must not move it
    // in memory.
    StreamedAsset* entry = streamer->FindAsset(assetId);
    if (!entry) {
        return;
    }
    if (kind == GroundCovers::kRenderKind && !entry->loaded) {
        // A cover is a few triangles: read at once, it keeps the streaming queue and its frames as they were.
        streamer->LoadAssetNow(assetId);
    }
    // Stands before the range test so that these kinds are requested even from cells beyond their
    // reach.
    if (priority <= kEagerPriority && !entry->loaded && !entry->requested) {
        streamer->RequestAsset(assetId, cellKey, kind);
    }
    if (ring > levelLimit) {
        Detach();
        return;
    }
    // Behind the camera, only the outermost rings of the kind's reach are dropped, so that turning
    // round finds the nearer ones still attached. With a limit of 5, rings 4 and 5 go and ring 3
    // stays. With a limit of 1 the right side is -1, and the test for ring 0 is what keeps the
    // camera's own cell.
    if (!IsAhead(cameraPosition, cameraForward) && ring != 0 &&
        static_cast<int>(ring) > static_cast<int>(levelLimit) - 2) {
        Detach();
        return;
    }
    if (!material) {
        material = streamer->GetMaterial(kind);
    }
    if (!entry->loaded) {
        if (entry->requested) {
            return;
        }
        streamer->RequestAsset(assetId, cellKey, kind);
        // A request that is met at once goes on to attach in the same pass; otherwise a later pass
        // picks the mesh up.
        if (!entry->loaded) {
            return;
        }
    }
    if (!material) {
        return;
    }
    inReflection = !Contains(kUnreflectedKinds, kind);
    // The tile transform is set when the draw is recorded, so changing between the near and far
    // variant needs a new recording. An effect attached at ring 2 has farVariant set; when the
    // ring falls to 1 it is detached here and attached again below with its cell's own offset.
    if (usesAreaTexture && ((farVariant && ring <= 1) || (!farVariant && ring >= kFarRing))) {
        Detach();
    }
    // Runs on an attached effect too, because Attach also brings its visibility up to date.
    if (kind == kUntexturedKind || HasKindTexture()) {
        Attach(viewClip);
    }
}

bool CommandBufferEffect::IsAhead(const Vector3& cameraPosition, const Vector3& cameraForward) const {
    if (viewBounds) {
        // The corner of the box furthest along the view lies ahead when any of the box does.
        const Vector3 far =
            viewBounds->center + Vector3(cameraForward.x >= 0 ? viewBounds->extents.x : -viewBounds->extents.x,
                                         cameraForward.y >= 0 ? viewBounds->extents.y : -viewBounds->extents.y,
                                         cameraForward.z >= 0 ? viewBounds->extents.z : -viewBounds->extents.z);
        // With the camera at the origin looking along +z, a box with centre z -3 and extent 5 has
        // its far corner at z 2 and counts as ahead, though its centre lies behind.
        return Vector3::Dot(far - cameraPosition, cameraForward) > 0;
    }
    Vector3 d = centre - cameraPosition;
    const float length = d.Magnitude();
    // A camera standing on the centre gives a zero direction instead of a division by almost
    // nothing, and the effect then counts as not ahead.
    d = length > 1e-5f ? d / length : Vector3(0, 0, 0);
    return Vector3::Dot(d, cameraForward) > 0;
}

// Records and attaches the buffer the first time, and on later calls only shows or hides it. The
// material must be set before the call, as UpdateView and Refresh both check.
void CommandBufferEffect::Attach(const Matrix4x4* viewClip) {
    const Ref<AssetStreamer> streamer = AssetStreamer::Instance();
    const Ref<Camera> camera = Camera::Main();
    if (!streamer || !camera) {
        return;
    }
    if (!commandBuffer) {
        commandBuffer = std::make_shared<CommandBuffer>();
    }
    StreamedAsset* entry = streamer->FindAsset(assetId);
    // A plot's cover stands aside while a ground tile draws the ground under it.
    bool visible = streamer->IsCellVisible(cellIndex) &&
                   !(kind == GroundCovers::kRenderKind && GroundCovers::IsSteppedAside(assetId));
    // Only cell content, which has no owner, is tested against the view; owned effects depend on
    // the cell's visibility alone. Without a mesh the test is skipped and the check before
    // DrawMesh ends the call.
    if (visible && owner.empty() && entry && entry->mesh) {
        visible = IsInView(viewClip ? *viewClip : ViewClip(*camera), entry->mesh->GetBounds());
    }
    // A detailed stand-in for its cell's far mesh keeps that mesh away only while it is drawn itself: a stand-in
    // whose mesh has not come yet, or that its cell's culling hides, leaves the far mesh to show the cell unless
    // another of the cell's stand-ins is drawn.
    if (attached) {
        // Hiding takes the buffer off the camera but keeps its recorded draw, so showing it again
        // needs no new recording.
        if (visible && hidden) {
            hidden = false;
            camera->AddCommandBuffer(EventOf(cameraEvent), commandBuffer);
        } else if (!visible && !hidden) {
            hidden = true;
            camera->RemoveCommandBuffer(EventOf(cameraEvent), commandBuffer);
        }
        SetDetailDrawn(!hidden);
        return;
    }
    if (!visible) {
        return;
    }
    MaterialPropertyBlock block;
    if (usesAreaTexture) {
        if (ring < kFarRing) {
            farVariant = false;
            block.SetVector(kTileTransform, Vector4(kWorldCellSize * static_cast<float>(cellX),
                                                    kWorldCellSize * static_cast<float>(cellY), 1, 0));
        } else {
            farVariant = true;
            // The same values as kOverviewTileTransform in command_buffer_effect_set.cpp, 0.03125
            // being 1/32; the two have to change together.
            block.SetVector(kTileTransform, Vector4(0, 0, 0.03125f, 0.5f));
        }
    }
    if (!entry || !entry->mesh) {
        return;
    }
    commandBuffer->DrawMesh(entry->mesh, matrix, material, 0, &block);
    camera->AddCommandBuffer(EventOf(cameraEvent), commandBuffer);
    attached = true;
    SetDetailDrawn(true);
}

void CommandBufferEffect::Detach() {
    SetDetailDrawn(false);
    if (!attached) {
        return;
    }
    if (const Ref<Camera> camera = Camera::Main()) {
        camera->RemoveCommandBuffer(EventOf(cameraEvent), commandBuffer);
    }
    attached = false;
    hidden = false;
    if (commandBuffer) {
        commandBuffer->Clear();
        commandBuffer->Release();
        commandBuffer.reset();
    }
    farVariant = false;
}

// Detaches first, so that the buffer drawing the mesh is gone before the asset is given back.
void CommandBufferEffect::Release(bool releaseAsset) {
    Detach();
    if (releaseAsset) {
        if (const Ref<AssetStreamer> streamer = AssetStreamer::Instance()) {
            streamer->ReleaseAsset(assetId);
        }
    }
}

// Drops the recorded draw and records it anew with the current material and mesh. If either is
// missing, or a named texture is not there, the effect stays detached until a later UpdateView
// attaches it. The ring is not tested here but on the next UpdateView.
void CommandBufferEffect::Refresh() {
    Detach();
    if (!material) {
        return;
    }
    if (!textureProperty.empty() && !HasKindTexture()) {
        return;
    }
    const Ref<AssetStreamer> streamer = AssetStreamer::Instance();
    const StreamedAsset* entry = streamer ? streamer->FindAsset(assetId) : nullptr;
    if (!entry || !entry->mesh) {
        return;
    }
    Attach();
}

// Read takes the fields in this order. The matrix and view bounds are not written, so an effect
// that was read has the identity matrix until SetMatrix is called.
void CommandBufferEffect::Write(BinaryWriter& writer) const {
    writer.WriteInt32(cellX);
    writer.WriteInt32(cellY);
    writer.WriteString(owner);
    writer.WriteVector3(centre);
    writer.WriteInt32(assetId);
    writer.WriteInt32(kind);
}

std::shared_ptr<CommandBufferEffect> CommandBufferEffect::Read(BinaryReader& reader) {
    std::shared_ptr<CommandBufferEffect> effect = Create();
    effect->cellX = reader.ReadInt32();
    effect->cellY = reader.ReadInt32();
    effect->owner = reader.ReadString();
    effect->centre = reader.ReadVector3();
    effect->assetId = reader.ReadInt32();
    effect->kind = reader.ReadInt32();
    // The key and the kind's settings are worked out from the fields just read, so both calls have
    // to follow them.
    effect->SetCellKey();
    effect->DeriveKindSettings();
    if (effect->cameraEvent == kAlphaEvent) {
        effect->cameraEvent = kAfterOpaqueEvent;
    }
    return effect;
}

} // namespace sitework
