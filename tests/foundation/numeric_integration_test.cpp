/*
 * Checks three integration rules against integrals known in closed form, then their edge cases:
 * reversed limits, an empty interval and too few points. Counting integrands show how often a rule
 * evaluates its function, which the result alone can't tell.
 */
#include "foundation/math/numeric_integration.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sitework {
namespace {

TEST(NumericIntegrationTest, GaussLegendreIsExactUpToDegreeNine) {
    const auto f = [](float x) { return x * x * x * x * x * x * x * x * x - 2 * x * x + 1; };
    // The integral of x^9 - 2x^2 + 1 over [0, 1] is 1/10 - 2/3 + 1.
    EXPECT_NEAR(NumericIntegration::GaussLegendre(f, 0, 1), 0.1f - 2 / 3.0f + 1, 1e-6);
    // Swapping the limits flips the sign; the rule doesn't put them in order first.
    EXPECT_NEAR(NumericIntegration::GaussLegendre(f, 1, 0), -(0.1f - 2 / 3.0f + 1), 1e-6);
    int calls = 0;
    EXPECT_EQ(NumericIntegration::GaussLegendre(
                  [&calls](float) {
                      ++calls;
                      return 1.0f;
                  },
                  2, 2),
              0);
    // Five sample points are what makes the rule exact to degree 2 * 5 - 1 = 9. They are evaluated
    // even when the interval has no width.
    EXPECT_EQ(calls, 5);
}

TEST(NumericIntegrationTest, TrapezoidAndRombergAgreeOnTheirSmallestForms) {
    const NumericIntegration::Integrand square = [](float x) { return x * x; };
    // The second argument counts points, not strips: two points give one strip of width 2.
    EXPECT_EQ(NumericIntegration::Trapezoid(square, 2, 1, 3), 2 * (1 + 9) / 2.0f);
    EXPECT_EQ(NumericIntegration::Romberg(square, 1, 1, 3), NumericIntegration::Trapezoid(square, 2, 1, 3));
    // Two rows are Simpson's rule, exact for a cubic.
    const NumericIntegration::Integrand cubic = [](float x) { return x * x * x; };
    // The trapezoids give 8 with one strip and 5 with two; the second row combines them as (4 * 5
    // - 8) / 3 = 4.
    EXPECT_FLOAT_EQ(NumericIntegration::Romberg(cubic, 2, 0, 2), 4);
    EXPECT_NEAR(NumericIntegration::Romberg([](float x) { return std::sin(x); }, 6, 0, 3.1415927f), 2, 1e-5);
    EXPECT_NEAR(NumericIntegration::Trapezoid(square, 1001, 0, 3), 9, 1e-3);
    EXPECT_EQ(NumericIntegration::Trapezoid(square, 5, 2, 2), 0);
}

TEST(NumericIntegrationTest, TooFewPointsGiveNotANumber) {
    int calls = 0;
    const NumericIntegration::Integrand counted = [&calls](float) { return static_cast<float>(++calls); };
    EXPECT_TRUE(std::isnan(NumericIntegration::Trapezoid(counted, 1, 0, 1)));
    EXPECT_TRUE(std::isnan(NumericIntegration::Romberg(counted, 0, 0, 1)));
    // The count is refused before the integrand is called, so a caller's function sees no stray
    // evaluation.
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace sitework
