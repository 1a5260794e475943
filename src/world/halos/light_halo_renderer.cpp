// Draws every `LightHalo` of one atlas as a single dynamic mesh: one textured quad per element, laid out in the space
// of a dedicated halo camera that looks at the origin and draws over the game's picture.
#include "world/halos/light_halo_renderer.h"

#include "camera_input/camera/game_camera_controller.h"
#include "engine_api/math/bounds.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "engine_api/rendering/shader.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "world/halos/light_halo.h"
#include "world/halos/light_halo_atlas.h"

#include <algorithm>

namespace sitework {

namespace {
/// Additive, textured and unlit: halos only add light.
constexpr std::string_view kHaloShader = "particle_additive";
// Name of the object that `EnsureChildObject` hangs below the renderer and `OnDestroy` takes away.
constexpr std::string_view kChildName = "Halo Anchor";
/// Each side of the meshes' bounds, so that the engine never culls them.
constexpr float kBoundsSize = 1000;

/// The next halo that an occlusion pass tests, shared by all renderers.
EngineStatic<std::size_t> occlusionCursor;

/// The corners of a quad before the frame update moves them, and the texture corner that each shows.
constexpr std::array<int, 6> kQuadIndices{0, 1, 2, 2, 1, 3};
} // namespace

// Belongs to no one renderer: the index may lie past the end of a given renderer's list, so it has
// to be checked against that list before use.
std::size_t LightHaloRenderer::OcclusionCursor() {
    return *occlusionCursor;
}

void LightHaloRenderer::Awake() {
    Manager::Awake();
    // The halos follow the camera's new pose within the same frame.
    GameCameraController::SetPoseFollower({this, &LightHaloRenderer::Render});
    Setup();
}

// Components already on the object are reused and a missing one is added, so that running this
// again does not pile up duplicates.
void LightHaloRenderer::Setup() {
    if (!childTransform) {
        EnsureChildObject();
    }
    material = std::make_shared<Material>(Shader::Find(kHaloShader));
    meshFilter = GetGameObject().GetComponent<MeshFilter>();
    if (!meshFilter) {
        meshFilter = &GetGameObject().AddComponent<MeshFilter>();
    }
    meshRenderer = GetGameObject().GetComponent<MeshRenderer>();
    if (!meshRenderer) {
        meshRenderer = &GetGameObject().AddComponent<MeshRenderer>();
    }
    // A camera that is already set wins; otherwise one is looked up from the root of this object's
    // hierarchy, not just below the renderer.
    if (!haloCamera) {
        haloCamera = GetTransform().Root().GetGameObject().GetComponentInChildren<Camera>(true);
    }
    // Comes after the search for the mesh renderer, since the new material is handed to it there.
    RecreateMaterial();
    CreateMeshes();
    // Holds `RunOcclusionPass` back until a rebuild has turned the halos into element slots.
    dirty = true;
}

void LightHaloRenderer::EnsureChildObject() {
    GameObject& child = GameObject::Create(std::string(kChildName), &GetTransform());
    child.GetTransform().SetLocalPosition(Vector3::Zero());
    child.GetTransform().SetLocalScale(Vector3::One());
    childTransform = &child.GetTransform();
}

// Starts the list afresh from the scene, then builds slots and meshes from it. The main camera is
// only the fallback for a camera that was set earlier.
Routine LightHaloRenderer::OnInitialize() {
    halos.clear();
    FindHalos();
    previewColours = false;
    if (!gameCamera) {
        gameCamera = Camera::Main();
    }
    if (gameCamera) {
        gameCameraTransform = &gameCamera->GetTransform();
    }
    RebuildElements();
    CreateMeshes();
    co_return;
}

// From here until `Deactivate` the upkeep and the occlusion passes run and the halo camera draws.
Routine LightHaloRenderer::OnPrepare() {
    Subscribe();
    if (haloCamera) {
        haloCamera->SetEnabled(true);
    }
    co_return;
}

Routine LightHaloRenderer::Deactivate() {
    Unsubscribe();
    // The halos are drawn over the world, which is not drawn out of the game.
    if (haloCamera) {
        haloCamera->SetEnabled(false);
    }
    co_return;
}

// The flag pairs each registration with one removal: a second call in a row changes nothing, so
// neither callback runs twice per step.
void LightHaloRenderer::Subscribe() {
    if (subscribed) {
        return;
    }
    subscribed = true;
    AddUpdate({this, &LightHaloRenderer::Maintain});
    AddFixedUpdate({this, &LightHaloRenderer::RunOcclusionPass});
}

void LightHaloRenderer::Unsubscribe() {
    if (!subscribed) {
        return;
    }
    subscribed = false;
    RemoveUpdate({this, &LightHaloRenderer::Maintain});
    RemoveFixedUpdate({this, &LightHaloRenderer::RunOcclusionPass});
}

void LightHaloRenderer::OnDestroy() {
    if (childTransform) {
        Destroy(&childTransform->GetGameObject());
    }
    material.reset();
    Unsubscribe();
    // The controller's follower is cleared only while it is still this renderer; one that has
    // registered since keeps its place.
    if (GameCameraController::HasPoseFollower({this, &LightHaloRenderer::Render})) {
        GameCameraController::SetPoseFollower(nullptr);
    }
    Manager::OnDestroy();
}

// A halo already listed is ignored. A new one only marks the list dirty, so several halos added
// before the next `Maintain` cost a single rebuild.
void LightHaloRenderer::AddHalo(LightHalo& halo) {
    if (std::find(halos.begin(), halos.end(), Ref<LightHalo>(&halo)) != halos.end()) {
        return;
    }
    halos.emplace_back(&halo);
    dirty = true;
}

void LightHaloRenderer::RemoveHalo(const LightHalo& halo) {
    const auto found =
        std::find_if(halos.begin(), halos.end(), [&](const Ref<LightHalo>& listed) { return listed.Get() == &halo; });
    if (found != halos.end()) {
        halos.erase(found);
    }
}

// Tests from the new viewpoint at once instead of waiting for the next physics step.
void LightHaloRenderer::SetCamera(Ref<Camera> camera) {
    gameCamera = std::move(camera);
    gameCameraTransform = &gameCamera->GetTransform();
    RunOcclusionPass();
    for (const Ref<LightHalo>& halo : halos) {
        if (halo && halo->occlusion.occluded) {
            // Halos marked as hidden go dark immediately, with no fade left over from the previous
            // camera.
            halo->occlusion.fade = 0;
        }
    }
}

// Switches only the drawing; the occlusion passes, the upkeep and the uploads go on.
void LightHaloRenderer::SetVisible(bool visible) {
    if (meshRenderer) {
        meshRenderer->SetEnabled(visible);
    }
}

void LightHaloRenderer::Render() {
    if (!atlas) {
        return;
    }
    SwapAndUpload();
}

void LightHaloRenderer::SwapAndUpload() {
    // The two meshes take turns, so the one shown in the last frame is not the one written now.
    // `useMeshA` starts false, so the first upload goes to `meshB`, the second to `meshA`.
    currentMesh = useMeshA ? meshA : meshB;
    useMeshA = !useMeshA;
    if (!currentMesh || !meshFilter) {
        return;
    }
    UpdateGeometry();
    // Only positions and colours change per frame. Texture coordinates and triangles were put into
    // both meshes by `CreateMeshes` and stay as they are until the next rebuild.
    currentMesh->SetVertices(vertices, Bounds(Vector3::Zero(), Vector3::One() * kBoundsSize));
    currentMesh->SetColors32(colors);
    meshFilter->SetSharedMesh(currentMesh);
}

// Tests a limited share of the halos per physics step and leaves the cursor where the next pass
// goes on. With one renderer, 40 halos that all want a test and a limit of 15, the passes cover 0
// to 14, 15 to 29 and 30 to 39, then start at 0 again.
void LightHaloRenderer::RunOcclusionPass() {
    if (dirty) {
        return;
    }
    if (gameCameraTransform) {
        cameraPosition = gameCameraTransform->Position();
    }
    if (halos.empty()) {
        return;
    }
    // The list may have shrunk since the last pass: wrap before reading.
    std::size_t& cursor = *occlusionCursor;
    if (cursor >= halos.size()) {
        cursor = 0;
    }
    int tested = 0;
    while (tested < occlusionTestsPerPass) {
        const Ref<LightHalo>& halo = halos[cursor];
        // Halos that are gone or want no test are stepped over without using up the limit.
        if (halo && halo->WantsOcclusionPass()) {
            halo->UpdateOcclusion();
            ++tested;
        }
        if (++cursor >= halos.size()) {
            cursor = 0;
            // Ending at the wrap keeps a pass from testing a halo twice, and lets the loop finish
            // when fewer halos than the limit want a test.
            break;
        }
    }
}

// Puts back whatever the renderer has lost since the last update, and does the rebuild that other
// methods asked for through `dirty`.
void LightHaloRenderer::Maintain() {
    if (!childTransform) {
        EnsureChildObject();
    }
    if (meshRenderer) {
        if (!meshRenderer->SharedMaterial()) {
            RecreateMaterial();
        }
    } else {
        meshRenderer = GetGameObject().GetComponent<MeshRenderer>();
    }
    // Meshes are missing after a rebuild without an atlas; they are made as soon as there is one.
    if ((!meshA || !meshB) && atlas) {
        CreateMeshes();
    }
    if (dirty) {
        RebuildElements();
    }
}

void LightHaloRenderer::RecreateMaterial() {
    material = std::make_shared<Material>(Shader::Find(kHaloShader));
    if (atlas && atlas->GetTexture()) {
        material->SetMainTexture(atlas->GetTexture());
    }
    if (meshRenderer) {
        meshRenderer->SetSharedMaterial(material);
    }
}

// The first pass settles pending culls and counts what remains; the second fills the slots. A
// pending halo leaves the mesh here: of three halos with 4, 3 and 2 elements, the second pending,
// 6 slots remain.
void LightHaloRenderer::RebuildElements() {
    std::size_t count = 0;
    bool stale = false;
    for (const Ref<LightHalo>& halo : halos) {
        if (!halo) {
            stale = true;
            break;
        }
        for (std::size_t i = 0; i < halo->elements.size(); ++i) {
            if (halo->occlusion.cullState == HaloCullState::CullPending) {
                halo->occlusion.cullState = HaloCullState::Culled;
            }
            if (halo->occlusion.cullState != HaloCullState::Culled) {
                ++count;
            }
        }
    }
    elements.clear();
    elements.reserve(count);
    // A listed halo was destroyed. The list is gathered again from live halos, so the nested call
    // meets no dead entry and completes the whole rebuild, which is why this one returns.
    if (stale) {
        RefindHalos();
        RebuildElements();
        return;
    }
    for (const Ref<LightHalo>& halo : halos) {
        if (halo->occlusion.cullState == HaloCullState::Culled) {
            continue;
        }
        for (std::size_t i = 0; i < halo->elements.size(); ++i) {
            elements.push_back({halo, i});
        }
    }
    // Dropped first because `CreateMeshes` returns early without an atlas, and meshes of the old
    // slots must not live on.
    meshA.reset();
    meshB.reset();
    currentMesh.reset();
    CreateMeshes();
    dirty = false;
}

// Sizes the arrays by the slots' quads and gives both meshes the same layout, in slot order.
// Elements of 1 and 5 quads make 6 quads, so 24 vertices and 36 indices.
void LightHaloRenderer::CreateMeshes() {
    if (!atlas) {
        return;
    }
    meshA = std::make_shared<Mesh>();
    meshB = std::make_shared<Mesh>();
    std::size_t quads = 0;
    for (const ElementSlot& slot : elements) {
        if (slot.halo) {
            quads += static_cast<std::size_t>(slot.halo->elements[slot.index].QuadCount());
        }
    }
    vertices.assign(quads * 4, Vector3::Zero());
    uvs.assign(quads * 4, Vector2::Zero());
    colors.assign(quads * 4, Color32(255, 255, 255, 255));
    triangles.assign(quads * 6, 0);
    std::size_t quad = 0;
    for (const ElementSlot& slot : elements) {
        // Skipped in the count above as well, so the quads written match the size of the arrays.
        if (!slot.halo) {
            continue;
        }
        const LightHaloElement& element = slot.halo->elements[slot.index];
        const Rect uv = atlas->UvRect(element.atlasIndex);
        // Order: right top, right bottom, left top, left bottom, with top meaning the larger v. A
        // rectangle at (0.25, 0.5), 0.25 wide and 0.5 high, gives (0.5, 1), (0.5, 0.5), (0.25, 1)
        // and (0.25, 0.5).
        const std::array<Vector2, 4> corners{
            {{uv.x + uv.width, uv.y + uv.height}, {uv.x + uv.width, uv.y}, {uv.x, uv.y + uv.height}, {uv.x, uv.y}}};
        // Every quad starts collapsed to a point until the frame update places it: a frame drawn before that, when
        // a halo comes or goes between the rebuild and the draw, shows nothing rather than an unplaced white quad
        // over the screen's centre.
        for (int q = 0, count = element.QuadCount(); q < count; ++q, ++quad) {
            for (std::size_t corner = 0; corner < 4; ++corner) {
                uvs[quad * 4 + corner] = corners[corner];
            }
            for (std::size_t index = 0; index < kQuadIndices.size(); ++index) {
                // Shifts the pattern to the quad's own four vertices: quad 2 starts at vertex 8
                // and gets 8, 9, 10 and 10, 9, 11.
                triangles[quad * 6 + index] = static_cast<int>(quad * 4) + kQuadIndices[index];
            }
        }
    }
    for (const std::shared_ptr<Mesh>& mesh : {meshA, meshB}) {
        mesh->SetVertices(vertices, Bounds(Vector3::Zero(), Vector3::One() * kBoundsSize));
        mesh->SetUvs(0, uvs);
        mesh->SetColors32(colors);
        mesh->SetTriangles(triangles);
    }
}

void LightHaloRenderer::FindHalos() {
    for (const Ref<LightHalo>& halo : FindObjectsOfType<LightHalo>()) {
        // Compares the atlas object itself, since one mesh has one material and so one texture.
        if (halo && halo->atlas == atlas) {
            AddHalo(*halo);
        }
    }
}

void LightHaloRenderer::RefindHalos() {
    halos.clear();
    FindHalos();
    dirty = true;
}

// Lists the settings only; working state such as `halos`, `dirty` and the timers is left out.
void LightHaloRenderer::DescribeFields(FieldTable<LightHaloRenderer>& fields) {
    fields.Inherit<ManagerBase>();
    fields.Add("logCulling", &LightHaloRenderer::logCulling);
    fields.Add("atlas", &LightHaloRenderer::atlas);
    fields.Add("haloCamera", &LightHaloRenderer::haloCamera);
    fields.Add("cullDimQuads", &LightHaloRenderer::cullDimQuads);
    fields.Add("dimThreshold", &LightHaloRenderer::dimThreshold);
    fields.Add("previewColours", &LightHaloRenderer::previewColours);
    fields.Add("timedCulling", &LightHaloRenderer::timedCulling);
    fields.Add("cullDelay", &LightHaloRenderer::cullDelay);
    fields.Add("cullRebuildCount", &LightHaloRenderer::cullRebuildCount);
    fields.Add("reviveInterval", &LightHaloRenderer::reviveInterval);
    fields.Add("depthPerElement", &LightHaloRenderer::depthPerElement);
    fields.Add("depthFactor", &LightHaloRenderer::depthFactor);
    fields.Add("keepDepth", &LightHaloRenderer::keepDepth);
    fields.Add("occlusionTestsPerPass", &LightHaloRenderer::occlusionTestsPerPass);
}

SITEWORK_COMPONENT(LightHaloRenderer);

} // namespace sitework
