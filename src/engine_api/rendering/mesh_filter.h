/// Holds the mesh that the `MeshRenderer` beside it draws.
#pragma once

#include "engine_api/objects/component.h"

#include <memory>

namespace sitework {

class Mesh;

class MeshFilter : public Component {
public:
    static void DescribeFields(FieldTable<MeshFilter>& fields);

    /// The mesh as it is: a change to it shows wherever it is used.
    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> value);

    /// This filter's own mesh. The first call copies the shared one, or makes an empty one.
    const std::shared_ptr<Mesh>& GetMesh();
    /// Takes the mesh as its own, so `GetMesh` will not copy it.
    void SetMesh(std::shared_ptr<Mesh> value);

private:
    /// Tells the renderers beside it when the mesh is another.
    void ReplaceMesh(std::shared_ptr<Mesh> value);

    std::shared_ptr<Mesh> mesh;
    bool ownsMesh = false;
};

} // namespace sitework
