/*
 * Checks what a mesh holds and reports while its streams and triangles are set, replaced,
 * combined, let go and read again. The simpler tests start from one shared triangle, and the test
 * of a mesh kept on the device builds its own through local helpers. The last tests work with the
 * revision number: they note it, change the mesh, then ask which elements differ since. A device
 * copy is registered before the change, as the mesh gives no answer for a time when no device held
 * one.
 */
#include "engine_api/rendering/mesh.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace sitework {
namespace {

// The order of the corners makes the face look up: (0, 0, 1) cross (1, 0, 0) is (0, 1, 0). The
// test of recalculated normals relies on it.
std::shared_ptr<Mesh> UpwardTriangle() {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::vector<Vector3>{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
    mesh->SetTriangles(std::vector{0, 1, 2});
    return mesh;
}

TEST(MeshTest, RefusesIndicesThatMakeNoTriangle) {
    const auto mesh = UpwardTriangle();
    // In turn: a count that three does not divide, an index one past the last of three vertices,
    // and a negative index.
    for (const std::vector<int>& indices : {std::vector{0, 1}, {0, 1, 3}, {0, 1, -1}}) {
        EXPECT_THROW(mesh->SetTriangles(indices), std::invalid_argument);
    }
    // A refused list must leave the triangles set before it untouched.
    EXPECT_EQ(mesh->Triangles(), (std::vector{0, 1, 2}));
}

TEST(MeshTest, ReplacingOneSubMeshKeepsTheOthers) {
    const auto mesh = UpwardTriangle();
    mesh->SetSubMeshCount(2);
    // Sub-mesh 1 is filled first, so that the later call for sub-mesh 0, which grows from three
    // indices to six, has to move it along.
    mesh->SetTriangles(std::vector{2, 1, 0}, 1);
    mesh->SetTriangles(std::vector{0, 1, 2, 1, 2, 0}, 0);
    // The joined list follows the sub-meshes' numbers, not the order of the calls: six indices of
    // sub-mesh 0, then three of sub-mesh 1.
    EXPECT_EQ(mesh->Triangles(), (std::vector{0, 1, 2, 1, 2, 0, 2, 1, 0}));
    EXPECT_EQ(mesh->Triangles(1).size(), 3u);
}

TEST(MeshTest, AMeshKeptOnTheDeviceGivesEachReaderWhatItHeldAndKeepsItForThemFromThenOn) {
    // As the renderer does with a mesh once a device holds it: the streams go, and what a draw needs stays.
    const auto letGo = [](const Mesh& mesh) {
        // The hold comes first, since it reads the streams again if they are gone. The second
        // round below counts on that.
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
        // The mesh keeps this function and calls it later, so the counter and the filler, both
        // captured by reference, must outlive the mesh.
        made->KeepOnDeviceOnly([&redrawn, &fill](Mesh& again) {
            ++redrawn;
            fill(again);
        });
        return made;
    };

    int redrawn = 0;
    const auto mesh = kept(redrawn);
    // Noted while the streams are still held, to compare with what the mesh says after they went
    // and came back.
    const unsigned revision = mesh->Revision();
    const Bounds bounds = mesh->GetBounds();
    letGo(*mesh);
    EXPECT_FALSE(mesh->HoldsStreams());
    EXPECT_EQ(mesh->VertexCount(), 3);
    EXPECT_EQ(mesh->SubMeshCount(), 2);
    // Sub-mesh 1 starts at index 3, right after the three indices of sub-mesh 0, and the mesh
    // knows this without its streams.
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
            // The deleter does nothing because the caller owns the mesh. This pointer only lends
            // it to the combination.
            const std::shared_ptr<const Mesh> part(&read, [](const Mesh*) {});
            // The last value picks sub-mesh 1, so the triangle that arrives is 2, 1, 0 and not the
            // 0, 1, 2 of sub-mesh 0.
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
        // The number comes from the first mesh, yet it can be compared, as both were made by the
        // same calls and reading again adds nothing to it.
        EXPECT_EQ(read->Revision(), revision) << "unchanged, so its device copies stay";
        EXPECT_EQ(read->GetBounds().center, bounds.center);
        letGo(*read);
        EXPECT_TRUE(read->HoldsStreams()) << "kept for its reader";
        // One reading served both the reader and the second round, which found the streams still
        // there.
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
    // A scale of -2 along x mirrors the triangle, which turns its winding round. Unless the
    // combination swaps it back, the recalculated normals of vertices 3 to 5 would point down.
    const CombineInstance parts[] = {{UpwardTriangle()}, {painted, Matrix4x4::Scale({-2, 1, 1})}};

    Mesh mesh;
    mesh.CombineMeshes(parts);
    mesh.RecalculateNormals();

    EXPECT_EQ(mesh.GetBounds(), Bounds::FromMinMax({-2, 0, 0}, {1, 0, 1}));
    // The first part has no colours, so its vertices 0 to 2 are filled with white. The painted
    // part's follow from 3 on.
    EXPECT_EQ(mesh.Colors().at(0), Color::White());
    EXPECT_EQ(mesh.Colors().at(3), Color::Red());
    EXPECT_EQ(mesh.Normals(), std::vector(6, Vector3::Up()));
}

// What a mesh says changed since a revision that a device's copy of it holds: for each part, the elements from the
// first that differs to the last, which is what the copy must be sent to hold the mesh as it is now.
TEST(MeshTest, SaysWhichElementsOfEachPartChangedSinceARevisionThatADeviceCopyHolds) {
    struct Copy : GpuCopy::Resource {};
    constexpr std::size_t kVertices = 200;
    struct Case {
        const char* what;
        std::function<void(Mesh&, std::vector<Vector3>&)> change;
        // Ranges run from the first element that differs to one past the last: vertices 3 and 150
        // give {3, 151}, and {} means no change.
        ElementRange positions;
        ElementRange normals;
        ElementRange triangles;
    };
    const Case cases[] = {
        {"given what it holds: no change",
         [](Mesh& mesh, std::vector<Vector3>& at) { mesh.SetVertices(at); },
         {},
         {},
         {}},
        {"two vertices in one refill: the run between them",
         [](Mesh& mesh, std::vector<Vector3>& at) {
             at[3].y = 1;
             at[150].y = 1;
             mesh.SetVertices(at);
         },
         {3, 151},
         {},
         {}},
        {"two refills: each part its own",
         [](Mesh& mesh, std::vector<Vector3>& at) {
             at[70].y = 1;
             mesh.SetVertices(at);
             std::vector<Vector3> normals(kVertices, Vector3::Up());
             normals[199] = Vector3::Forward();
             mesh.SetNormals(normals);
         },
         {70, 71},
         {199, 200},
         {}},
        {"grown with the same first vertices: the new ones",
         [](Mesh& mesh, std::vector<Vector3>& at) {
             at.resize(250, Vector3::One());
             mesh.SetVertices(at);
         },
         {200, 250},
         {},
         {}},
        {"fewer triangles, the first ones kept: only the length",
         [](Mesh& mesh, std::vector<Vector3>&) { mesh.SetTriangles(std::vector{0, 1, 2}); },
         {},
         {},
         {}},
        {"the normals recalculated: all of them",
         [](Mesh& mesh, std::vector<Vector3>&) { mesh.RecalculateNormals(); },
         {},
         {0, kVertices},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Vector3> positions(kVertices);
        for (std::size_t i = 0; i < kVertices; ++i) {
            // A flat grid of ten columns: vertex 37 lies at (7, 0, 3).
            positions[i] = {static_cast<float>(i % 10), 0, static_cast<float>(i / 10)};
        }
        Mesh mesh;
        mesh.SetVertices(positions);
        mesh.SetNormals(std::vector(kVertices, Vector3::Up()));
        mesh.SetTriangles(std::vector{0, 1, 2, 2, 1, 3});
        const unsigned copied = mesh.Revision();
        EXPECT_FALSE(mesh.ChangesSince(copied - 1)) << "before any device held a copy";
        // From here on a device holds a copy, and registering it leaves the revision as it was.
        mesh.Gpu().On<Copy>(1);

        c.change(mesh, positions);
        const std::optional<MeshChanges> changes = mesh.ChangesSince(copied);
        ASSERT_TRUE(changes);
        EXPECT_EQ(changes->streams[0], c.positions);
        EXPECT_EQ(changes->streams[1], c.normals);
        EXPECT_EQ(changes->triangles, c.triangles);
        // Dropping triangles leaves all three ranges empty, so the number of indices, six at
        // first, has to show that change.
        const bool changed = !c.positions.Empty() || !c.normals.Empty() || mesh.Triangles().size() != 6;
        EXPECT_EQ(mesh.Revision() != copied, changed);
    }
}

TEST(MeshTest, ForgetsWhatChangedLongAgoAndAfterItWasCombinedAnew) {
    struct Copy : GpuCopy::Resource {};
    Mesh mesh = *UpwardTriangle();
    mesh.Gpu().On<Copy>(1);
    const unsigned copied = mesh.Revision();
    for (int refill = 0; refill < 40; ++refill) {
        // The third corner's x runs from 2 to 41 and starts from 1, so every refill is a real
        // change. Equal values would leave the revision alone.
        mesh.SetVertices(std::vector<Vector3>{{0, 0, 0}, {0, 0, 1}, {static_cast<float>(refill + 2), 0, 0}});
    }
    EXPECT_FALSE(mesh.ChangesSince(copied)) << "too many changes ago";
    ASSERT_TRUE(mesh.ChangesSince(mesh.Revision() - 1));
    // The latest step is still known, and only the third corner moved in it.
    EXPECT_EQ(mesh.ChangesSince(mesh.Revision() - 1)->streams[0], (ElementRange{2, 3}));

    const unsigned before = mesh.Revision();
    const std::shared_ptr<const Mesh> part = UpwardTriangle();
    mesh.CombineMeshes(std::vector{CombineInstance{part}});
    // Even the revision just before the combination gets no answer, so a copy cannot be brought up
    // to date by ranges.
    EXPECT_FALSE(mesh.ChangesSince(before));
}

} // namespace
} // namespace sitework
