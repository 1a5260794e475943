// The second layer of the highlight view, the stage preview: meshes drawn with a material per key while the view shows
// a site stage to come.
#include "world/highlight/highlight_mesh_layer.h"

#include "engine_api/objects/transform.h"
#include "engine_api/rendering/graphics.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"

#include <fmt/format.h>

namespace sitework {

// Nothing is listed: the entries come from the Add calls and the materials from their keys.
void HighlightMeshLayer::DescribeFields(FieldTable<HighlightMeshLayer>&) {}
SITEWORK_COMPONENT(HighlightMeshLayer);

const std::shared_ptr<Material>& HighlightMeshLayer::EnsureMaterial(std::int32_t key) {
    auto found = materials.find(key);
    if (found == materials.end()) {
        // Key 3 loads "materials/highlight/preview_3". A null result is stored like any other, so
        // a missing material costs one load and not one per frame.
        found = materials.emplace(key, Resources::Load<Material>(fmt::format("{}{}", kMaterialPrefix, key))).first;
    }
    // The nodes of a std::map stay put as others are added, so this reference holds through later
    // calls with new keys.
    return found->second;
}

void HighlightMeshLayer::AddObject(const MeshFilter& filter, std::int32_t key) {
    // The entry keeps the mesh of this moment but follows the transform: the preview moves with
    // the object, yet does not pick up a mesh that the filter is given later.
    AddMeshAt(filter.SharedMesh(), &filter.GetTransform(), key);
}

void HighlightMeshLayer::AddMeshAt(std::shared_ptr<const Mesh> mesh, Ref<Transform> transform, std::int32_t key) {
    EnsureMaterial(key);
    // The flag stays true when the transform is gone, so that Draw skips the entry and does not
    // fall back to the zero matrix.
    entries.push_back({key, std::move(mesh), Matrix4x4::Zero(), transform, true});
}

void HighlightMeshLayer::AddMesh(std::shared_ptr<const Mesh> mesh, const Matrix4x4& matrix, std::int32_t key) {
    EnsureMaterial(key);
    entries.push_back({key, std::move(mesh), matrix, {}, false});
}

void HighlightMeshLayer::Draw() {
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        const std::shared_ptr<Material>& material = EnsureMaterial(entry->key);
        if (!material || !entry->mesh) {
            continue;
        }
        if (entry->hasTransform) {
            // A transform that is gone has no pose to draw at.
            if (!entry->transform) {
                continue;
            }
            // The scale is fixed at one, so a scaled object is previewed at its mesh's own size.
            const Matrix4x4 pose =
                Matrix4x4::TRS(entry->transform->Position(), entry->transform->Rotation(), Vector3::One());
            Graphics::DrawMesh(entry->mesh, pose, material);
        } else {
            Graphics::DrawMesh(entry->mesh, entry->matrix, material);
        }
    }
}

} // namespace sitework
