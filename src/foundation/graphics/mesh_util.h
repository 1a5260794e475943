/// Compares the vertex data of meshes, and copies their geometry.
#pragma once

#include <memory>

namespace sitework {

class Mesh;

class MeshUtil {
public:
    /// Compares what `a` has, by the engine's vector equality and colours byte for byte. When `b` lacks something
    /// that `a` has, the answer is false and an error is logged.
    static bool MeshesEqual(const Mesh* a, const Mesh* b);

    /// Positions, normals, every sub-mesh's triangles as one, the uv sets, colours and the name; no tangents.
    static std::shared_ptr<Mesh> CopyMesh(const Mesh& source);
};

} // namespace sitework
