// The bake queue and its one bake a frame: the site's cell drawn from above with the sun's shadows into its slice
// of the area textures, and the shadow settings put back as they were found.
#include "world/area_textures/area_baker.h"

#include "engine_api/math/matrix4x4.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/graphics.h"
#include "engine_api/rendering/light.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/material_property_block.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "engine_api/rendering/pixel_texture.h"
#include "engine_api/rendering/primitives.h"
#include "engine_api/rendering/render_settings.h"
#include "engine_api/rendering/render_texture.h"
#include "engine_api/rendering/shader.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "foundation/physics/physics_layer.h"
#include "world/area_textures/area_textures.h"
#include "world/shading/shader_ids.h"
#include "world/streaming/area_texture_array.h"
#include "world/streaming/asset_streamer.h"
#include "world/streaming/command_buffer_effect.h"
#include "world/streaming/command_buffer_effect_set.h"
#include "world/streaming/streamed_asset.h"
#include "world/streaming/world_detail_streamer.h"

#include <algorithm>
#include <cmath>

namespace sitework {

namespace {
/// The lamps of owners and of the cells whose pools of light the bake draws.
constexpr std::int32_t kOwnerLampKind = 9;
constexpr std::int32_t kCellLampKind = 6;
/// The ground of the site's objects, the layer that poured material lands on: drawn as ground, not as what stands on
/// it.
constexpr int kGroundLayer = PhysicsLayer::PourTarget;
/// The plane primitive is 10 m across: fifteen of it cover a cell.
constexpr float kPlaneScale = AreaBaker::kCellSize / 10;
// Added to bakeBaseHeight this puts the camera at 32 + 50 = 82 m, so the ground quad at 30 m lies
// 52 m below it and well inside the clip range set in Create.
constexpr float kRigHeight = 50;
/// The ground quad lies under everything the cell holds.
constexpr float kGroundQuadHeight = 30;
/// The shadows must reach from the rig to every corner of the cell.
constexpr float kBakeShadowDistance = 160;
// Bake puts this and the shadow distance into the shared quality settings for one render, then
// restores what it found.
constexpr int kBakeShadowResolution = 4096;
constexpr float kBakeShadowBias = 0.3f;
// Metres a side of one ground tile; DrawPlots turns the tile indices of a work area into positions
// with it.
constexpr float kTileSize = 25;

// Both sources are shared by every baker and may be empty, in which case the getters answer with
// no work area and no scenery.
EngineStatic<std::function<std::optional<BakeWorkArea>()>> workAreaSource;
EngineStatic<std::function<AreaBaker::SceneryList(IntPoint)>> cellScenerySource;

// Maps a coordinate in from..to onto 0..size. The clamp lets the far edge give `size` itself, so
// the result serves as an exclusive end. A range wholly outside the cell gets the same number at
// both ends, which PixelRect reads as empty.
int PixelOf(float value, float from, float to, int size) {
    const float t = std::clamp((value - from) / (to - from), 0.0f, 1.0f);
    return static_cast<int>(std::floor(static_cast<float>(size) * t));
}
} // namespace

void AreaBaker::DescribeFields(FieldTable<AreaBaker>& fields) {
    fields.Add("areaBakingEnabled", &AreaBaker::areaBakingEnabled);
    fields.Add("useCopyTexture", &AreaBaker::useCopyTexture);
    fields.Add("bakeSkippedKinds", &AreaBaker::bakeSkippedKinds);
    fields.Add("bakeGroundKinds", &AreaBaker::bakeGroundKinds);
    fields.Add("bakeLightEuler", &AreaBaker::bakeLightEuler);
    fields.Add("bakeBaseHeight", &AreaBaker::bakeBaseHeight);
    fields.Add("bakeGroundMaterial", &AreaBaker::bakeGroundMaterial);
    fields.Add("bakeShadowCasterMaterial", &AreaBaker::bakeShadowCasterMaterial);
    fields.Add("propLightMaterial", &AreaBaker::propLightMaterial);
    fields.Add("propLightMeshA", &AreaBaker::propLightMeshA);
    fields.Add("propLightMeshB", &AreaBaker::propLightMeshB);
}

// The source is asked afresh on each call, and one bake calls this more than once: for the plots
// it draws and for the rectangle it writes.
std::optional<BakeWorkArea> AreaBaker::CurrentWorkArea() {
    const auto& source = *workAreaSource;
    return source ? source() : std::nullopt;
}

void AreaBaker::SetWorkAreaSource(std::function<std::optional<BakeWorkArea>()> source) {
    *workAreaSource = std::move(source);
}

void AreaBaker::SetCellScenerySource(std::function<SceneryList(IntPoint cell)> source) {
    *cellScenerySource = std::move(source);
}

AreaBaker::SceneryList AreaBaker::CellScenery(IntPoint cell) {
    const auto& source = *cellScenerySource;
    return source ? source(cell) : SceneryList{};
}

// May be called again: the sun is replaced each time, while materials already set and an existing
// rig are kept. If the ground shader is not found, its material stays null and RenderTopDown draws
// nothing.
void AreaBaker::Create(Transform& parent, Ref<Light> sun) {
    sunLight = std::move(sun);
    if (!bakeGroundMaterial) {
        if (const auto shader = Shader::Find("area_bake")) {
            bakeGroundMaterial = std::make_shared<Material>(shader);
        }
    }
    if (!bakeShadowCasterMaterial) {
        if (const auto shader = Shader::Find("shadow_caster")) {
            bakeShadowCasterMaterial = std::make_shared<Material>(shader);
        }
    }
    if (bakePlane) {
        return;
    }
    GameObject& plane = GameObject::Create("Area Bake Plane", &parent);
    plane.AddComponent<MeshFilter>().SetSharedMesh(PrimitiveMesh(PrimitiveType::Plane));
    // The renderer stays off: the ground that the bake sees is drawn with Graphics::DrawMesh, and
    // this object only marks where the rig stands.
    plane.AddComponent<MeshRenderer>().SetEnabled(false);
    plane.SetActive(false);
    bakePlane = &plane.GetTransform();
    // The camera rides above the plane and looks straight down; it draws only the bake's own layer, when asked.
    GameObject& holder = GameObject::Create("Area Bake Camera", &parent);
    Camera& camera = holder.AddComponent<Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(kCellSize / 2);
    camera.SetNearClipPlane(1);
    // A depth of 150 m: from its height of 82 m the camera sees down to -68 m, so ground below the
    // plain of the town is still drawn.
    camera.SetFarClipPlane(kRigHeight + 100);
    camera.SetCullingMask(1 << kBakeLayer);
    camera.SetClearFlags(CameraClearFlags::SolidColor);
    // Alpha 127 is the neutral value that the area textures also store for a cell without a
    // picture, so pixels that no mesh covers come out neither shaded nor lit.
    camera.SetBackgroundColor({0, 0, 0, 127.0f / 255});
    // Disabled, the camera takes no part in the normal frame; it draws only when RenderInto calls
    // Render.
    camera.SetEnabled(false);
    // Pitched by 90 degrees, the camera has world z as its up direction. Picture x then follows
    // world x and picture y follows world z, the layout that PixelsOf relies on.
    holder.GetTransform().SetRotation(Quaternion::Euler(90, 0, 0));
    bakeCamera = &camera;
}

void AreaBaker::Queue(IntPoint cell) {
    if (!areaBakingEnabled || std::ranges::find(areaBakeQueue, cell) != areaBakeQueue.end()) {
        return;
    }
    areaBakeQueue.push_back(cell);
}

// Takes the queue in turn rather than from the front, so that a cell without a slice can't hold up
// those behind it. The cursor moves before it is used: from cursor 0, a queue of A, B, C bakes B,
// then wraps round to A, then C.
void AreaBaker::Step(const std::function<std::vector<BakeLamp>()>& lamps) {
    // The count covers the loads of all cells, so a single outstanding file holds back the whole
    // queue, and the cursor stays where it is.
    if (areaBakeQueue.empty() || AreaTextures::PendingLoadCount() > 0) {
        return;
    }
    ++areaBakeCursor;
    if (areaBakeCursor >= static_cast<int>(areaBakeQueue.size())) {
        areaBakeCursor = 0;
    }
    const IntPoint cell = areaBakeQueue[static_cast<std::size_t>(areaBakeCursor)];
    const int slice = AreaTextures::SliceOf(cell);
    // A cell out of the window waits in the queue until it is back.
    if (slice == AreaTextureArray::kNoSlot) {
        return;
    }
    // The lamps are gathered only here, once a slice is certain, so frames that bake nothing don't
    // pay for it.
    Bake(cell, slice, lamps ? lamps() : std::vector<BakeLamp>{});
    // The cell leaves the queue even when its bake found no pixels to write; it has to be queued
    // again for another try.
    areaBakeQueue.erase(areaBakeQueue.begin() + areaBakeCursor);
}

// Works on x and z alone; heights are ignored. For cell (2, -1) the cell starts at x 300 and z
// -150, so with a size of 512 a rectangle from x 337.5 to 375 covers pixels 128 up to, but not
// including, 256.
AreaBaker::PixelRect AreaBaker::PixelsOf(IntPoint cell, Vector3 rectMin, Vector3 rectMax, int size) {
    const float x0 = kCellSize * static_cast<float>(cell.x);
    const float z0 = kCellSize * static_cast<float>(cell.y);
    return {.x0 = PixelOf(rectMin.x, x0, x0 + kCellSize, size),
            .x1 = PixelOf(rectMax.x, x0, x0 + kCellSize, size),
            .y0 = PixelOf(rectMin.z, z0, z0 + kCellSize, size),
            .y1 = PixelOf(rectMax.z, z0, z0 + kCellSize, size)};
}

// The whole cell is always rendered; the work area only decides which rectangle of the picture is
// copied into the slice. The slice is used as given, so the caller must have checked that it isn't
// kNoSlot, as Step does.
void AreaBaker::Bake(IntPoint cell, int slice, const std::vector<BakeLamp>& lamps) {
    QualitySettings& quality = QualitySettings::Current();
    // A copy, not a reference: the lines below change the shared settings in place, and this is
    // what they are restored from at the end.
    const QualitySettings found = quality;
    quality.antiAliasing = 0;
    quality.shadows = ShadowQuality::Soft;
    quality.shadowResolution = kBakeShadowResolution;
    quality.shadowDistance = kBakeShadowDistance;

    // The picture has the size of the array's slices, so one pixel rectangle is valid in both and
    // the copy needs no offset or scaling.
    const int size = AreaTextures::Size();
    Texture2D target(size, size, TextureFormat::RGBA32, false);
    RenderTopDown(cell.x, cell.y, target, lamps);

    const Vector3 cellMin{kCellSize * static_cast<float>(cell.x), 0, kCellSize * static_cast<float>(cell.y)};
    const Vector3 cellMax = cellMin + Vector3{kCellSize, 0, kCellSize};
    Vector3 rectMin = cellMin;
    Vector3 rectMax = cellMax;
    // Within the job's own cell only its site and a margin are replaced; the rest keeps its stored shadows.
    if (const std::optional<BakeWorkArea> area = CurrentWorkArea(); area && area->cell == cell) {
        // The site may lie turned on the ground, so the rectangle is the upright box round its
        // four corners. A site from x 310 to 360 in the cell that starts at 300 grows by the
        // margin to 285..385, and PixelsOf then cuts it to pixels 0 to 290 of 512.
        rectMin = {area->corners[0].x, 0, area->corners[0].z};
        rectMax = rectMin;
        for (const Vector3& corner : area->corners) {
            rectMin = {std::min(rectMin.x, corner.x), 0, std::min(rectMin.z, corner.z)};
            rectMax = {std::max(rectMax.x, corner.x), 0, std::max(rectMax.z, corner.z)};
        }
        rectMin -= Vector3{kMargin, 0, kMargin};
        rectMax += Vector3{kMargin, 0, kMargin};
    }
    const PixelRect pixels = PixelsOf(cell, rectMin, rectMax, size);
    const std::shared_ptr<Texture2DArray> array = AreaTextures::Array();
    if (pixels.IsEmpty()) {
        Log::Warning("the area bake of cell {} {} found nothing to write: cell {} {} to {} {}, site {} {} to {} {}, "
                     "pixels x {} to {}, y {} to {}",
                     cell.x, cell.y, cellMin.x, cellMin.z, cellMax.x, cellMax.z, rectMin.x, rectMin.z, rectMax.x,
                     rectMax.z, pixels.x0, pixels.x1, pixels.y0, pixels.y1);
        // Nothing is copied here, but the steps after the branches still run, so this bake is
        // counted in bakesDone too.
        Log::Warning("the site lies outside its cell; the cell's picture stays as it was");
    } else if (useCopyTexture) {
        Graphics::CopyTexture(target,
                              {.x = pixels.x0,
                               .y = pixels.y0,
                               .width = pixels.x1 - pixels.x0,
                               .height = pixels.y1 - pixels.y0,
                               .slice = 0},
                              *array, pixels.x0, pixels.y0, slice);
    } else {
        // The same rectangle as in the branch above, carried over as a block of colours instead of
        // a texture copy.
        const int width = pixels.x1 - pixels.x0;
        const int height = pixels.y1 - pixels.y0;
        const std::vector<Color32> block = target.GetPixels32(pixels.x0, pixels.y0, width, height);
        array->SetPixels32(pixels.x0, pixels.y0, width, height, block, slice);
    }
    AreaTextures::Apply();
    ++bakesDone;
    // The player's own shadow settings come back: the bake asks for its own only for the one render, and its finer
    // map goes back with it, where it would be held until the next frame began.
    quality = found;
    Graphics::FitShadowsToQuality();
}

// Only the object's layer decides between ground and caster; the materials of its own renderers
// are not used. Without the caster material nothing below the root is drawn, its ground included.
void AreaBaker::DrawScenery(const GameObject& root, const DrawOptions& receiver) const {
    if (!bakeShadowCasterMaterial) {
        return;
    }
    for (const Ref<MeshFilter>& filter : root.GetComponentsInChildren<MeshFilter>()) {
        if (!filter->SharedMesh()) {
            continue;
        }
        const Matrix4x4& matrix = filter->GetTransform().LocalToWorldMatrix();
        if (filter->GetGameObject().Layer() == kGroundLayer) {
            Graphics::DrawMesh(filter->SharedMesh(), matrix, bakeGroundMaterial, receiver);
        } else {
            // ShadowsOnly keeps the mesh itself out of the picture: a roof seen from above leaves
            // no pixels, only its shadow on the ground.
            Graphics::DrawMesh(filter->SharedMesh(), matrix, bakeShadowCasterMaterial,
                               {.layer = kBakeLayer,
                                .camera = bakeCamera,
                                .shadows = ShadowCastingMode::ShadowsOnly,
                                .receiveShadows = true});
        }
    }
}

// Borrows the scene's sun for one render. The draws only collect work for the bake camera, so the
// sun must keep its bake settings until RenderInto has run.
bool AreaBaker::RenderTopDown(int x, int z, Texture2D& target, const std::vector<BakeLamp>& lamps) {
    if (!bakePlane || !bakeCamera || !sunLight || !bakeGroundMaterial) {
        return true;
    }
    Transform& sun = sunLight->GetTransform();
    const Quaternion sunRotation = sun.Rotation();
    const float sunBias = sunLight->ShadowBias();
    const bool sunShadows = sunLight->CastsShadows();
    // A fixed angle gives every bake the same shadow direction, whatever the sun is doing in play.
    // At a pitch of 50 degrees a thing 10 m tall shades about 8.4 m of level ground (10 / tan 50).
    sun.SetRotation(Quaternion::Euler(bakeLightEuler));
    sunLight->SetShadowBias(kBakeShadowBias);
    sunLight->SetCastsShadows(true);

    GameObject& plane = bakePlane->GetGameObject();
    plane.SetActive(true);
    bakePlane->SetLocalScale({kPlaneScale, 1, kPlaneScale});
    // The middle of the cell: for cell (2, -1) that is x 375, z -75, at a height of 82 m.
    const Vector3 centre{kCellSize * static_cast<float>(x) + kCellSize / 2, bakeBaseHeight + kRigHeight,
                         kCellSize * static_cast<float>(z) + kCellSize / 2};
    bakePlane->SetPosition(centre);
    // The camera follows the plane, looking down over the cell.
    bakeCamera->GetTransform().SetPosition(centre);
    // The orthographic size is half the height of the view, so 75 m shows the full 150 m cell in
    // the square target.
    bakeCamera->SetOrthographicSize(kCellSize / 2);

    MaterialPropertyBlock properties;
    properties.SetVector(ShaderIds::tileTransformId, ShaderIds::TileTransform(false, x, z));
    // The receivers are given the stored pictures while the new one is drawn into a texture of its
    // own; the array changes only afterwards, in Bake.
    properties.SetTexture(ShaderIds::areaTextureId, AreaTextures::Array());
    const DrawOptions receiver{.layer = kBakeLayer,
                               .camera = bakeCamera,
                               .properties = &properties,
                               .shadows = ShadowCastingMode::Off,
                               .receiveShadows = true};
    const DrawOptions caster{
        .layer = kBakeLayer, .camera = bakeCamera, .shadows = ShadowCastingMode::ShadowsOnly, .receiveShadows = false};
    const std::shared_ptr<Mesh>& planeMesh = PrimitiveMesh(PrimitiveType::Plane);
    Graphics::DrawMesh(
        planeMesh,
        Matrix4x4::TRS({centre.x, kGroundQuadHeight, centre.z}, Quaternion::Identity(), {kPlaneScale, 1, kPlaneScale}),
        bakeGroundMaterial, receiver);

    DrawCellEffects(x, z, receiver, caster);
    DrawPlots({x, z}, planeMesh, receiver);
    DrawLampPools(lamps, properties);
    RenderInto(target);

    // Restored only after the render; any earlier and the picture would be drawn with the sun of
    // play.
    sunLight->SetCastsShadows(sunShadows);
    sunLight->SetShadowBias(sunBias);
    plane.SetActive(false);
    sun.SetRotation(sunRotation);
    return true;
}

// Draws only what is streamed in at this moment: an effect whose asset or mesh isn't loaded is
// passed over and throws no shadow in this bake.
void AreaBaker::DrawCellEffects(int x, int z, const DrawOptions& receiver, const DrawOptions& caster) const {
    const Ref<WorldDetailStreamer> detail = WorldDetailStreamer::Instance();
    const Ref<AssetStreamer> assets = AssetStreamer::Instance();
    if (!detail || !assets) {
        return;
    }
    for (const std::shared_ptr<CommandBufferEffect>& effect : detail->GetEffectSet().FindByCell(x, z)) {
        const auto found = AssetStreamer::Assets().find(effect->assetId);
        if (found == AssetStreamer::Assets().end() || !found->second || !found->second->mesh ||
            std::ranges::find(bakeSkippedKinds, effect->kind) != bakeSkippedKinds.end()) {
            continue;
        }
        if (std::ranges::find(bakeGroundKinds, effect->kind) != bakeGroundKinds.end()) {
            Graphics::DrawMesh(found->second->mesh, effect->GetMatrix(), bakeGroundMaterial, receiver);
        } else if (const std::shared_ptr<Material> material = assets->GetMaterial(effect->kind)) {
            Graphics::DrawMesh(found->second->mesh, effect->GetMatrix(), material, caster);
        }
    }
}

void AreaBaker::DrawPlots(IntPoint cell, const std::shared_ptr<Mesh>& planeMesh, const DrawOptions& receiver) const {
    // The job under way: its plot's tiles take the shadows of what stands on it.
    const std::optional<BakeWorkArea> area = CurrentWorkArea();
    // The work area isn't compared with the cell being baked, so a job near the border can also
    // shade the neighbouring cell's picture.
    if (area) {
        for (const IntPoint tile : area->tiles) {
            // The centre of the tile: index (12, -3) gives x 312.5 and z -62.5. The 10 m plane is
            // scaled by 2.5 to fill its 25 m.
            const Vector3 at{kTileSize * static_cast<float>(tile.x) + kTileSize / 2, area->height,
                             kTileSize * static_cast<float>(tile.y) + kTileSize / 2};
            Graphics::DrawMesh(planeMesh,
                               Matrix4x4::TRS(at, Quaternion::Identity(), {kTileSize / 10, 1, kTileSize / 10}),
                               bakeGroundMaterial, receiver);
        }
        if (area->content) {
            DrawScenery(*area->content, receiver);
        }
    }
    // What the cell's other plots hold: the finished work of the site's stages and of earlier jobs.
    for (const Ref<GameObject>& root : CellScenery(cell)) {
        // The job's own content was drawn above, so it is skipped if the scenery list names it
        // too; missing and inactive roots are left out.
        if (root && root->IsActiveInHierarchy() && !(area && area->content == root)) {
            DrawScenery(*root, receiver);
        }
    }
}

void AreaBaker::DrawLampPools(const std::vector<BakeLamp>& lamps, const MaterialPropertyBlock& properties) const {
    if (!propLightMaterial) {
        return;
    }
    // The list isn't filtered by cell; lamps outside the camera's view simply don't show in the
    // picture.
    for (const BakeLamp& lamp : lamps) {
        // An owner's lamp counts only with kind 9 and gets mesh A, a cell's only with kind 6 and
        // gets mesh B; all others get null and are skipped. The conditional yields a temporary
        // pointer, which the const reference keeps alive for the loop body.
        const std::shared_ptr<Mesh>& mesh = lamp.ofOwner ? (lamp.kind == kOwnerLampKind ? propLightMeshA : nullptr)
                                                         : (lamp.kind == kCellLampKind ? propLightMeshB : nullptr);
        if (mesh && lamp.object) {
            Graphics::DrawMesh(mesh, lamp.object->GetTransform().LocalToWorldMatrix(), propLightMaterial,
                               {.layer = kBakeLayer,
                                .camera = bakeCamera,
                                .properties = &properties,
                                .shadows = ShadowCastingMode::Off,
                                .receiveShadows = false});
        }
    }
}

void AreaBaker::RenderInto(Texture2D& target) {
    const int size = target.Width();
    auto texture = std::make_shared<RenderTexture>(size, size);
    const std::shared_ptr<RenderTexture> previous = RenderTexture::Active();
    bakeCamera->SetTargetTexture(texture);
    // ReadPixels names no source: it reads the active render texture, so this one must be active
    // before the read, and the previous one is put back afterwards.
    RenderTexture::SetActive(texture);
    bakeCamera->Render();
    target.ReadPixels({0, 0, static_cast<float>(size), static_cast<float>(size)}, 0, 0);
    // Uploads the pixels just read, so that a texture copy in Bake finds them too.
    target.Apply();
    // Unhooks the camera, so that it doesn't hold on to a render texture made for this one bake.
    bakeCamera->SetTargetTexture(nullptr);
    RenderTexture::SetActive(previous);
}

} // namespace sitework
