// A component that shows a mesh at its transform while it is enabled.
#include "engine_api/rendering/renderer.h"

#include "engine/rendering/scene_registry.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

SITEWORK_ENUM_NAMES(ShadowCastingMode, Off, On, ShadowsOnly);

void Renderer::DescribeFields(FieldTable<Renderer>& fields) {
    fields.Add("materials", &Renderer::materials);
    // Goes through the setter, so `material` in content fills the first slot and leaves any
    // further slots as they are.
    fields.Shorthand("material", [](Renderer& renderer, const ContentNode& node) {
        renderer.SetSharedMaterial(node.As<std::shared_ptr<Material>>());
    });
    fields.Add("shadowCasting", &Renderer::shadowCasting);
    fields.Add("receiveShadows", &Renderer::receiveShadows);
}

std::shared_ptr<Material> Renderer::SharedMaterial() const {
    return materials.empty() ? nullptr : materials.front();
}

// Replaces the first slot alone. The outgoing material leaves `ownMaterials` while its address can
// still be read from the slot, so the new one counts as shared and Materials() will copy it before
// handing it out.
void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials.empty()) {
        materials.emplace_back();
    }
    std::erase(ownMaterials, materials.front().get());
    materials.front() = std::move(material);
}

void Renderer::SetSharedMaterials(MaterialList list) {
    materials = std::move(list);
    // Nothing in the new list counts as this renderer's own, so the next call of Materials()
    // copies every entry.
    ownMaterials.clear();
}

// Hands out materials that can be changed without touching other renderers: each slot whose
// material is not in `ownMaterials` is first replaced by a copy. With {A, A} and no own materials,
// the slots become two separate copies of A, and a second call copies nothing. An empty list gets
// one slot, and an empty slot a copy of the default material.
const Renderer::MaterialList& Renderer::Materials() {
    if (materials.empty()) {
        materials.emplace_back();
    }
    for (std::shared_ptr<Material>& material : materials) {
        if (!material || std::find(ownMaterials.begin(), ownMaterials.end(), material.get()) == ownMaterials.end()) {
            material = std::make_shared<Material>(material ? *material : *Material::Default());
            ownMaterials.push_back(material.get());
        }
    }
    return materials;
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    SetSharedMaterial(std::move(material));
    // Marked as own, so Materials() returns this very object and not a copy. It is read back from
    // the slot because the parameter has been moved from.
    ownMaterials.push_back(materials.front().get());
}

Bounds Renderer::GetBounds() const {
    const Mesh* mesh = DrawnMesh();
    return mesh ? WorldBounds(*mesh) : Bounds().Transformed(GetTransform().LocalToWorldMatrix());
}

// The reference is to the kept member, so a later call may change what it shows.
const Bounds& Renderer::WorldBounds(const Mesh& mesh) const {
    const Transform& transform = OwnTransform();
    // The matrix before the revision: working it out makes the next change above this transform reach it, and so
    // move its revision.
    const Matrix4x4& matrix = transform.LocalToWorldMatrix();
    // The mesh is compared by the value of its bounds, so another mesh with equal bounds needs no
    // new work.
    if (!keepsBounds || keptRevision != transform.Revision() || keptMeshBounds != mesh.GetBounds()) {
        keptMeshBounds = mesh.GetBounds();
        keptWorldBounds = keptMeshBounds.Transformed(matrix);
        keptRevision = transform.Revision();
        keepsBounds = true;
    }
    return keptWorldBounds;
}

std::uint64_t Renderer::DrawingRevision() {
    return engine::SceneRegistry::Get().renderersRevision;
}

// Bounds kept from an earlier time are dropped, and the revision moves so that walks kept from the
// old list are not used again.
void Renderer::OnEnable() {
    keepsBounds = false;
    engine::SceneRegistry& registry = engine::SceneRegistry::Get();
    registry.renderers.push_back(this);
    ++registry.renderersRevision;
}

void Renderer::OnDisable() {
    engine::SceneRegistry& registry = engine::SceneRegistry::Get();
    // The registry holds plain pointers, so a renderer has to be taken out before it is destroyed.
    // Erasing keeps the others in their order.
    std::erase(registry.renderers, this);
    ++registry.renderersRevision;
}

void Renderer::OnLayerChanged() {
    ++engine::SceneRegistry::Get().renderersRevision;
}

} // namespace sitework
