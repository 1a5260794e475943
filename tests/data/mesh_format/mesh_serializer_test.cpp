/*
 * Pins down the binary form of a mesh. Small meshes are written and compared with a fixed block
 * byte by byte, read back to show how much precision is lost, and damaged on purpose to see them
 * refused. Positions are stored as offsets from the first vertex in steps of 200/32767 units,
 * which explains both the distance limit and the tolerances used here. The last test carries a
 * mesh through a whole data file.
 */
#include "data/datafile/data_file.h"
#include "data/mesh_format/mesh_serializer.h"
#include "data/mesh_format/mesh_value_converter.h"
#include "data/serializer/binary_reader.h"
#include "engine_api/rendering/mesh.h"
#include "foundation/io/memory_stream.h"

#include <gtest/gtest.h>

namespace sitework {

namespace {

// The second vertex lies exactly 200 units from the first along x and z, in opposite directions,
// the farthest that can be stored. The third adds an offset of 0.5, which falls between two steps.
Mesh Triangle() {
    Mesh mesh;
    mesh.SetVertices(std::vector<Vector3>{{1, 2, 3}, {201, 2, -197}, {1, 2.5f, 3}});
    mesh.SetNormals(std::vector<Vector3>(3, {1, 0, -1}));
    mesh.SetUvs(0, std::vector<Vector2>(3, {0.7f, 0}));
    mesh.SetColors32(std::vector<Color32>(3, {1, 2, 3, 4}));
    mesh.SetTriangles(std::vector{0, 1, 2});
    return mesh;
}

// clang-format off
const Bytes kTriangleBlock = {
    3, 0, 0, 0,  3, 0, 0, 0,  202,
    0, 0, 0x80, 0x3F,  0, 0, 0, 0x40,  0, 0, 0x40, 0x40,
    0xFF, 0x7F, 0, 0, 0x01, 0x80,  0, 0, 81, 0, 0, 0,
    255, 128, 1,  255, 128, 1,  255, 128, 1,
    0x99, 0x39, 0, 0,  0x99, 0x39, 0, 0,  0x99, 0x39, 0, 0,
    1, 2, 3, 4,  1, 2, 3, 4,  1, 2, 3, 4,
    0, 0, 0, 0,  1, 0, 0, 0,  2, 0, 0, 0};
// clang-format on

TEST(MeshSerializer, WritesQuantisedStreamsAsStored) {
    const Bytes block = MeshSerializer::Write(Triangle());
    // The table leaves out the bounds, which take the last 24 bytes: six floats.
    ASSERT_EQ(block.size(), kTriangleBlock.size() + 24);
    EXPECT_EQ(Bytes(block.begin(), block.end() - 24), kTriangleBlock);

    const MeshData data = MeshSerializer::Read(block);
    EXPECT_EQ(data.vertices[1], (Vector3{201, 2, -197})) << "200 units is the last step";
    // An offset of 0.5 is 81.9 steps and is cut to 81, about 0.494, so the error stays below one
    // step.
    EXPECT_NEAR(data.vertices[2].y, 2.5f, 200.0f / 32767);
    EXPECT_EQ(data.normals[0], (Vector3{1, 0, -1}));
    // Halves between 0.5 and 1 are 1/2048 apart: 0.7 is 1433.6 of these steps, and 1433 of them
    // give this value.
    EXPECT_EQ(data.uv[0].x, 0.69970703125f) << "truncated, not rounded";
    EXPECT_EQ(data.colors, Triangle().Colors32());
    EXPECT_EQ(data.triangles, (std::vector{0, 1, 2}));
    // Taken from the exact positions, not the quantised ones: (2 + 2.5) / 2 is 2.25.
    EXPECT_EQ(data.bounds.center, (Vector3{101, 2.25f, -97}));
    EXPECT_EQ(data.bounds.Size(), (Vector3{200, 0.5f, 200}));
    EXPECT_TRUE(data.uv2.empty() && data.tangents.empty());

    const std::shared_ptr<Mesh> mesh = MeshSerializer::CreateMesh(data);
    EXPECT_EQ(mesh->Triangles(), data.triangles);
    EXPECT_EQ(mesh->Uvs(0), data.uv);
}

TEST(MeshSerializer, AOneVertexMeshHasOnlyItsFirstPositionAndBounds) {
    Mesh point;
    point.SetVertices(std::vector<Vector3>{{5, 6, 7}});
    const Bytes block = MeshSerializer::Write(point);
    // Nine bytes of header, three floats for the only position and six for the bounds. The first
    // vertex is stored in full, so there are no offsets.
    EXPECT_EQ(block.size(), 9u + 12 + 24);
    EXPECT_EQ(block[8], 128) << "bounds only";
}

TEST(MeshSerializer, TheLargestMeshRoundTrips) {
    std::vector<Vector3> vertices(MeshSerializer::kMaxVertices);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        // A grid 256 vertices wide, half a unit apart, so x ends at 127.5 and the offsets stay
        // within 200 units.
        vertices[i] = {0.5f * static_cast<float>(i % 256), 0.5f * static_cast<float>(i / 256), 0};
    }
    std::vector<int> triangles(MeshSerializer::kMaxIndices);
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        // Each index is repeated three times: 0, 0, 0, 1, 1, 1. The triangles have no area, but
        // only the stored numbers matter here.
        triangles[i] = static_cast<int>(i / 3);
    }
    Mesh mesh;
    mesh.SetVertices(vertices);
    mesh.SetTriangles(triangles);
    const MeshData data = MeshSerializer::Read(MeshSerializer::Write(mesh));
    EXPECT_EQ(data.vertices.size(), vertices.size());
    EXPECT_EQ(data.triangles, triangles);

    // One vertex over the limit must be refused.
    vertices.push_back({});
    mesh.SetVertices(vertices);
    EXPECT_THROW(MeshSerializer::Write(mesh), FormatError);
}

TEST(MeshSerializer, RefusesWhatItCannotStore) {
    Mesh far;
    // 201 units would be about 32931 steps, more than the 32767 a signed 16-bit number can hold.
    far.SetVertices(std::vector<Vector3>{{0, 0, 0}, {0, 201, 0}});
    EXPECT_THROW(MeshSerializer::Write(far), FormatError) << "would wrap round";
    EXPECT_THROW(MeshSerializer::Write(Mesh()), FormatError) << "no vertices";
}

TEST(MeshSerializer, RefusesDamagedBlocks) {
    // Copies the good block and changes a single byte, so each case below has just one thing wrong
    // with it.
    const auto with = [](std::size_t position, std::uint8_t value) {
        Bytes block = kTriangleBlock;
        block[position] = value;
        return block;
    };
    for (const Bytes& block : {with(0, 0), with(2, 1), with(4, 4), with(6, 3), with(kTriangleBlock.size() - 4, 3),
                               with(kTriangleBlock.size() - 1, 0x80), with(8, 202 | 4)}) {
        EXPECT_THROW(MeshSerializer::Read(block), FormatError);
    }
    for (std::size_t length = 0; length < kTriangleBlock.size(); ++length) {
        // The table has no bounds at its end, so even its full length is incomplete. It reads only
        // once the bounds flag is cleared, as the last check does.
        EXPECT_THROW(MeshSerializer::Read(ByteSpan(kTriangleBlock).first(length)), FormatError) << length;
    }
    EXPECT_NO_THROW(MeshSerializer::Read(with(8, 202 & ~128)));
}

struct MeshDocument : DataFile {
    MeshDocument() : DataFile({"qvMesh", {1, 1}}) {}
    // The base class is built before this member, so the section can be declared here. Writer and
    // reader share the type and so agree on the section's number.
    DataFileSection& meshes = DeclareSection(1);
};

TEST(MeshSerializer, DataFilesHoldMeshes) {
    MeshDocument document;
    // Reading below needs no hint that the entry was compressed.
    document.meshes.AddWithFlags(Triangle(), DataFileEntryFlags::Gzip);
    MeshDocument read;
    read.Load(std::make_shared<MemoryStream>(document.ToBytes()));
    EXPECT_EQ(read.meshes.GetEntry(0)->GetValue<Mesh>()->Triangles(), (std::vector{0, 1, 2}));
    // The same entry can be read as a finished mesh or as plain mesh data.
    EXPECT_EQ(read.meshes.GetEntry(0)->GetValue<MeshData>().colors.size(), 3u);
}

} // namespace

} // namespace sitework
