/*
 * Pins GeoMath to small inputs that can be checked on paper: headings, layer masks, circle points,
 * crossings, triangles, rectangles and distances. In 3D, y is up and heading 0 looks along +z,
 * turning towards +x. Functions that answer through a reference are checked on both the return
 * value and the argument they fill.
 */
#include "foundation/math/geo_math.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

TEST(GeoMathTest, GivesHeadingsAndPitches) {
    EXPECT_FLOAT_EQ(GeoMath::HeadingDegrees({1, 0, 0}), 90);
    EXPECT_FLOAT_EQ(GeoMath::HeadingDegrees({0, 0, -1}), 180);
    // Headings are signed, so looking along -x is -90 and not 270.
    EXPECT_FLOAT_EQ(GeoMath::HeadingDegrees({-1, 0, 0}), -90);
    EXPECT_NEAR(GeoMath::PitchDegrees({1, 1, 0}), 45, 1e-4);
    EXPECT_NEAR(GeoMath::PitchDegrees({1, -1, 0}), -45, 1e-4);
    // The heights 5 and -3 drop out in the plane, which leaves a turn from +x to +z, against the
    // direction in which headings grow.
    EXPECT_NEAR(GeoMath::SignedAngleOnPlane({1, 5, 0}, {0, -3, 1}, {0, 1, 0}), -90, 1e-4);
}

TEST(GeoMathTest, MasksLayersModulo32) {
    const int layers[] = {0, 8, 40};
    // Layer 40 wraps to 8 and sets the same bit as the 8 before it: 1 + 256 = 257.
    EXPECT_EQ(GeoMath::LayerMaskFromLayers(layers), 257u);
    EXPECT_EQ(GeoMath::LayerMaskFromLayers({}), 0u);
}

TEST(GeoMathTest, SharesCirclePointsPerCount) {
    const std::span<const Vector3> four = GeoMath::CirclePoints(4);
    ASSERT_EQ(four.size(), 4u);
    EXPECT_EQ(four[0], Vector3(0, 0, 1));
    EXPECT_EQ(four[1], Vector3(1, 0, 0));
    EXPECT_EQ(four[2], Vector3(0, 0, -1));
    EXPECT_EQ(four[3], Vector3(-1, 0, 0));
    // The same address shows that the points for a count are kept and shared, not built anew for
    // each caller.
    EXPECT_EQ(GeoMath::CirclePoints(4).data(), four.data());
    EXPECT_THROW(GeoMath::CirclePoints(1), std::invalid_argument);
}

TEST(GeoMathTest, CrossesLinesAndSegments) {
    Vector2 point;
    EXPECT_TRUE(GeoMath::LineIntersection2D(point, {0, 0}, {2, 0}, {1, -1}, {1, 1}));
    EXPECT_EQ(point, Vector2(1, 0));
    EXPECT_FALSE(GeoMath::LineIntersection2D(point, {0, 0}, {2, 0}, {0, 1}, {2, 1}));
    // Lines go on past the points that define them, so these meet at x = 5 although the first pair
    // ends at 2.
    EXPECT_TRUE(GeoMath::LineIntersection2D(point, {0, 0}, {2, 0}, {5, 1}, {5, 3}));
    EXPECT_EQ(point, Vector2(5, 0));
    // The first pair would meet only beyond the end at x = 2, the second stops at y = 1 above the
    // line, and the third merely shares an endpoint, which does not count as a crossing.
    EXPECT_FALSE(GeoMath::SegmentIntersection2D(point, {0, 0}, {2, 0}, {5, 1}, {5, -3}));
    EXPECT_FALSE(GeoMath::SegmentIntersection2D(point, {0, 0}, {2, 0}, {1, 1}, {1, 3}));
    EXPECT_FALSE(GeoMath::SegmentIntersection2D(point, {0, 0}, {2, 0}, {0, 0}, {1, 1}));
    EXPECT_EQ(point, Vector2(0, 0));
    EXPECT_TRUE(GeoMath::SegmentIntersection2D(point, {0, 0}, {2, 0}, {1, 1}, {1, -1}));
    EXPECT_EQ(point, Vector2(1, 0));
}

TEST(GeoMathTest, LocatesPointsInTriangles) {
    EXPECT_TRUE(GeoMath::PointInTriangle2D({0.25f, 0.25f}, {0, 0}, {1, 0}, {0, 1}));
    // The same triangle wound the other way: the answer must not depend on the winding.
    EXPECT_TRUE(GeoMath::PointInTriangle2D({0.25f, 0.25f}, {0, 0}, {0, 1}, {1, 0}));
    EXPECT_FALSE(GeoMath::PointInTriangle2D({2, 2}, {0, 0}, {1, 0}, {0, 1}));
    float u = 0;
    float v = 0;
    float w = 0;
    // The weights follow the order of the corners, so a point on the second corner gives 0, 1, 0.
    GeoMath::Barycentric2D(u, v, w, {1, 0}, {0, 0}, {1, 0}, {0, 1});
    EXPECT_EQ(u, 0);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(w, 0);
    GeoMath::Barycentric2D(u, v, w, {1 / 3.0f, 1 / 3.0f}, {0, 0}, {1, 0}, {0, 1});
    EXPECT_FLOAT_EQ(u, 1 / 3.0f);
    EXPECT_FLOAT_EQ(v, 1 / 3.0f);
    EXPECT_FLOAT_EQ(w, 1 / 3.0f);
}

TEST(GeoMathTest, IntersectsAndJoinsRectangles) {
    // Rectangles are x, y, width and height. These two share only the edge at x = 1, and an
    // overlap without area gives the empty Rect.
    EXPECT_EQ(GeoMath::RectIntersection({0, 0, 1, 1}, {1, 0, 1, 1}), Rect{});
    EXPECT_EQ(GeoMath::RectIntersection({0, 0, 2, 2}, {1, 1, 2, 2}), (Rect{1, 1, 1, 1}));
    EXPECT_EQ(GeoMath::RectUnion({0, 0, 2, 2}, {1, 1, 2, 2}), (Rect{0, 0, 3, 3}));
    EXPECT_EQ(GeoMath::RectEdgePoint({0, 0, 10, 10}, {20, 5}), Vector2(10, 5));
    EXPECT_EQ(GeoMath::RectEdgePoint({0, 0, 10, 10}, {5, 20}), Vector2(5, 10));
}

TEST(GeoMathTest, MeasuresInTheGroundPlaneAndAlongRays) {
    EXPECT_FLOAT_EQ(GeoMath::DistanceToRay(Ray({0, 0, 0}, {0, 0, 1}), {3, 0, 7}), 3);
    // The heights are ignored, which leaves a 3-4-5 triangle.
    EXPECT_FLOAT_EQ(GeoMath::FlatDistance({0, 9, 0}, {3, -9, 4}), 5);
    // The points differ only in height, so there is no flat direction to normalise and the result
    // is zero.
    EXPECT_EQ(GeoMath::FlatDirection({1, 0, 1}, {1, 5, 1}), Vector3::Zero());
    // The offset from the pivot, (1, 0, 0), turns to (0, 0, -1) and is then added back to the
    // pivot.
    EXPECT_EQ(GeoMath::RotateAroundPivot({2, 0, 0}, {1, 0, 0}, {0, 90, 0}), Vector3(1, 0, -1));
    Vector3 v{0, 0, 2};
    EXPECT_EQ(GeoMath::NormalizeReturningLength(v), 2);
    EXPECT_EQ(v, Vector3(0, 0, 1));
}

} // namespace
} // namespace sitework
