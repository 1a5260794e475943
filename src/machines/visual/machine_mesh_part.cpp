// One visible part of a machine whose mesh may stay out of memory until the machine is shown: loaded from the content
// by a path of the part's id and its mesh name, and unloaded when the part is hidden.
#include "machines/visual/machine_mesh_part.h"

#include "engine_api/math/matrix4x4.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/log.h"
#include "machines/core/i_machine_world.h"
#include "machines/core/machine_services.h"

#include <fmt/format.h>

namespace sitework {

namespace {
/// The highlight view's group of machine parts.
constexpr int kPartHighlightGroup = 0;
} // namespace

// Looks up the filter and renderer once; the other methods use these stored references and never
// search again. The lookup must come before the highlight call, which does nothing while the
// renderer is null.
void MachineMeshPart::Init() {
    ManagedBehaviour::Init();
    meshFilter = GetGameObject().GetComponent<MeshFilter>();
    meshRenderer = GetGameObject().GetComponent<Renderer>();
    combineInstance = {};
    if (!excludeFromHighlight) {
        AddToHighlight();
    }
}

// Does nothing when there is no machine world or the part has no renderer. It keeps no record of
// earlier calls.
void MachineMeshPart::AddToHighlight() const {
    if (const Ref<IMachineWorld> world = MachineServices::Get().world; world && meshRenderer) {
        world->AddHighlightObject(meshRenderer, kPartHighlightGroup);
    }
}

void MachineMeshPart::RemoveFromHighlight() const {
    if (const Ref<IMachineWorld> world = MachineServices::Get().world; world && meshRenderer) {
        world->RemoveHighlightObject(meshRenderer);
    }
}

// Part 42 with the mesh name "arm" gives "42/arm".
std::string MachineMeshPart::MeshPath() const {
    return fmt::format("{}{}{}", partId, kPathSeparator, meshName);
}

void MachineMeshPart::SetLoaded(bool loaded) {
    if (meshRenderer) {
        meshRenderer->SetEnabled(loaded);
    }
    if (loaded) {
        if (meshName.empty()) {
            return;
        }
        // A failed load is logged, but the null still goes to the filter, so the part ends up with
        // no mesh rather than an older one.
        const std::shared_ptr<Mesh> mesh = Resources::Load<Mesh>(MeshPath());
        if (!mesh) {
            Log::Error(*this, "the machine part '{}' finds no mesh at '{}'", Name(), MeshPath());
        }
        if (meshFilter) {
            meshFilter->SetSharedMesh(mesh);
        }
        if (!excludeFromHighlight) {
            AddToHighlight();
        }
        return;
    }
    if (!excludeFromHighlight) {
        RemoveFromHighlight();
    }
    // A part without a mesh name could never load its mesh again: it keeps it, and only its renderer goes off.
    if (meshName.empty() || !meshFilter) {
        return;
    }
    // The pointer is taken before the filter is cleared, because afterwards the filter could no
    // longer name the asset to unload. The filter lets go first, so it never refers to an unloaded
    // mesh.
    std::shared_ptr<Mesh> mesh = meshFilter->SharedMesh();
    meshFilter->SetSharedMesh(nullptr);
    if (mesh) {
        Resources::UnloadAsset(std::move(mesh));
    }
}

CombineInstance MachineMeshPart::GetCombineInstance(const Matrix4x4& rootMatrix) {
    if (!meshFilter || !meshFilter->SharedMesh()) {
        Log::Error(*this, "the machine part '{}' has no mesh to combine", Name());
        combineInstance = {nullptr, Matrix4x4::Zero(), 0};
        return combineInstance;
    }
    // The product works from right to left: part space to world, then world to the root's space.
    // With the root at x = 3, unrotated and unscaled, a part at world x = 5 lands at x = 2.
    combineInstance = {meshFilter->SharedMesh(), rootMatrix * GetTransform().LocalToWorldMatrix(), 0};
    return combineInstance;
}

// A stored count of 0 or more wins, so a part can be counted while its mesh is unloaded. With
// neither a stored count nor a mesh the result is -1, which a caller must not add to a sum.
int MachineMeshPart::VertexCount() const {
    if (vertexCount >= 0 || !meshFilter || !meshFilter->SharedMesh()) {
        return vertexCount;
    }
    return meshFilter->SharedMesh()->VertexCount();
}

int MachineMeshPart::IndexCount() const {
    if (indexCount >= 0 || !meshFilter || !meshFilter->SharedMesh()) {
        return indexCount;
    }
    // This is the length of the index list, not the number of triangles: 10 triangles give 30.
    return static_cast<int>(meshFilter->SharedMesh()->Triangles().size());
}

void MachineMeshPart::DescribeFields(FieldTable<MachineMeshPart>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("partId", &MachineMeshPart::partId);
    fields.Add("meshName", &MachineMeshPart::meshName);
    fields.Add("textA", &MachineMeshPart::textA);
    fields.Add("textB", &MachineMeshPart::textB);
    fields.Add("excludeFromHighlight", &MachineMeshPart::excludeFromHighlight);
    fields.Add("vertexCount", &MachineMeshPart::vertexCount);
    fields.Add("indexCount", &MachineMeshPart::indexCount);
}

SITEWORK_COMPONENT(MachineMeshPart);

} // namespace sitework
