/*
 * Builds quads, boxes and spheres and checks their vertex counts, colours, bounds and winding.
 * Meshes from ProceduralMeshes go through one shared helper that compares the cross product of a
 * triangle's edges with a stored normal, so a flipped index order or a flipped normal fails alike.
 * CubeSphereBuilder is checked by counts and by the lengths of positions and tangents instead.
 */
#include "engine_api/rendering/mesh.h"
#include "foundation/meshes/cube_sphere_builder.h"
#include "foundation/meshes/procedural_meshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace sitework {

namespace {

/// Every used triangle runs clockwise seen from where its first vertex's normal points.
void ExpectFacingTheirNormals(const Mesh& mesh) {
    const std::vector<int>& triangles = mesh.Triangles();
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        const Vector3 a = mesh.Vertices()[static_cast<std::size_t>(triangles[i])];
        const Vector3 b = mesh.Vertices()[static_cast<std::size_t>(triangles[i + 1])];
        const Vector3 c = mesh.Vertices()[static_cast<std::size_t>(triangles[i + 2])];
        const Vector3 facing = Vector3::Cross(b - a, c - a);
        // Triangles without area have a zero cross product and face nowhere; the spare index slots
        // of the sphere are of this kind, so they are passed over.
        if (facing.SqrMagnitude() > 0) {
            EXPECT_GT(Vector3::Dot(facing, mesh.Normals()[static_cast<std::size_t>(triangles[i])]), 0) << i / 3;
        }
    }
}

TEST(ProceduralMeshes, QuadsAndBoxesFaceOutwards) {
    const auto floor = ProceduralMeshes::BuildShapeA("floor", std::nullopt, 1, 2);
    EXPECT_EQ(floor->VertexCount(), 6);
    EXPECT_TRUE(floor->Colors32().empty());
    EXPECT_EQ(floor->Name(), "floor");
    ExpectFacingTheirNormals(*floor);
    const auto wall = ProceduralMeshes::BuildQuadXY("wall", Color(1, 0, 0, 1), 2, 2);
    EXPECT_EQ(wall->Colors32().size(), 6u);
    ExpectFacingTheirNormals(*wall);

    ExpectFacingTheirNormals(*ProceduralMeshes::BuildBox("box", 1, 1, 1));
    const auto post = ProceduralMeshes::BuildBoxOnBase("", Color32(1, 2, 3, 4), 0.2f, 5, 0.2f);
    EXPECT_EQ(post->GetBounds().Min(), (Vector3{-0.1f, 0, -0.1f}));
    EXPECT_EQ(post->GetBounds().Max(), (Vector3{0.1f, 5, 0.1f}));
    // Index 23 is the last of 24 vertices, four for each of six faces, so the colour has reached
    // the end of the array.
    EXPECT_EQ(post->Colors32()[23], Color32(1, 2, 3, 4));
    ExpectFacingTheirNormals(*post);
}

TEST(ProceduralMeshes, SpheresHaveRingsBetweenThePoles) {
    const auto sphere = ProceduralMeshes::BuildSphere(16, 16, "marker", {248, 255, 122, 255}, 0.5f);
    // 16 rings of 17 vertices, the 17th closing the seam, plus two poles: 16 * 17 + 2 = 274.
    ASSERT_EQ(sphere->VertexCount(), 274);
    EXPECT_EQ(sphere->Triangles().size(), 1644u);
    // 16 rings cut the half turn from pole to pole into 17 steps, so the first ring lies pi / 17
    // below the top.
    const float polar = std::numbers::pi_v<float> / 17;
    EXPECT_EQ(sphere->Vertices()[1], (Vector3{0.5f * std::sin(polar), 0.5f * std::cos(polar), 0}));
    EXPECT_EQ(sphere->Vertices()[17], sphere->Vertices()[1]) << "the seam repeats the first column";
    std::size_t used = 0;
    for (std::size_t i = 0; i < sphere->Triangles().size(); i += 3) {
        used += sphere->Triangles()[i] != sphere->Triangles()[i + 1] ? 1 : 0;
    }
    // Two caps of 16 triangles and 15 bands of 32 make 512. The index array has room for 1644 / 3
    // = 548, and the other 36 repeat their first index.
    EXPECT_EQ(used, 512u);
    ExpectFacingTheirNormals(*sphere);
}

TEST(CubeSphereBuilder, SplitsFacesAndSharesEdgeMidpoints) {
    CubeSphereBuilder builder;
    const auto cube = builder.Build(0);
    EXPECT_EQ(cube->VertexCount(), 24);
    EXPECT_EQ(cube->Triangles().size(), 36u);
    const auto once = builder.Build(1);
    // Each face adds five midpoints, four on its sides and one on its diagonal: 24 + 6 * 5 = 54.
    // The count also shows that a reused builder keeps nothing of the cube built before.
    EXPECT_EQ(once->VertexCount(), 54);
    EXPECT_EQ(once->Triangles().size(), 3u * 48);
    EXPECT_EQ(once->Colors32()[53], Color32(255, 255, 255, 255));
    EXPECT_EQ(builder.GetMidpoint(0, 3), builder.GetMidpoint(3, 0));

    const auto sphere = builder.BuildSphere(2);
    for (const Vector3& vertex : sphere->Vertices()) {
        EXPECT_NEAR(vertex.Magnitude(), 1.0f, 1e-6f);
    }
    for (const Vector4& tangent : sphere->Tangents()) {
        EXPECT_NEAR(Vector3(tangent.x, tangent.y, tangent.z).Magnitude(), 1.0f, 1e-5f);
        EXPECT_EQ(std::abs(tangent.w), 1.0f);
    }
}

} // namespace

} // namespace sitework
