/// Triangles and their vertex streams. Front faces wind clockwise.
#pragma once

#include "engine_api/math/bounds.h"
#include "engine_api/math/color.h"
#include "engine_api/math/matrix4x4.h"
#include "engine_api/math/vector2.h"
#include "engine_api/math/vector3.h"
#include "engine_api/math/vector4.h"
#include "engine_api/rendering/gpu_copy.h"
#include "engine_api/resources/asset.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

namespace sitework {

class Mesh;

/// One ingredient of `Mesh::CombineMeshes`.
struct CombineInstance {
    std::shared_ptr<const Mesh> mesh;
    Matrix4x4 transform = Matrix4x4::Identity();
    int subMesh = 0;
};

/// A stream counts only while it is as long as the positions. Setters copy into storage that is kept, so refilling
/// a mesh in every frame allocates nothing.
class Mesh : public Asset {
public:
    static constexpr int kUvChannels = 4;
    /// The channel in which the lit shader finds emission (x) and gloss (y), both 0 to 1.
    static constexpr int kSurfaceChannel = 1;

    int VertexCount() const { return static_cast<int>(vertices.size()); }
    const std::vector<Vector3>& Vertices() const { return vertices; }
    const std::vector<Vector3>& Normals() const { return normals; }
    const std::vector<Vector4>& Tangents() const { return tangents; }
    const std::vector<Color32>& Colors32() const { return colors; }
    std::vector<Color> Colors() const;
    const std::vector<Vector2>& Uvs(int channel = 0) const { return uvs.at(channel); }

    /// Also recalculates the bounds.
    void SetVertices(std::span<const Vector3> values);
    /// With bounds that the caller knows to hold the vertices, or to hold them wherever they will be moved to.
    void SetVertices(std::span<const Vector3> values, const Bounds& holding);
    void SetNormals(std::span<const Vector3> values);
    void SetTangents(std::span<const Vector4> values);
    /// Vertex colours are sRGB, and stored as bytes.
    void SetColors32(std::span<const Color32> values);
    void SetColors(std::span<const Color> values);
    void SetUvs(int channel, std::span<const Vector2> values);

    int SubMeshCount() const { return static_cast<int>(subMeshEnds.size()); }
    void SetSubMeshCount(int count);
    /// The indices of all sub-meshes, three to a triangle.
    const std::vector<int>& Triangles() const { return indices; }
    std::span<const int> Triangles(int subMesh) const;
    /// Leaves one sub-mesh. Throws `std::invalid_argument` for a broken triple or an index that names no vertex.
    void SetTriangles(std::span<const int> values);
    void SetTriangles(std::span<const int> values, int subMesh);

    const Bounds& GetBounds() const { return bounds; }
    /// For a mesh that its shader displaces. Holds until the positions are set again.
    void SetBounds(const Bounds& value) { bounds = value; }

    void Clear();
    void RecalculateBounds();
    /// Averages the faces that share each vertex, weighted by area.
    void RecalculateNormals();
    /// Replaces the contents. Streams that only some parts have are filled up with neutral values.
    void CombineMeshes(std::span<const CombineInstance> parts, bool mergeSubMeshes = true, bool useMatrices = true);

    /// Rises with every change to a stream or to the triangles.
    unsigned Revision() const { return revision; }
    GpuCopy& Gpu() const { return gpu; }

private:
    void Append(const Mesh& source, int subMesh, const Matrix4x4& transform);
    void CheckIndices(std::span<const int> values) const;

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector4> tangents;
    std::vector<Color32> colors;
    std::array<std::vector<Vector2>, kUvChannels> uvs;
    std::vector<int> indices;
    std::vector<std::size_t> subMeshEnds{0};
    Bounds bounds;
    unsigned revision = 1;
    mutable GpuCopy gpu;
};

} // namespace sitework
