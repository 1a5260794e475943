// Shows the mesh of the `MeshFilter` on the same game object.
#include "engine_api/rendering/mesh_renderer.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

SITEWORK_COMPONENT(MeshRenderer);

const Mesh* MeshRenderer::DrawnMesh() const {
    const std::uint64_t removals = GameObject::ComponentRemovals();
    if (keptMesh && keptRemovals == removals) {
        return keptMesh;
    }
    if (!filter) {
        filter = GetComponent<MeshFilter>();
    }
    keptMesh = filter ? filter->SharedMesh().get() : nullptr;
    keptRemovals = removals;
    return keptMesh;
}

} // namespace sitework
