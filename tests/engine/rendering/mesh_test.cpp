#include "engine_api/rendering/mesh.h"

#include <gtest/gtest.h>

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
