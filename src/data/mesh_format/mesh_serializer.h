/// Turns meshes into compact blocks and back: positions as 16-bit steps from the first vertex, normals as bytes,
/// texture coordinates as half floats.
///
///     vertex count 4, index count 4, flags 1, first vertex 12, then 6 for each further vertex,
///     normals 3, tangents 16, uv 4, uv2 4, colours 4 for each vertex (where the flags say),
///     indices 4 each, bounds 24 (centre and size)
#pragma once

#include "data/mesh_format/mesh_data.h"
#include "foundation/io/bytes.h"

#include <memory>
#include <span>

namespace sitework {

class BinaryReader;
class BinaryWriter;
class Mesh;

class MeshSerializer {
public:
    static constexpr int kMaxVertices = 65'535;
    static constexpr int kMaxIndices = 3 * kMaxVertices;
    /// Each vertex lies within this many units of the first one on every axis.
    static constexpr float kPositionRange = 200.0f;

    /// Throws a `FormatError` for a mesh without vertices, with too many vertices or indices, or with a vertex out
    /// of range of the first.
    static Bytes Write(const Mesh& mesh);

    /// Reads one block from where the reader stands. Throws a `FormatError` when the block is cut short, its counts
    /// are over the limits or an index names no vertex.
    static MeshData Read(BinaryReader& reader);
    static MeshData Read(ByteSpan block);

    static std::shared_ptr<Mesh> CreateMesh(const MeshData& data);
    /// Sets every stream, the triangles and the bounds of `mesh` from the data.
    static void FillMesh(const MeshData& data, Mesh& mesh);

    /// Arrays of plain little-endian values, with no count, for formats that keep their own.
    static std::vector<int> ReadRawInts(BinaryReader& reader, std::size_t count);
    static std::vector<Vector2> ReadRawVector2s(BinaryReader& reader, std::size_t count);
    static std::vector<Vector3> ReadRawVector3s(BinaryReader& reader, std::size_t count);
    static std::vector<Vector4> ReadRawVector4s(BinaryReader& reader, std::size_t count);
    static std::vector<Color32> ReadRawColors(BinaryReader& reader, std::size_t count);
    static void WriteRawVector2s(BinaryWriter& writer, std::span<const Vector2> values);
    static void WriteRawVector3s(BinaryWriter& writer, std::span<const Vector3> values);
    static void WriteRawVector4s(BinaryWriter& writer, std::span<const Vector4> values);
};

} // namespace sitework
