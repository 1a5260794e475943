// Keeps one scene object for each run-time mesh builder, so that the world can rebuild, show, hide or remove all of
// them at once.
#include "world/meshes/mesh_object_registry.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "engine_api/system/engine_static.h"
#include "foundation/core/object_util.h"
#include "world/meshes/rebuildable_mesh.h"

#include <fmt/format.h>

namespace sitework {
namespace {

/// Builders in the order they came, so that rebuilding runs the same way every time.
struct Registry {
    // Builders are borrowed and known by address, so a pointer has to stay valid for as long as
    // its entry is here. The list is shared by every MeshObjectRegistry; only the parent differs
    // between them.
    std::vector<std::pair<RebuildableMesh*, Ref<GameObject>>> objects;
};
EngineStatic<Registry> registry;

} // namespace

Ref<GameObject> MeshObjectRegistry::GetOrCreate(RebuildableMesh& builder, std::int32_t machineId) {
    for (const auto& [known, object] : registry->objects) {
        if (known == &builder) {
            return {};
        }
    }
    GameObject& object = GameObject::Create(fmt::format("RuntimeMesh{}", machineId), parent);
    object.GetTransform().SetLocalPositionAndRotation(Vector3(0, 0, 0), Quaternion::Identity());
    object.AddComponent<MeshFilter>();
    object.AddComponent<MeshRenderer>();
    object.SetLayer(kRuntimeMeshLayer);
    registry->objects.emplace_back(&builder, &object);
    return &object;
}

// Does nothing for a builder that is not listed, as happens when one is destroyed after
// DestroyAll.
void MeshObjectRegistry::Remove(const RebuildableMesh& builder) {
    auto& objects = registry->objects;
    for (auto entry = objects.begin(); entry != objects.end(); ++entry) {
        if (entry->first == &builder) {
            ObjectUtil::Destroy(entry->second);
            objects.erase(entry);
            // Erasing invalidates the iterator, so the loop has to end here; GetOrCreate admits a
            // builder once, so there is no second entry to find.
            return;
        }
    }
}

// Rebuild must not add or remove builders, since that would change the vector while this loop
// walks it.
void MeshObjectRegistry::RebuildAll() {
    for (const auto& [builder, object] : registry->objects) {
        if (builder->IsActive()) {
            builder->Rebuild();
        }
    }
}

// Switches the renderers that exist now: an object made later is not affected, and hidden builders
// are still rebuilt by RebuildAll.
void MeshObjectRegistry::SetRenderersEnabled(bool value) {
    for (const auto& [builder, object] : registry->objects) {
        if (object) {
            if (const Ref<MeshRenderer> renderer = object->GetComponent<MeshRenderer>()) {
                renderer->SetEnabled(value);
            }
        }
    }
}

// The builders themselves are not touched; they merely drop out of the list and are no longer
// rebuilt.
void MeshObjectRegistry::DestroyAll() {
    for (const auto& [builder, object] : registry->objects) {
        ObjectUtil::Destroy(object);
    }
    registry->objects.clear();
}

std::size_t MeshObjectRegistry::Count() {
    return registry->objects.size();
}

} // namespace sitework
