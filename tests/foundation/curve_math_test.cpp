/*
 * Pins CurveMath to values that can be worked out by hand, from interpolation and springs to
 * bells, coordinate systems and comparisons. The calls depend on their arguments alone, so the
 * checks can run in whatever order.
 */
#include "engine_api/math/animation_curve.h"
#include "foundation/math/curve_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sitework {
namespace {

TEST(CurveMathTest, InterpolatesWithItsOwnClamping) {
    // The variable comes first and the coefficients after it: 2 * 2 + 2 + 1 = 7.
    EXPECT_EQ(CurveMath::Quadratic(2, 1, 1, 1), 7);
    EXPECT_EQ(CurveMath::Lerp(0, 10, 1.5f), 10);
    EXPECT_EQ(CurveMath::LerpUnclamped(0, 10, 1.5f), 15);
    // Sinerp follows sin(45°) at the halfway point and Coserp 1 - cos(45°), so one starts fast and
    // the other slowly. Hermite is t * t * (3 - 2t), here 0.0625 * 2.5.
    EXPECT_FLOAT_EQ(CurveMath::Sinerp(0, 1, 0.5f), 0.70710677f);
    EXPECT_FLOAT_EQ(CurveMath::Coserp(0, 1, 0.5f), 0.29289323f);
    EXPECT_EQ(CurveMath::Hermite(0, 1, 0.25f), 0.15625f);
    // A NaN must come through the clamp rather than turn into one of the end values.
    EXPECT_TRUE(std::isnan(CurveMath::Lerp(0, 1, std::nanf(""))));
    // The curve gives 0.5 at a quarter of its length, which is halfway from 10 to 20. The function
    // below gives 0.25, a quarter of 8.
    EXPECT_EQ(CurveMath::CurveLerp(AnimationCurve::Linear(0, 0, 1, 2), 10, 20, 0.25f), 15);
    EXPECT_EQ(CurveMath::FunctionLerp([](float t) { return t * t; }, 0, 8, 0.5f), 2);
}

TEST(CurveMathTest, SpringsPastTheEndAndSettles) {
    EXPECT_EQ(CurveMath::Spring(0, 1, 0), 0);
    EXPECT_EQ(CurveMath::Spring(0, 1, 1), 1);
    // The spring is past its goal at 0.6 and short of it at 0.8, yet lands exactly on it at 1.
    EXPECT_NEAR(CurveMath::Spring(0, 1, 0.6f), 1.082f, 0.001f);
    EXPECT_NEAR(CurveMath::Spring(0, 1, 0.8f), 0.972f, 0.001f);
}

TEST(CurveMathTest, StaggersTheItemsOfARow) {
    // With five items and a share of 0.5, the expected values fit windows half the total long with
    // evenly spread starts: item 0 runs from 0 to 0.5, item 2 from 0.25 to 0.75 and item 4 from
    // 0.5 to 1.
    EXPECT_EQ(CurveMath::StaggeredProgress(0, 5, 0.5f, 0.5f), 1);
    EXPECT_EQ(CurveMath::StaggeredProgress(4, 5, 0.5f, 0.5f), 0);
    EXPECT_EQ(CurveMath::StaggeredProgress(2, 5, 0.5f, 0.5f), 0.5f);
    EXPECT_EQ(CurveMath::StaggeredSmoothProgress(2, 5, 0.5f, 0.5f), 0.5f);
    EXPECT_EQ(CurveMath::StaggeredProgress(4, 5, 1, 0.5f), 1);
}

TEST(CurveMathTest, ShapesGaussianBells) {
    EXPECT_EQ(CurveMath::Gaussian(3, 2, 3, 0.5f), 2);
    // 3.5 lies one width of 0.5 from the centre at 3, hence the exponent of -0.5.
    EXPECT_FLOAT_EQ(CurveMath::Gaussian(3.5f, 1, 3, 0.5f), std::exp(-0.5f));
    EXPECT_FLOAT_EQ(CurveMath::Gaussian2D({1, 1}, {0, 0}, 1, 1, 0, 1), std::exp(-2.0f));
}

TEST(CurveMathTest, ConvertsCoordinates) {
    // Angles run from 0 up to a full turn, so straight down is 3π/2 and not -π/2. The origin,
    // which has no direction, gives 0.
    const struct {
        float x;
        float y;
        float radius;
        float angle;
    } polar[] = {{0, -1, 1, 4.712389f}, {-1, 0, 1, 3.1415927f}, {0, 0, 0, 0}, {1, 1, std::sqrt(2.0f), 0.7853982f}};
    for (const auto& c : polar) {
        const Vector2 result = CurveMath::CartesianToPolar(c.x, c.y);
        EXPECT_FLOAT_EQ(result.x, c.radius);
        EXPECT_FLOAT_EQ(result.y, c.angle);
    }
    EXPECT_FLOAT_EQ(CurveMath::CartesianToPolar(1, -1).y, 5.497787f);
    // The third component is the angle from the y axis: 0 for straight up, π/2 for a point on the
    // x axis.
    EXPECT_TRUE(CurveMath::CartesianToSpherical(0, 1, 0).Equals({1, 0, 0}));
    EXPECT_TRUE(CurveMath::CartesianToSpherical(1, 0, 0).Equals({1, 0, 1.5707964f}));
    const Vector3 spherical = CurveMath::CartesianToSpherical(1, 2, -3);
    EXPECT_EQ(CurveMath::SphericalToCartesian(spherical.x, spherical.y, spherical.z), Vector3(1, 2, -3));
    // A negative x checks that the angle keeps its quadrant, which a bare arctangent of a quotient
    // would lose.
    const Vector3 cylindrical = CurveMath::CartesianToCylindrical(-2, 5, 1);
    EXPECT_EQ(CurveMath::CylindricalToCartesian(cylindrical.x, cylindrical.y, cylindrical.z), Vector3(-2, 5, 1));
}

TEST(CurveMathTest, ComparesWithStrictTolerances) {
    EXPECT_FALSE(CurveMath::Approximately(1, 1.1f, 0.1f));
    EXPECT_TRUE(CurveMath::Approximately(1, 1.05f, 0.1f));
    // Zero gives 0 here, not infinity.
    EXPECT_EQ(CurveMath::InverseSqrt(0), 0);
    EXPECT_EQ(CurveMath::InverseSqrt(4), 0.5f);
    EXPECT_FALSE(CurveMath::AbsLessThan(-2, 2));
}

} // namespace
} // namespace sitework
