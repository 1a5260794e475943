/*
 * Checks the pure arithmetic behind light halos with worked values: angle limits, fades by screen
 * position, quad corners and colour bytes. Viewport points run from 0 to 1 across the screen, with
 * z as the depth before the camera.
 */
#include "engine_api/math/animation_curve.h"
#include "world/halos/halo_geometry.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

using namespace HaloGeometry;

TEST(HaloGeometryTest, AngleThresholdRunsFromOneToMinusOneOverTheFullTurn) {
    // The expected values follow 1 - degrees / 180, with the angle first clamped to 0 to 360: 90
    // gives 0.5, and 400 counts as 360.
    const std::pair<float, float> cases[] = {{0, 1}, {90, 0.5f}, {180, 0}, {360, -1}, {400, -1}, {-10, 1}};
    for (const auto& [degrees, threshold] : cases) {
        EXPECT_FLOAT_EQ(AngleThreshold(degrees), threshold) << degrees;
    }
}

TEST(HaloGeometryTest, TheBorderFadeFallsOverTheMarginOutsideTheScreen) {
    struct Case {
        Vector3 viewport;
        bool onScreen;
        float fade;
    };
    // With a margin of 0.2, a point 0.15 outside keeps 1 - 0.15 / 0.2 = 0.25. The last case lies
    // behind the camera: its fade is still 1, so the fade alone does not tell whether a point is
    // visible.
    const Case cases[] = {
        {{0.5f, 0.5f, 10}, true, 1},      {{1.1f, 0.5f, 10}, true, 0.5f}, {{-0.1f, 0.5f, 10}, true, 0.5f},
        {{0.5f, 1.15f, 10}, true, 0.25f}, {{1.3f, 0.5f, 10}, false, 0},   {{0.5f, 0.5f, -1}, false, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsOnScreen(c.viewport, 0.2f), c.onScreen) << c.viewport.x << ", " << c.viewport.y;
        EXPECT_NEAR(BorderFade(c.viewport, 0.2f), c.fade, 1e-5f) << c.viewport.x << ", " << c.viewport.y;
    }
}

TEST(HaloGeometryTest, TheCentreFactorPeaksAtTheScreenCentre) {
    EXPECT_FLOAT_EQ(CentreFactor({0.5f, 0.5f, 1}, 0.3f), 1);
    // 0.15 from the centre with a range of 0.3 gives 1 - 0.15 / 0.3 = 0.5.
    EXPECT_NEAR(CentreFactor({0.65f, 0.5f, 1}, 0.3f), 0.5f, 1e-5f);
    EXPECT_NEAR(CentreFactor({0.4f, 0.7f, 1}, 0.3f), 1.0f / 3.0f, 1e-5f); // the larger axis counts
    EXPECT_EQ(CentreFactor({0.9f, 0.5f, 1}, 0.3f), 0);
    // A range of zero gives 0 even at the very centre, not a division by zero.
    EXPECT_EQ(CentreFactor({0.5f, 0.5f, 1}, 0), 0);
}

TEST(HaloGeometryTest, TheEdgeBandIsZeroInsideAndRisesTowardTheBorder) {
    // The default band of a halo: 0.3 wide, reaching 0.1 beyond the screen, through the rising-falling curve.
    const AnimationCurve edgeCurve{{0, 0}, {0.5f, 1}, {1, 0}};
    EXPECT_EQ(EdgeBandPosition({0.5f, 0.5f, 1}, 0.3f, -0.1f), 0);
    EXPECT_FLOAT_EQ(edgeCurve.Evaluate(EdgeBandPosition({0.5f, 0.5f, 1}, 0.3f, -0.1f)), 0);
    // The point is 0.45 from the centre and the band begins at 0.3, so (0.45 - 0.3) / 0.6 = 0.25.
    // The outer edge, at 0.6, comes to 0.5, where the curve peaks.
    EXPECT_NEAR(EdgeBandPosition({0.05f, 0.5f, 1}, 0.3f, -0.1f), 0.25f, 1e-5f);
    EXPECT_NEAR(edgeCurve.Evaluate(0.25f), 0.5f, 1e-5f);
    EXPECT_NEAR(EdgeBandPosition({0.5f, 0.9f, 1}, 0.3f, -0.1f), 1.0f / 6.0f, 1e-5f); // the larger axis
    EXPECT_EQ(EdgeBandPosition({-0.5f, 0.5f, 1}, 0.3f, -0.1f), 0);                   // beyond the outer box
}

TEST(HaloGeometryTest, QuadCornersAreScaledAndTurnedAboutTheCentre) {
    const Vector3 centre{2, 3, 0};
    const auto flat = QuadCorners(centre, 1, 0.5f, 0);
    // The corner order is part of the contract: right top, right bottom, left top, left bottom,
    // with 1 and 0.5 as half-sizes.
    const Vector3 expectedFlat[] = {{3, 3.5f, 0}, {3, 2.5f, 0}, {1, 3.5f, 0}, {1, 2.5f, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(flat[i] == expectedFlat[i]) << i;
    }
    // A quarter turn brings the (1, 1) corner to (-sy, sx).
    const auto turned = QuadCorners(centre, 1, 0.5f, 90);
    // The offset (1, 0.5) turns into (-0.5, 1), which puts the corner at (1.5, 4).
    EXPECT_NEAR(turned[0].x, 1.5f, 1e-4f);
    EXPECT_NEAR(turned[0].y, 4.0f, 1e-4f);
    EXPECT_NEAR(turned[3].x, 2.5f, 1e-4f);
    EXPECT_NEAR(turned[3].y, 2.0f, 1e-4f);
}

TEST(HaloGeometryTest, ColoursBecomeTruncatedClampedBytes) {
    const Color32 bytes = ToBytes({0.7f, 1.5f, -0.2f, 0.999f});
    // 0.7 * 255 is 178.5 and 0.999 * 255 is about 254.7; rounding would give 179 and 255.
    EXPECT_EQ(bytes.r, 178);
    EXPECT_EQ(bytes.g, 255);
    EXPECT_EQ(bytes.b, 0);
    EXPECT_EQ(bytes.a, 254);
}

} // namespace
} // namespace sitework::test
