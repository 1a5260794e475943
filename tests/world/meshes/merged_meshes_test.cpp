/*
 * Checks that MergedMeshes joins a list of meshes into one, copying the streams bit for bit, and
 * that it hands out the same Mesh object for as long as it lives. Refilling shows only as a higher
 * Revision, which the tests compare from call to call. A merger made with a count waits until a
 * list has been asked for that many times in a row; without one it merges at the first call. A
 * null result means that the list was not merged.
 */
#include "engine_api/rendering/mesh.h"
#include "world/meshes/merged_meshes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace sitework {
namespace {

/// A quad of two triangles at `x`, with a second sub-mesh that is never drawn, and streams whose values a transform
/// would not leave as they are: normals that are not of unit length, and a negative zero.
std::shared_ptr<const Mesh> Quad(float x, Color32 colour) {
    auto mesh = std::make_shared<Mesh>();
    // The minus sign on the last vertex's zero is lost as soon as an offset of 0 is added to it,
    // so it gives away a merge that passes the positions through a transform.
    mesh->SetVertices(std::vector<Vector3>{{x, 0, 0}, {x, 0, 1}, {x + 1, 0, 1}, {x + 1, -0.0f, 0}});
    mesh->SetNormals(std::vector<Vector3>(4, {0, 0.9999f, 0.001f}));
    mesh->SetColors32(std::vector(4, colour));
    mesh->SetUvs(0, std::vector<Vector2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles(std::vector{0, 1, 2, 0, 2, 3}, 0);
    mesh->SetTriangles(std::vector{0, 2, 1}, 1);
    return mesh;
}

// Comparing with == would take -0.0 and 0.0 for equal; comparing bytes doesn't. The sizes are
// checked first so that memcmp never reads past the shorter vector. T must have no padding, whose
// bytes could differ between equal values.
template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

TEST(MergedMeshesTest, TheMeshesBecomeOneInTheirOrderBitForBit) {
    const std::vector meshes{Quad(0, {255, 0, 0, 255}), Quad(5, {0, 255, 0, 255}), Quad(-5, {0, 0, 255, 255})};
    MergedMeshes merged;
    const std::shared_ptr<const Mesh> mesh = merged.Merge(meshes);
    ASSERT_TRUE(mesh);

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Color32> colours;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;
    for (const std::shared_ptr<const Mesh>& part : meshes) {
        // The indices are shifted by the vertices gathered so far, so this has to run before the
        // part's own vertices are added. The second quad's 0, 1, 2 become 4, 5, 6.
        for (const int index : part->Triangles(0)) {
            triangles.push_back(index + static_cast<int>(vertices.size()));
        }
        vertices.insert(vertices.end(), part->Vertices().begin(), part->Vertices().end());
        normals.insert(normals.end(), part->Normals().begin(), part->Normals().end());
        colours.insert(colours.end(), part->Colors32().begin(), part->Colors32().end());
        uvs.insert(uvs.end(), part->Uvs(0).begin(), part->Uvs(0).end());
    }
    EXPECT_TRUE(SameBits(mesh->Vertices(), vertices));
    EXPECT_TRUE(SameBits(mesh->Normals(), normals));
    EXPECT_TRUE(SameBits(mesh->Colors32(), colours));
    EXPECT_TRUE(SameBits(mesh->Uvs(0), uvs));
    EXPECT_TRUE(mesh->Tangents().empty());
    // The quads' second sub-mesh is left out: the merge has one sub-mesh, with the 6 indices of
    // each quad's first, 18 in all.
    EXPECT_EQ(mesh->SubMeshCount(), 1);
    EXPECT_EQ(mesh->Triangles(), triangles);
    // The quads start at x = 0, 5 and -5 and are one wide, so the box runs from -5 to 5 + 1 = 6.
    EXPECT_EQ(mesh->GetBounds(), Bounds::FromMinMax({-5, 0, 0}, {6, 0, 1}));
}

TEST(MergedMeshesTest, TheMergeIsFilledAgainOnlyWhenTheListOrOneOfItsMeshesChanges) {
    std::vector meshes{Quad(0, {255, 0, 0, 255}), Quad(5, {0, 255, 0, 255})};
    MergedMeshes merged;
    const std::shared_ptr<const Mesh> mesh = merged.Merge(meshes);
    ASSERT_TRUE(mesh);
    unsigned revision = mesh->Revision();
    EXPECT_EQ(merged.Merge(meshes), mesh);
    EXPECT_EQ(mesh->Revision(), revision) << "the same list again is the same merge, untouched";

    struct Case {
        const char* change;
        std::function<void()> apply;
        std::size_t vertices;
    };
    // The cases build on each other, since every lambda edits the one list: two quads become three
    // with 12 vertices, and the last case takes one away again, leaving 8.
    const Case cases[] = {
        {"a mesh added", [&] { meshes.push_back(Quad(9, {9, 9, 9, 255})); }, 12},
        {"the order turned", [&] { std::swap(meshes.front(), meshes.back()); }, 12},
        {"a mesh refilled in place",
         [&] {
             // The list still holds the same pointers after this, so a merger that compared
             // pointers alone would miss the change.
             std::const_pointer_cast<Mesh>(meshes.front())
                 ->SetVertices(std::vector<Vector3>{{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}});
         },
         12},
        // Of another colour: a merge filled again with what it held already changes nothing that a device would see.
        {"a mesh freed and another made", [&] { meshes.back() = Quad(0, {255, 0, 1, 255}); }, 12},
        {"a mesh taken away", [&] { meshes.pop_back(); }, 8},
    };
    for (const Case& c : cases) {
        c.apply();
        ASSERT_EQ(merged.Merge(meshes), mesh) << c.change << ": the device keeps its buffers for the one mesh";
        EXPECT_GT(mesh->Revision(), revision) << c.change;
        // Each case is measured against the one before it, so every single change has to raise the
        // revision.
        revision = mesh->Revision();
        ASSERT_EQ(mesh->VertexCount(), static_cast<int>(c.vertices)) << c.change;
        EXPECT_EQ(mesh->Vertices().front(), meshes.front()->Vertices().front()) << c.change;
        EXPECT_EQ(mesh->Vertices().back(), meshes.back()->Vertices().back()) << c.change;
    }
}

TEST(MergedMeshesTest, AListThatChangesIsMergedOnceItHasStood) {
    const std::vector a{Quad(0, {255, 0, 0, 255}), Quad(5, {0, 255, 0, 255})};
    const std::vector b{a[0], a[1], Quad(9, {9, 9, 9, 255})};
    MergedMeshes merged(3);
    EXPECT_FALSE(merged.Merge(a));
    EXPECT_FALSE(merged.Merge(a));
    const std::shared_ptr<const Mesh> mesh = merged.Merge(a);
    ASSERT_TRUE(mesh) << "asked for three times in a row";
    const unsigned revision = mesh->Revision();
    // List b is asked for four times in all but never twice in a row, so it stays unmerged.
    // Counting requests without starting over at each change would have merged it on the third
    // round.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(merged.Merge(b)) << "turning between lists";
        EXPECT_EQ(merged.Merge(a), mesh) << "the merged list comes back at once";
    }
    EXPECT_EQ(mesh->Revision(), revision);
    EXPECT_FALSE(merged.Merge(b));
    EXPECT_FALSE(merged.Merge(b));
    // The loop ended with a, so the count for b began anew and this is its third call in a row.
    // The same Mesh object is refilled, now with 12 vertices.
    ASSERT_EQ(merged.Merge(b), mesh);
    EXPECT_EQ(mesh->VertexCount(), 12);

    const MergedMeshes copy = merged;
    MergedMeshes other(1);
    EXPECT_NE(other.Merge(b), mesh) << "a copy, and another, have merges of their own";
    // The merger that was copied would return its mesh for a list it holds. The copy returns null
    // at its first call, so it took over the count of 3 but not the merge.
    EXPECT_FALSE(MergedMeshes(copy).Merge(a)) << "and the copy keeps the steady calls";
}

TEST(MergedMeshesTest, FewerThanTwoMeshesOrMeshesWithOtherStreamsAreNotMerged) {
    const std::shared_ptr<const Mesh> quad = Quad(0, {255, 0, 0, 255});
    auto plain = std::make_shared<Mesh>(); // no colours: one draw would read white where its own draw reads none
    plain->SetVertices(quad->Vertices());
    plain->SetNormals(quad->Normals());
    plain->SetUvs(0, quad->Uvs(0));
    plain->SetTriangles(quad->Triangles(0));
    MergedMeshes merged;
    EXPECT_FALSE(merged.Merge({}));
    EXPECT_FALSE(merged.Merge(std::vector{quad}));
    EXPECT_FALSE(merged.Merge(std::vector<std::shared_ptr<const Mesh>>{quad, plain}));
    EXPECT_TRUE(merged.Merge(std::vector{quad, Quad(5, {0, 255, 0, 255})}));
    // The refusal must also hold while an earlier merge exists; returning that one would draw
    // meshes that aren't in the list.
    EXPECT_FALSE(merged.Merge(std::vector<std::shared_ptr<const Mesh>>{plain, quad})) << "nor after a merge";
}

} // namespace
} // namespace sitework
