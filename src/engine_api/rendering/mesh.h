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
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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

/// Where one sub-mesh's indices lie among all of them.
struct IndexRange {
    std::size_t first = 0;
    std::size_t count = 0;
};

/// The elements of a stream, or of the indices, from `first` up to `end`.
struct ElementRange {
    std::size_t first = 0;
    std::size_t end = 0;

    bool Empty() const { return end <= first; }
    std::size_t Count() const { return Empty() ? 0 : end - first; }
    /// The smallest range that holds both.
    void Join(const ElementRange& other);
    bool operator==(const ElementRange&) const = default;
};

/// What changed in a mesh between two of its revisions: in each vertex stream, in the order positions, normals,
/// tangents, colours and the UV channels, and in the triangles' indices. Each element outside its part's range is
/// as it was; what lies beyond a part's length now is no longer part of it.
struct MeshChanges {
    static constexpr std::size_t kStreams = 8;

    std::array<ElementRange, kStreams> streams;
    ElementRange triangles;
};

/// A stream counts only while it is as long as the positions. Setters copy into storage that is kept, so refilling
/// a mesh in every frame allocates nothing.
class Mesh : public Asset {
public:
    static constexpr int kUvChannels = 4;
    /// The channel in which the lit shader finds emission (x) and gloss (y), both 0 to 1.
    static constexpr int kSurfaceChannel = 1;

    int VertexCount() const { return released ? releasedVertexCount : static_cast<int>(vertices.size()); }
    const std::vector<Vector3>& Vertices() const { return Held().vertices; }
    const std::vector<Vector3>& Normals() const { return Held().normals; }
    const std::vector<Vector4>& Tangents() const { return Held().tangents; }
    const std::vector<Color32>& Colors32() const { return Held().colors; }
    std::vector<Color> Colors() const;
    const std::vector<Vector2>& Uvs(int channel = 0) const { return Held().uvs.at(channel); }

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
    const std::vector<int>& Triangles() const { return Held().indices; }
    std::span<const int> Triangles(int subMesh) const;
    /// Holds whether or not the mesh keeps its streams.
    IndexRange SubMeshRange(int subMesh) const;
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

    /// Rises with every change to a stream or to the triangles. A setter that gives a stream what it holds already
    /// changes nothing.
    unsigned Revision() const { return revision; }
    /// What changed since `earlier`, one of the mesh's revisions: none when the mesh no longer knows, as when it had
    /// no copy on a device then, or has changed many times since.
    std::optional<MeshChanges> ChangesSince(unsigned earlier) const;
    GpuCopy& Gpu() const { return gpu; }

    /// For a mesh that only its draws read, such as one read from a file: once a device holds it, its streams and
    /// triangles are let go, and `redraw` sets them again, as they were, whenever they are needed once more. A copy
    /// on a new device needs them until it is made; a reader gets them back, and the mesh keeps them from then on.
    /// The counts, the sub-meshes and the bounds stay throughout. Only the main thread lets go or reads such a mesh.
    void KeepOnDeviceOnly(std::function<void(Mesh&)> redraw);
    /// Whether the streams are in main memory now.
    bool HoldsStreams() const { return !released; }
    /// For the renderer: the streams set again for a copy on a device, if they were let go, to be let go once more
    /// when it is made.
    void HoldForCopy() const;
    /// For the renderer, once a device holds the mesh: lets go of the streams, when the mesh is kept on the device
    /// only and no reader has asked for them.
    void LetGoOfStreams() const;

private:
    /// The mesh with its streams set again, if they were let go, for a reader: they are kept from then on.
    const Mesh& Held() const {
        if (redraw && !copying) {
            KeepForReader();
        }
        return *this;
    }
    void KeepForReader() const;
    void Redraw() const;
    /// Before a change: the mesh holds its streams, and is no longer the one that its redraw makes.
    void Own();

    /// The parts of a mesh, as `MeshChanges` orders them.
    static constexpr std::uint8_t kTrianglesPart = MeshChanges::kStreams;
    /// A new revision, in which `range` of the part changed (or only the part's length, when it is empty).
    void Changed(std::uint8_t part, ElementRange range);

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
    /// A change of one part, in the revision that it made.
    struct Change {
        unsigned revision;
        std::uint8_t part;
        ElementRange range;
    };
    /// The latest changes since `changesFrom`, while a device holds a copy, which may need to know what changed.
    std::vector<Change> changes;
    unsigned changesFrom = 1;
    mutable GpuCopy gpu;
    std::function<void(Mesh&)> redraw;
    mutable bool released = false;
    /// A reader has asked for the streams since they were let go, or a device copy is being made from them.
    mutable bool read = false;
    mutable bool copying = false;
    mutable int releasedVertexCount = 0;
};

} // namespace sitework
