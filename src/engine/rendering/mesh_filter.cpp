// Holds the mesh that the `MeshRenderer` beside it draws.
#include "engine_api/rendering/mesh_filter.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

// Holds a mesh and remembers whether it belongs to this filter alone. GetMesh copies a shared mesh
// at the first call, so that changes made through it do not reach other holders. Both setters go
// through ReplaceMesh.
void MeshFilter::DescribeFields(FieldTable<MeshFilter>& fields) {
    fields.Add("mesh", &MeshFilter::mesh);
}
SITEWORK_COMPONENT(MeshFilter);

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> value) {
    ReplaceMesh(std::move(value));
    ownsMesh = false;
}

const std::shared_ptr<Mesh>& MeshFilter::GetMesh() {
    if (!ownsMesh) {
        SetMesh(mesh ? std::make_shared<Mesh>(*mesh) : std::make_shared<Mesh>());
    }
    return mesh;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> value) {
    ReplaceMesh(std::move(value));
    // Null is not owned, so the next GetMesh makes an empty mesh.
    ownsMesh = mesh != nullptr;
}

void MeshFilter::ReplaceMesh(std::shared_ptr<Mesh> value) {
    if (value == mesh) {
        return;
    }
    mesh = std::move(value);
    // Without a list, as a mesh may be swapped every frame.
    for (const std::unique_ptr<Component>& component : GetGameObject().Components()) {
        if (MeshRenderer* renderer = ComponentAs<MeshRenderer>(component.get())) {
            // The renderer keeps a plain pointer, which may outlive the mesh just replaced.
            renderer->ForgetMesh();
        }
    }
}

} // namespace sitework
