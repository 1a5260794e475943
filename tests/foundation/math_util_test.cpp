/*
 * Checks the flat geometry helpers, which work on x and z and ignore the height y, together with
 * easing, remapping, matrix products and tolerance tests. Several cases sit right on a boundary,
 * since callers can depend on which side an edge or a limit falls.
 */
#include "foundation/math/flat_vector.h"
#include "foundation/math/math_util.h"
#include "foundation/math/polygon_contains_point.h"
#include "foundation/math/range_math.h"
#include "foundation/math/vector_checks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sitework {
namespace {

// The heights 7 and -3 are there to show that y does not matter.
const std::vector<Vector3> kUnitSquare = {{0, 7, 0}, {1, -3, 0}, {1, 0, 1}, {0, 0, 1}};

TEST(MathUtilTest, PointInPolygonCountsLowerAndLeftEdgesOnly) {
    const struct {
        Vector2 point;
        bool inside;
    } cases[] = {
        {{0.5f, 0.5f}, true}, {{0, 0.5f}, true},     {{1, 0.5f}, false},     {{0.5f, 0}, true},
        {{0.5f, 1}, false},   {{1.5f, 0.5f}, false}, {{-0.1f, 0.5f}, false},
    };
    // The same square in two dimensions, so that both implementations must agree on each case.
    const std::vector<Vector2> flat = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(MathUtil::PointInPolygonXZ(kUnitSquare, {c.point.x, 100, c.point.y}), c.inside);
        EXPECT_EQ(PolygonContainsPoint(flat, c.point.x, c.point.y), c.inside);
    }
    // A polygon without vertices contains nothing, and neither does a single vertex, even at its
    // own position.
    EXPECT_FALSE(MathUtil::PointInPolygonXZ({}, {0, 0, 0}));
    EXPECT_FALSE(PolygonContainsPoint(std::vector<Vector2>{{0, 0}}, 0, 0));
}

TEST(MathUtilTest, SegmentsMeetAtTheirEndsButNotWhenCollinear) {
    EXPECT_TRUE(MathUtil::SegmentsIntersectXZ({0, 0, 0}, {2, 0, 2}, {0, 0, 2}, {2, 0, 0}));
    EXPECT_TRUE(MathUtil::SegmentsIntersectXZ({0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 5}));
    // The two overlap between x = 1 and x = 2, yet parallel segments on one line count as not
    // meeting.
    EXPECT_FALSE(MathUtil::SegmentsIntersectXZ({0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}));
    EXPECT_FALSE(MathUtil::SegmentsIntersectXZ({0, 0, 0}, {1, 0, 0}, {2, 0, -1}, {2, 0, 1}));
}

TEST(MathUtilTest, OverlapTestsOnlyTheFirstPolygonsVertices) {
    const std::vector<Vector3> big = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    const std::vector<Vector3> small = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    // The corners of the big square all lie outside the small one, so the answer is false although
    // it covers it. Callers that need both directions must ask twice.
    EXPECT_FALSE(MathUtil::PolygonsOverlap(big, small));
    EXPECT_TRUE(MathUtil::PolygonsOverlap(small, big));
    EXPECT_TRUE(MathUtil::SegmentTouchesPolygon(small, {-3, 0, 0}, {3, 0, 0}));
    // This segment crosses no edge; it touches because it lies inside.
    EXPECT_TRUE(MathUtil::SegmentTouchesPolygon(small, {0, 0, 0}, {0.5f, 0, 0}));
    EXPECT_FALSE(MathUtil::SegmentTouchesPolygon(small, {-3, 0, 2}, {3, 0, 2}));
}

TEST(MathUtilTest, RemapsAndEases) {
    EXPECT_EQ(MathUtil::RemapClamped(5, 0, 1, 10, 20), 20);
    // Without clamping, 5 on the range 0 to 1 runs on to 10 + 5 * 10 = 60.
    EXPECT_EQ(RangeMath::Remap(5, 0, 1, 10, 20), 60);
    EXPECT_EQ(MathUtil::EaseInOutQuad(0.5f, 0, 1), 0.5f);
    // In the second half the curve is 1 - 2 * (1 - t)^2, here 1 - 2 * 0.0625.
    EXPECT_EQ(MathUtil::EaseInOutQuad(0.75f, 0, 1), 0.875f);
    EXPECT_EQ(MathUtil::EaseInOutCubic(1, 0, 1), 1);
    EXPECT_FLOAT_EQ(MathUtil::EaseInOutSine(0.5f, 2, 4), 3);
    // The last argument is the change here, 2 + 3 = 5, whereas for EaseInOutSine above it is the
    // end value: halfway from 2 to 4 is 3.
    EXPECT_EQ(MathUtil::EaseOutSine(1, 2, 3), 5);
    EXPECT_EQ(MathUtil::SmootherStep01(0.5f), 0.5f);
}

TEST(MathUtilTest, MeasuresAreasAnglesAndProducts) {
    EXPECT_EQ(MathUtil::TriangleArea({0, 5, 0}, {2, 0, 0}, {0, -5, 2}), 2);
    EXPECT_EQ(MathUtil::TriangleArea3D({0, 0, 0}, {2, 0, 0}, {0, 2, 0}), 2);
    // Turning from x to z about the y axis is negative, and from z to x positive.
    EXPECT_FLOAT_EQ(MathUtil::SignedAngle({1, 0, 0}, {0, 0, 1}, {0, 1, 0}), -90);
    EXPECT_FLOAT_EQ(MathUtil::SignedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90);

    const Matrix4x4 a = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 2, 1});
    const Matrix4x4 b = Matrix4x4::TRS({-4, 0, 1}, Quaternion::Euler(0, 90, 0), {3, 1, 1});
    Matrix4x4 product;
    MathUtil::Multiply(product, a, b);
    EXPECT_EQ(product, a * b);
    Matrix4x4 projection = Matrix4x4::Perspective(60, 1.5f, 0.1f, 100);
    MathUtil::MultiplyAffine(product, projection, a);
    // MultiplyAffine sets the last row to 0, 0, 0, 1 even for a perspective matrix, whose full
    // product would differ there. The first row still equals that of the full product.
    EXPECT_EQ(product.Row(3), Vector4(0, 0, 0, 1));
    EXPECT_EQ(product.Row(0), (projection * a).Row(0));

    Vector3 min;
    Vector3 max;
    MathUtil::PolygonBoundsXZ(kUnitSquare, min, max);
    // Both corners come back with y = 0, whatever the heights of the vertices.
    EXPECT_TRUE(min.Equals({0, 0, 0}));
    EXPECT_TRUE(max.Equals({1, 0, 1}));
}

TEST(FlatVectorTest, ComparesRelativelyAndFindsTheBoundary) {
    // The first argument is a squared distance and the second a plain one: 4 is not less than 2 *
    // 2, but 3.9 is.
    EXPECT_FALSE(FlatVector::IsWithin(4, 2));
    EXPECT_TRUE(FlatVector::IsWithin(3.9f, 2));
    EXPECT_EQ(FlatVector::DistanceXZ({0, 100, 0}, {3, 0, 4}), 5);
    EXPECT_TRUE(FlatVector::NearlyEqual(1000, 1000.5f, 0.001f));
    EXPECT_FALSE(FlatVector::NearlyEqual(1, 1.01f, 0.001f));
    // The tolerance is relative, so even a tiny number is not nearly equal to 0.
    EXPECT_FALSE(FlatVector::NearlyEqual(0, 1e-40f, 0.001f));

    const std::vector<Vector3> points = {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}, {1, 0, 1}};
    // The centre point, index 4, is left out.
    EXPECT_EQ(FlatVector::BoundaryVertexIndices(points), (std::vector<int>{0, 1, 2, 3}));
}

TEST(VectorChecksTest, TestsDistancesAndNotANumber) {
    EXPECT_TRUE(VectorChecks::IsWithinSqrDistance({0, 0, 0}, {1, 1, 0}, 2.1f));
    // The limit is already squared and is itself excluded: 1 + 1 = 2 is not less than 2.
    EXPECT_FALSE(VectorChecks::IsWithinSqrDistance({0, 0, 0}, {1, 1, 0}, 2));
    EXPECT_TRUE(VectorChecks::HasNaN(0, 0, std::nanf("")));
    EXPECT_FALSE(VectorChecks::HasNaN(0, INFINITY, 0));
}

} // namespace
} // namespace sitework
