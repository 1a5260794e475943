/// Meshes that one material draws where they stand, one after another, as one mesh for one draw: the streamed cells'
/// far meshes and far stand-ins. The merged mesh is filled again only when the list, or one of its meshes, changes.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/vector2.h"
#include "engine_api/math/vector3.h"
#include "engine_api/math/vector4.h"

#include <memory>
#include <span>
#include <vector>

namespace sitework {

class Mesh;

class MergedMeshes {
public:
    /// One mesh with the vertices and first sub-mesh's triangles of `meshes` in order, bit for bit as they stand, which
    /// one draw shows as the draws of the meshes one by one would. None for fewer than two meshes, or for meshes that
    /// do not all have the same streams (a stream that one lacks would be read otherwise once filled in).
    std::shared_ptr<const Mesh> Merge(std::span<const std::shared_ptr<const Mesh>> meshes);

private:
    struct Source {
        std::weak_ptr<const Mesh> mesh;
        unsigned revision = 0;
    };

    bool Holds(std::span<const std::shared_ptr<const Mesh>> meshes) const;

    std::vector<Source> sources;
    std::shared_ptr<Mesh> merged;
    // The streams as they are gathered, kept for the next merge.
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector4> tangents;
    std::vector<Color32> colours;
    std::vector<Vector2> uvs;
    std::vector<int> indices;
};

} // namespace sitework
