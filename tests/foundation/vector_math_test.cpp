/*
 * Pins down the results and edge cases of the vector helpers: lengths, angles, axis choice, bases
 * and the dimension of a point set. The length helpers change the vector passed in and also return
 * a length, so both are checked.
 */
#include "foundation/math/vector_math.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

TEST(VectorMathTest, NormalisesAgainstAnEpsilon) {
    Vector3 tiny{0.000005f, 0, 0};
    // A length below the epsilon counts as none: the vector is set to zero and 0 is returned.
    // Otherwise the length before normalising comes back, 5 for (3, 4, 0).
    EXPECT_EQ(VectorMath::Normalize(tiny, 0.00001f), 0);
    EXPECT_TRUE(tiny.Equals(Vector3::Zero()));
    Vector3 v{3, 4, 0};
    EXPECT_EQ(VectorMath::Normalize(v, 0.00001f), 5);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);

    Vector3 up{0, 2, 0};
    EXPECT_EQ(VectorMath::SetLength(up, 5, 0.00001f), 5);
    EXPECT_TRUE(up.Equals({0, 5, 0}));
    up = {0, 2, 0};
    // Adding -3 to a length of 2 gives -1, which turns the vector round.
    EXPECT_EQ(VectorMath::AddLength(up, -3, 0.00001f), -1);
    EXPECT_TRUE(up.Equals({0, -1, 0}));
}

TEST(VectorMathTest, MeasuresAngles) {
    EXPECT_FLOAT_EQ(VectorMath::AngleDegrees({1, 0, 0}, {0, 0, 0}), 90);
    // The cross product of the two vectors is (0, -1, 0), opposite to the given axis, so the angle
    // is negative.
    EXPECT_FLOAT_EQ(VectorMath::SignedAngleDegrees({1, 0, 0}, {0, 0, 1}, {0, 1, 0}), -90);
    EXPECT_FLOAT_EQ(VectorMath::SignedAngleDegrees({1, 0, 0}, {0, 0, 1}, {0, -1, 0}), 90);
}

TEST(VectorMathTest, ChoosesTheAxisToDrop) {
    // The largest component is dropped, and a tie goes to the earlier axis.
    EXPECT_EQ(VectorMath::DominantDropAxis(1, 1, 1), VectorMath::DropCode::X);
    EXPECT_EQ(VectorMath::DominantDropAxis(0, 1, 1), VectorMath::DropCode::Y);
    EXPECT_EQ(VectorMath::DominantDropAxis(0, 1, 2), VectorMath::DropCode::Z);
    EXPECT_TRUE(VectorMath::DropAxis(VectorMath::DropCode::Y, {1, 2, 3}).Equals({1, 3}));
}

TEST(VectorMathTest, BuildsAnOrthonormalBasis) {
    Vector3 tangent;
    Vector3 bitangent;
    VectorMath::OrthonormalBasis(tangent, bitangent, {0, 1, 0});
    EXPECT_EQ(tangent, Vector3(0, 0, -1));
    EXPECT_EQ(bitangent, Vector3(-1, 0, 0));
    const Vector3 normal = Vector3{1, 2, -2}.Normalized();
    VectorMath::OrthonormalBasis(tangent, bitangent, normal);
    EXPECT_NEAR(VectorMath::Dot(tangent, normal), 0, 1e-6);
    EXPECT_EQ(bitangent, VectorMath::Cross(normal, tangent));
}

TEST(VectorMathTest, FindsTheDimensionOfAPointSet) {
    std::vector<Vector3> points = {{0, 0, 0}};
    auto span = VectorMath::AnalyzePointSet(points, 0.001f);
    ASSERT_TRUE(span);
    EXPECT_EQ(span->dimension, 0);
    EXPECT_EQ(span->indices, (std::array<int, 4>{0, 0, 0, 0}));

    points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    span = VectorMath::AnalyzePointSet(points, 0.001f);
    EXPECT_EQ(span->dimension, 1);
    // Points 0 and 2 lie farthest apart; slots beyond the dimension found repeat the last index.
    EXPECT_EQ(span->indices, (std::array<int, 4>{0, 2, 2, 2}));
    EXPECT_EQ(span->extent, 2);

    points.push_back({0, 1, 0});
    span = VectorMath::AnalyzePointSet(points, 0.001f);
    EXPECT_EQ(span->dimension, 2);
    EXPECT_EQ(span->indices[2], 3);
    EXPECT_EQ(span->indices[3], 3);

    points.push_back({0, 0, 1});
    span = VectorMath::AnalyzePointSet(points, 0.001f);
    EXPECT_EQ(span->dimension, 3);
    EXPECT_EQ(span->indices[3], 4);
    EXPECT_TRUE(span->positiveSide);

    const std::vector<Vector3> twins = {{1, 1, 1}, {1, 1, 1}};
    span = VectorMath::AnalyzePointSet(twins, 0);
    // At a tolerance of 0 even two equal points count as dimension 3, so callers need a positive
    // tolerance to detect coinciding points.
    EXPECT_EQ(span->dimension, 3);
    EXPECT_FALSE(span->positiveSide);
    // A negative tolerance or an empty set gives no result at all.
    EXPECT_FALSE(VectorMath::AnalyzePointSet(twins, -1));
    EXPECT_FALSE(VectorMath::AnalyzePointSet({}, 1));
}

} // namespace
} // namespace sitework
