/*
 * Checks how MeshUtil compares and copies meshes, using a unit square whose two triangles lie in
 * separate submeshes so that merging them shows.
 */
#include "engine_api/rendering/mesh.h"
#include "foundation/graphics/mesh_util.h"

#include <gtest/gtest.h>

namespace sitework {

namespace {

Mesh Quad() {
    Mesh mesh;
    mesh.SetVertices(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    mesh.SetUvs(0, std::vector<Vector2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh.SetSubMeshCount(2);
    mesh.SetTriangles(std::vector{0, 1, 2}, 0);
    mesh.SetTriangles(std::vector{0, 2, 3}, 1);
    mesh.SetName("quad");
    return mesh;
}

TEST(MeshUtil, ComparesWhatTheFirstMeshHas) {
    const Mesh quad = Quad();
    Mesh moved = Quad();
    // A shift of 1e-6 still counts as equal, while the 2e-5 further down does not.
    moved.SetVertices(std::vector<Vector3>{{1e-6f, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    EXPECT_TRUE(MeshUtil::MeshesEqual(&quad, &moved));
    moved.SetVertices(std::vector<Vector3>{{2e-5f, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    EXPECT_FALSE(MeshUtil::MeshesEqual(&quad, &moved));

    Mesh bare = Quad();
    bare.SetUvs(0, std::vector<Vector2>{});
    // The comparison is one-sided: the second mesh must match only what the first one has.
    // Swapping the arguments can therefore change the answer.
    EXPECT_TRUE(MeshUtil::MeshesEqual(&bare, &quad));
    EXPECT_FALSE(MeshUtil::MeshesEqual(&quad, &bare)) << "logged: the second lacks uvs";
    EXPECT_FALSE(MeshUtil::MeshesEqual(&quad, nullptr));
}

TEST(MeshUtil, CopiesIntoOneSubMesh) {
    Mesh quad = Quad();
    quad.SetTangents(std::vector<Vector4>(4, {1, 0, 0, 1}));
    const std::shared_ptr<Mesh> copy = MeshUtil::CopyMesh(quad);
    EXPECT_EQ(copy->SubMeshCount(), 1);
    // The indices of both submeshes follow one another unchanged, since they already refer to the
    // same vertices.
    EXPECT_EQ(copy->Triangles(), (std::vector{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(copy->Name(), "quad");
    EXPECT_TRUE(copy->Tangents().empty());
    // Tangents are not copied, yet this holds because the copy comes first and has none to
    // compare.
    EXPECT_TRUE(MeshUtil::MeshesEqual(copy.get(), &quad));
}

} // namespace

} // namespace sitework
