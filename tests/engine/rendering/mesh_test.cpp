#include "engine_api/rendering/mesh.h"

#include <gtest/gtest.h>

#include <functional>

namespace sitework {
namespace {

std::shared_ptr<Mesh> UpwardTriangle() {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::vector<Vector3>{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
    mesh->SetTriangles(std::vector{0, 1, 2});
    return mesh;
}

TEST(MeshTest, RefusesIndicesThatMakeNoTriangle) {
    const auto mesh = UpwardTriangle();
    for (const std::vector<int>& indices : {std::vector{0, 1}, {0, 1, 3}, {0, 1, -1}}) {
        EXPECT_THROW(mesh->SetTriangles(indices), std::invalid_argument);
    }
    EXPECT_EQ(mesh->Triangles(), (std::vector{0, 1, 2}));
}

TEST(MeshTest, ReplacingOneSubMeshKeepsTheOthers) {
    const auto mesh = UpwardTriangle();
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles(std::vector{2, 1, 0}, 1);
    mesh->SetTriangles(std::vector{0, 1, 2, 1, 2, 0}, 0);
    EXPECT_EQ(mesh->Triangles(), (std::vector{0, 1, 2, 1, 2, 0, 2, 1, 0}));
    EXPECT_EQ(mesh->Triangles(1).size(), 3u);
}

TEST(MeshTest, AMeshKeptOnTheDeviceGivesEachReaderWhatItHeldAndKeepsItForThemFromThenOn) {
    // As the renderer does with a mesh once a device holds it: the streams go, and what a draw needs stays.
    const auto letGo = [](const Mesh& mesh) {
        mesh.HoldForCopy();
        mesh.LetGoOfStreams();
    };
    // Two sub-meshes and a channel of coordinates, as a file would give them.
    const auto fill = [](Mesh& mesh) {
        mesh.SetVertices(std::vector<Vector3>{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
        mesh.SetUvs(0, std::vector<Vector2>(3, {0.5f, 1}));
        mesh.SetTriangles(std::vector{0, 1, 2});
        mesh.SetSubMeshCount(2);
        mesh.SetTriangles(std::vector{2, 1, 0}, 1);
    };
    const auto kept = [&](int& redrawn) {
        auto made = std::make_shared<Mesh>();
        fill(*made);
        made->KeepOnDeviceOnly([&redrawn, &fill](Mesh& again) {
            ++redrawn;
            fill(again);
        });
        return made;
    };

    int redrawn = 0;
    const auto mesh = kept(redrawn);
    const unsigned revision = mesh->Revision();
    const Bounds bounds = mesh->GetBounds();
    letGo(*mesh);
    EXPECT_FALSE(mesh->HoldsStreams());
    EXPECT_EQ(mesh->VertexCount(), 3);
    EXPECT_EQ(mesh->SubMeshCount(), 2);
    EXPECT_EQ(mesh->SubMeshRange(1).first, 3u);
    EXPECT_EQ(mesh->SubMeshRange(1).count, 3u);
    EXPECT_EQ(redrawn, 0);

    // A copy on a new device reads them again, and lets them go once made: the copies it has stay good.
    letGo(*mesh);
    EXPECT_EQ(redrawn, 1);
    EXPECT_FALSE(mesh->HoldsStreams());
    EXPECT_EQ(mesh->Revision(), revision);

    // Each kind of reader gets what was set: the streams, the triangles of a sub-mesh, a mesh combined from it.
    const std::vector<std::function<void(const Mesh&)>> readers = {
        [](const Mesh& read) { EXPECT_EQ(read.Vertices()[1], (Vector3{0, 0, 1})); },
        [](const Mesh& read) { EXPECT_EQ(read.Uvs(0)[2], (Vector2{0.5f, 1})); },
        [](const Mesh& read) { EXPECT_EQ(read.Triangles(1)[0], 2); },
        [](const Mesh& read) {
            Mesh combined;
            const std::shared_ptr<const Mesh> part(&read, [](const Mesh*) {});
            combined.CombineMeshes(std::vector{CombineInstance{part, Matrix4x4::Identity(), 1}});
            EXPECT_EQ(combined.Triangles(), (std::vector{2, 1, 0}));
            EXPECT_EQ(combined.Vertices()[2], (Vector3{1, 0, 0}));
        },
    };
    for (const auto& reader : readers) {
        int readerRedrawn = 0;
        const auto read = kept(readerRedrawn);
        letGo(*read);
        reader(*read);
        EXPECT_TRUE(read->HoldsStreams());
        EXPECT_EQ(read->Revision(), revision) << "unchanged, so its device copies stay";
        EXPECT_EQ(read->GetBounds().center, bounds.center);
        letGo(*read);
        EXPECT_TRUE(read->HoldsStreams()) << "kept for its reader";
        EXPECT_EQ(readerRedrawn, 1);
    }

    // A change makes it a mesh of its own, which keeps what it is given.
    letGo(*mesh);
    mesh->SetColors(std::vector(3, Color::Red()));
    EXPECT_EQ(mesh->Vertices().size(), 3u) << "the rest read again before the change";
    letGo(*mesh);
    EXPECT_TRUE(mesh->HoldsStreams());
    EXPECT_EQ(mesh->Colors32().size(), 3u);
}

TEST(MeshTest, CombiningFillsMissingStreamsAndKeepsMirroredFacesOutward) {
    const auto painted = UpwardTriangle();
    painted->SetColors(std::vector(3, Color::Red()));
    const CombineInstance parts[] = {{UpwardTriangle()}, {painted, Matrix4x4::Scale({-2, 1, 1})}};

    Mesh mesh;
    mesh.CombineMeshes(parts);
    mesh.RecalculateNormals();

    EXPECT_EQ(mesh.GetBounds(), Bounds::FromMinMax({-2, 0, 0}, {1, 0, 1}));
    EXPECT_EQ(mesh.Colors().at(0), Color::White());
    EXPECT_EQ(mesh.Colors().at(3), Color::Red());
    EXPECT_EQ(mesh.Normals(), std::vector(6, Vector3::Up()));
}

} // namespace
} // namespace sitework
