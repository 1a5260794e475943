/// Builds a cube of side 2 whose faces are split into ever smaller triangles, and the sphere made from it.
#pragma once

#include "engine_api/math/vector2.h"
#include "engine_api/math/vector3.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace sitework {

class Mesh;

class CubeSphereBuilder {
public:
    /// Each pass splits every triangle into four; faces share no vertices.
    std::shared_ptr<Mesh> Build(int subdivisions);
    /// The same with every vertex on the unit sphere.
    std::shared_ptr<Mesh> BuildSphere(int subdivisions);

    int AddVertex(Vector3 position, Vector2 uv);
    /// One vertex for each edge, whichever way round it is asked for.
    int GetMidpoint(int a, int b);

    /// From the texture coordinates, orthogonal to the normals; w gives the side of the bitangent.
    static void CalculateTangents(Mesh& mesh);

private:
    std::vector<Vector3> positions;
    std::vector<Vector2> uvs;
    int vertexCount = 0;
    std::unordered_map<std::uint64_t, int> midpointCache;
};

} // namespace sitework
