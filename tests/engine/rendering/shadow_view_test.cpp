/*
 * Fits a shadow view to a camera and checks it through the matrix that takes world points to
 * shadow space. Points in the middle of the camera's view must land between 0 and 1 on each axis,
 * and sliding the camera must shift the map by whole texels.
 */
#include "engine/rendering/shadow_view.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sitework {
namespace {

constexpr int kResolution = 1024;
const Vector3 kLight = Vector3(0.3f, -0.8f, 0.5f).Normalized();

engine::ShadowView Fit(const Vector3& position, const Vector3& forward) {
    return engine::ShadowView::Fit(position, forward, 60, 16.0f / 9.0f, 70, kLight, kResolution);
}

TEST(ShadowViewTest, CoversTheViewAndMovesInWholeTexelsSoThatEdgesDoNotCrawl) {
    const Vector3 forward = Vector3(0, -0.2f, 1).Normalized();
    const engine::ShadowView view = Fit({0, 5, 0}, forward);
    for (const float distance : {1.0f, 30.0f, 65.0f}) {
        const Vector3 seen = view.worldToShadow.MultiplyPoint(Vector3{0, 5, 0} + forward * distance);
        EXPECT_GT(std::min({seen.x, seen.y, seen.z}), 0) << distance;
        EXPECT_LT(std::max({seen.x, seen.y, seen.z}), 1) << distance;
    }

    // A fixed point in the world lands on the same place within a texel, however the camera slides.
    const Vector3 mark{3, 0, 20};
    // Scaled by the resolution so that 1 is one texel: 3 / 1024 in shadow space reads as 3.
    const Vector3 before = view.worldToShadow.MultiplyPoint(mark) * kResolution;
    for (const float step : {0.013f, 0.21f, 1.7f}) {
        const Vector3 after = Fit({step, 5, step * 0.5f}, forward).worldToShadow.MultiplyPoint(mark) * kResolution;
        const float shift = after.x - before.x;
        // Only the fraction counts: a shift of 2.995 is within 0.01 of 3 and passes, 2.5 does not.
        EXPECT_NEAR(shift, std::round(shift), 1e-2f) << step;
        EXPECT_NEAR(after.y - before.y, std::round(after.y - before.y), 1e-2f) << step;
    }
}

} // namespace
} // namespace sitework
