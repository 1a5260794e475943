// Turns meshes into compact blocks and back: positions as 16-bit steps from the first vertex, normals as bytes, texture
// coordinates as half floats.
#include "data/mesh_format/mesh_serializer.h"

#include "data/serializer/binary_reader.h"
#include "engine_api/rendering/mesh.h"
#include "foundation/math/half_float.h"

#include <fmt/format.h>

#include <bit>
#include <cmath>

namespace sitework {

namespace {

// Packs an engine mesh into a byte block and unpacks such a block into plain data from which an
// engine mesh can be filled. Nothing in the block marks where a stream starts, so `Write` and
// `Read` must go through the streams in the same order, and the flag byte tells `Read` which ones
// are there. The quantising and decoding helpers undo each other up to rounding and share the
// scale constants, so changing a constant changes what stored blocks decode to. The raw array
// readers also serve the block's own colours and indices.
constexpr float kPositionSteps = 32767.0f;
constexpr float kNormalScale = 127.0f;
constexpr float kNormalZero = 128.0f;
// Two 4-byte counts and the flag byte.
constexpr std::size_t kHeaderLength = 9;
constexpr std::size_t kVertexStepSize = 3 * sizeof(std::int16_t);

// The cast drops the fraction, so a position moves towards the first vertex by less than one step,
// about 0.0061 units. One unit away gives 163.8 steps, stored as 163 and read back as about 0.995.
std::int16_t QuantisePosition(float value, float first, std::size_t vertex) {
    const float steps = (value - first) * kPositionSteps / MeshSerializer::kPositionRange;
    // Written as a negated "less than" so that NaN, which fails every comparison, is refused too.
    // Whatever passes is below 32768 in size and fits 16 bits once its fraction is cut.
    if (!(std::abs(steps) < kPositionSteps + 1.0f)) {
        throw FormatError(
            fmt::format("Vertex {} lies more than {} units from the first", vertex, MeshSerializer::kPositionRange));
    }
    return static_cast<std::int16_t>(steps);
}

float DecodePosition(std::int16_t steps, float first) {
    return static_cast<float>(steps) * MeshSerializer::kPositionRange / kPositionSteps + first;
}

// Maps -1, 0 and 1 to 1, 128 and 255. The clamp keeps components beyond that range from leaving
// the byte.
std::uint8_t QuantiseNormal(float value) {
    return static_cast<std::uint8_t>(std::clamp(value * kNormalScale + kNormalZero, 0.0f, 255.0f));
}

float DecodeNormal(std::uint8_t value) {
    return (static_cast<float>(value) - kNormalZero) / kNormalScale;
}

/// Reads `count` values one after another, once it is sure that their bytes are there.
template <class T>
std::vector<T> ReadEach(BinaryReader& reader, std::size_t count, T (BinaryReader::*read)()) {
    // Checked before the vector is allocated, so a count larger than the data cannot ask for a
    // huge block of memory. The sum holds while `T` is as large in memory as in the stored form.
    reader.EnsureReadable(count * sizeof(T));
    std::vector<T> values(count);
    for (T& value : values) {
        value = (reader.*read)();
    }
    return values;
}

template <class T>
void WriteEach(BinaryWriter& writer, std::span<const T> values, void (BinaryWriter::*write)(const T&)) {
    for (const T& value : values) {
        (writer.*write)(value);
    }
}

// The block keeps no length for each stream and `Read` takes one entry per vertex, so a stream of
// any other length is left out and its flag stays clear.
template <class T>
bool Fills(const std::vector<T>& stream, std::size_t vertexCount) {
    return !stream.empty() && stream.size() == vertexCount;
}

void WriteHalves(BinaryWriter& writer, const std::vector<Vector2>& uv) {
    for (const Vector2& value : uv) {
        writer.WriteUInt16(HalfFloat::FromSingle(value.x));
        writer.WriteUInt16(HalfFloat::FromSingle(value.y));
    }
}

std::vector<Vector2> ReadHalves(BinaryReader& reader, std::size_t count) {
    // Four bytes for each vertex: 100 vertices need 400.
    reader.EnsureReadable(count * 2 * sizeof(std::uint16_t));
    std::vector<Vector2> uv(count);
    for (Vector2& value : uv) {
        value.x = HalfFloat::ToSingle(reader.ReadUInt16());
        value.y = HalfFloat::ToSingle(reader.ReadUInt16());
    }
    return uv;
}

} // namespace

// The limits are checked before anything is written. A vertex out of range is found halfway
// through, but the writer is local, so the partial block is dropped with the exception.
Bytes MeshSerializer::Write(const Mesh& mesh) {
    const std::vector<Vector3>& vertices = mesh.Vertices();
    const std::vector<int>& triangles = mesh.Triangles();
    if (vertices.empty()) {
        throw FormatError("A mesh without vertices cannot be stored");
    }
    if (vertices.size() > kMaxVertices) {
        throw FormatError(fmt::format("A mesh of {} vertices is too large to store", vertices.size()));
    }
    if (triangles.size() > kMaxIndices) {
        throw FormatError(fmt::format("A mesh of {} indices is too large to store", triangles.size()));
    }
    const std::size_t count = vertices.size();
    const bool normals = Fills(mesh.Normals(), count);
    const bool uv = Fills(mesh.Uvs(0), count);
    const bool uv2 = Fills(mesh.Uvs(1), count);
    const bool colors = Fills(mesh.Colors32(), count);
    // Bounds are stored for every mesh. Tangents are never flagged, even when the mesh has them.
    MeshBlockFlags flags = MeshBlockFlags::Bounds;
    flags = normals ? flags | MeshBlockFlags::Normals : flags;
    flags = uv ? flags | MeshBlockFlags::Uv : flags;
    flags = uv2 ? flags | MeshBlockFlags::Uv2 : flags;
    flags = colors ? flags | MeshBlockFlags::Colors : flags;

    BinaryWriter writer;
    writer.WriteInt32(static_cast<std::int32_t>(count));
    writer.WriteInt32(static_cast<std::int32_t>(triangles.size()));
    writer.WriteByte(static_cast<std::uint8_t>(flags));
    const Vector3 first = vertices[0];
    writer.WriteVector3(first);
    // Starts with no size at the first vertex and grows with the exact positions, not the
    // quantised ones.
    Bounds bounds(first, {});
    for (std::size_t i = 1; i < count; ++i) {
        writer.WriteInt16(QuantisePosition(vertices[i].x, first.x, i));
        writer.WriteInt16(QuantisePosition(vertices[i].y, first.y, i));
        writer.WriteInt16(QuantisePosition(vertices[i].z, first.z, i));
        bounds.Encapsulate(vertices[i]);
    }
    if (normals) {
        for (const Vector3& normal : mesh.Normals()) {
            writer.WriteByte(QuantiseNormal(normal.x));
            writer.WriteByte(QuantiseNormal(normal.y));
            writer.WriteByte(QuantiseNormal(normal.z));
        }
    }
    if (uv) {
        WriteHalves(writer, mesh.Uvs(0));
    }
    if (uv2) {
        WriteHalves(writer, mesh.Uvs(1));
    }
    if (colors) {
        for (const Color32& color : mesh.Colors32()) {
            writer.WriteColor32(color);
        }
    }
    for (const int index : triangles) {
        writer.WriteInt32(index);
    }
    writer.WriteBounds(bounds);
    return writer.TakeBytes();
}

MeshData MeshSerializer::Read(ByteSpan block) {
    BinaryReader reader(block);
    return Read(reader);
}

MeshData MeshSerializer::Read(BinaryReader& reader) {
    reader.EnsureReadable(kHeaderLength);
    // Read as unsigned, so a negative count turns into a huge one and fails the limits below.
    const std::uint32_t count = reader.ReadUInt32();
    const std::uint32_t indexCount = reader.ReadUInt32();
    if (count == 0 || count > kMaxVertices) {
        throw FormatError(fmt::format("A mesh block cannot hold {} vertices", count));
    }
    if (indexCount > kMaxIndices || indexCount % 3 != 0) {
        throw FormatError(fmt::format("A mesh block cannot hold {} indices", indexCount));
    }
    MeshData data;
    data.flags = static_cast<MeshBlockFlags>(reader.ReadByte());

    // `count - 1` cannot wrap, because zero was refused above. Four vertices need 12 + 3 * 6 = 30
    // bytes.
    reader.EnsureReadable(3 * sizeof(float) + (count - 1) * kVertexStepSize);
    data.vertices.resize(count);
    const Vector3 first = reader.ReadVector3();
    data.vertices[0] = first;
    for (std::size_t i = 1; i < count; ++i) {
        const std::int16_t x = reader.ReadInt16();
        const std::int16_t y = reader.ReadInt16();
        const std::int16_t z = reader.ReadInt16();
        data.vertices[i] = {DecodePosition(x, first.x), DecodePosition(y, first.y), DecodePosition(z, first.z)};
    }
    if (HasFlag(data.flags, MeshBlockFlags::Normals)) {
        const ByteSpan bytes = reader.ReadBytes(3 * count);
        data.normals.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            data.normals[i] = {DecodeNormal(bytes[3 * i]), DecodeNormal(bytes[3 * i + 1]),
                               DecodeNormal(bytes[3 * i + 2])};
        }
    }
    if (HasFlag(data.flags, MeshBlockFlags::Tangents)) {
        // The bytes are stepped over, not decoded, so that the texture coordinates after them are
        // read from the right place.
        reader.ReadBytes(sizeof(Vector4) * count);
        data.tangents.resize(count);
    }
    if (HasFlag(data.flags, MeshBlockFlags::Uv)) {
        data.uv = ReadHalves(reader, count);
    }
    if (HasFlag(data.flags, MeshBlockFlags::Uv2)) {
        data.uv2 = ReadHalves(reader, count);
    }
    if (HasFlag(data.flags, MeshBlockFlags::Colors)) {
        data.colors = ReadRawColors(reader, count);
    }
    data.triangles = ReadRawInts(reader, indexCount);
    // An index must be below the vertex count: with 3 vertices, 2 passes and 3 throws. This way no
    // caller gets data that points outside its own vertices.
    for (const int index : data.triangles) {
        if (index < 0 || static_cast<std::uint32_t>(index) >= count) {
            throw FormatError(fmt::format("A mesh block's index {} names none of its {} vertices", index, count));
        }
    }
    // Without the flag the bounds keep their default value; they are not worked out from the
    // vertices.
    if (HasFlag(data.flags, MeshBlockFlags::Bounds)) {
        data.bounds = reader.ReadBounds();
    }
    return data;
}

std::shared_ptr<Mesh> MeshSerializer::CreateMesh(const MeshData& data) {
    auto mesh = std::make_shared<Mesh>();
    FillMesh(data, *mesh);
    return mesh;
}

// The flags are not consulted: a stream that the block lacks is handed over as an empty vector.
// The vertices go first, as the other streams and the triangles refer to them.
void MeshSerializer::FillMesh(const MeshData& data, Mesh& mesh) {
    mesh.SetVertices(data.vertices);
    mesh.SetNormals(data.normals);
    mesh.SetTangents(data.tangents);
    mesh.SetUvs(0, data.uv);
    mesh.SetUvs(1, data.uv2);
    mesh.SetColors32(data.colors);
    mesh.SetTriangles(data.triangles);
    mesh.SetBounds(data.bounds);
}

// Copies the bytes in one go instead of value by value, which relies on the machine keeping an
// `int` as the block does: four bytes, lowest first.
std::vector<int> MeshSerializer::ReadRawInts(BinaryReader& reader, std::size_t count) {
    const ByteSpan bytes = reader.ReadBytes(count * sizeof(std::int32_t));
    std::vector<int> values(count);
    if (count > 0) { // an empty block may have no address
        std::memcpy(values.data(), bytes.data(), bytes.size());
    }
    return values;
}

std::vector<Vector2> MeshSerializer::ReadRawVector2s(BinaryReader& reader, std::size_t count) {
    return ReadEach(reader, count, &BinaryReader::ReadVector2);
}

std::vector<Vector3> MeshSerializer::ReadRawVector3s(BinaryReader& reader, std::size_t count) {
    return ReadEach(reader, count, &BinaryReader::ReadVector3);
}

std::vector<Vector4> MeshSerializer::ReadRawVector4s(BinaryReader& reader, std::size_t count) {
    return ReadEach(reader, count, &BinaryReader::ReadVector4);
}

// `ReadEach` checks for `count * sizeof(T)` bytes, which is the stored length of colours only
// while this holds.
static_assert(sizeof(Color32) == 4, "a stored colour takes four bytes");

std::vector<Color32> MeshSerializer::ReadRawColors(BinaryReader& reader, std::size_t count) {
    return ReadEach(reader, count, &BinaryReader::ReadColor32);
}

void MeshSerializer::WriteRawVector2s(BinaryWriter& writer, std::span<const Vector2> values) {
    WriteEach(writer, values, &BinaryWriter::WriteVector2);
}

void MeshSerializer::WriteRawVector3s(BinaryWriter& writer, std::span<const Vector3> values) {
    WriteEach(writer, values, &BinaryWriter::WriteVector3);
}

void MeshSerializer::WriteRawVector4s(BinaryWriter& writer, std::span<const Vector4> values) {
    WriteEach(writer, values, &BinaryWriter::WriteVector4);
}

} // namespace sitework
