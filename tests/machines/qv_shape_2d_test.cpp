/*
 * Checks two kinds of ring outline for their points, normals, u coordinates and line indices: the
 * smooth ring shares each point between neighbouring edges, while the hard one stores it once per
 * edge.
 */
#include "machines/hoses/qv_shape_2d.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

TEST(QvShape2dTest, ASmoothRingSharesItsPointsAndCloses) {
    const QvShape2d ring = QvShape2d::CreateSmoothRing(5, 0.03f);
    ASSERT_EQ(ring.vertices.size(), 5u);
    // u is i / 5, so the last point has 0.8 and none reaches 1.
    const float u[] = {0, 0.2f, 0.4f, 0.6f, 0.8f};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(ring.vertices[i].Magnitude(), 0.03f, 1e-6f) << i;
        EXPECT_EQ(ring.vertices[i].z, 0);
        EXPECT_TRUE(ring.normals[i] == ring.vertices[i]) << "as long as the radius";
        EXPECT_FLOAT_EQ(ring.uCoordinates[i], u[i]);
    }
    // Each pair of indices is one edge; the last, 4 to 0, closes the ring without a repeated
    // point.
    EXPECT_EQ(ring.lines, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 4, 4, 0}));
    EXPECT_EQ(QvShape2d::CreateSmoothRing(1, 1).vertices.size(), 2u) << "two points at the least";
}

TEST(QvShape2dTest, AHardRingGivesEveryEdgeItsOwnTwoPoints) {
    const QvShape2d ring = QvShape2d::CreateHardRing(4, 1);
    ASSERT_EQ(ring.vertices.size(), 8u);
    EXPECT_EQ(ring.lines, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // The modulo below joins the last edge to the first: for edge 3, (3 * 2 + 2) % 8 is 0.
    for (std::size_t edge = 0; edge < 4; ++edge) {
        const Vector3& from = ring.vertices[edge * 2];
        const Vector3& to = ring.vertices[edge * 2 + 1];
        // Edge k runs from point k to point k + 1, both with the normal of point k.
        EXPECT_TRUE(to == ring.vertices[(edge * 2 + 2) % 8]) << edge;
        EXPECT_TRUE(ring.normals[edge * 2 + 1] == from) << edge;
        EXPECT_FLOAT_EQ(ring.uCoordinates[edge * 2 + 1], static_cast<float>(edge * 2 + 1) / 8);
    }
}

} // namespace
} // namespace sitework::test
