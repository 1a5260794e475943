// Shows the mesh of the `MeshFilter` on the same game object.
#include "engine_api/rendering/mesh_renderer.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

SITEWORK_COMPONENT(MeshRenderer);

const Mesh* MeshRenderer::DrawnMesh() const {
    if (!filter) {
        filter = GetComponent<MeshFilter>();
    }
    return filter ? filter->SharedMesh().get() : nullptr;
}

} // namespace sitework
