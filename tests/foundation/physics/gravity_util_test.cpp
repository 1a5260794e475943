/*
 * Checks that GravityUtil keeps its own copy of the engine's gravity, as a magnitude and an upward
 * direction, and that ColliderUtil measures how far a box reaches from its object's origin. The
 * copy follows GravityUtil::SetGravity and Refresh, not changes made directly through Physics.
 */
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/physics.h"
#include "foundation/physics/collider_util.h"
#include "foundation/physics/gravity_util.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

class GravityUtilTest : public test::EngineTest {};

TEST_F(GravityUtilTest, UpIsAgainstGravity) {
    Physics::SetGravity({0, -9.81f, 0});
    // Needed because the line before bypasses the cache.
    GravityUtil::Refresh();
    EXPECT_FLOAT_EQ(GravityUtil::GetMagnitude(), 9.81f);
    EXPECT_TRUE(GravityUtil::GetDirection().Equals({0, 1, 0}));

    GravityUtil::SetGravity({0, 0, 0});
    EXPECT_EQ(GravityUtil::GetMagnitude(), 0);
    // Zero gravity has no direction; the result is the zero vector and not a division by zero
    // length.
    EXPECT_TRUE(GravityUtil::GetDirection().Equals(Vector3::Zero()));
    EXPECT_TRUE(Physics::Gravity().Equals(Vector3::Zero()));
}

TEST_F(GravityUtilTest, AChangeElsewhereIsSeenOnlyAfterARefresh) {
    GravityUtil::SetGravity({0, -10, 0});
    Physics::SetGravity({0, -20, 0});
    EXPECT_EQ(GravityUtil::GetMagnitude(), 10);
    GravityUtil::SetGravity({0, -20, 0}); // the same as the engine's: the cache is not touched
    EXPECT_EQ(GravityUtil::GetMagnitude(), 10);
    GravityUtil::Refresh();
    EXPECT_EQ(GravityUtil::GetMagnitude(), 20);
}

TEST_F(GravityUtilTest, TheLargestExtentCountsTheCentreOffset) {
    struct Case {
        Vector3 size;
        Vector3 center;
        float extent;
    };
    // The reach on an axis is the offset's absolute value plus half the size, and the largest axis
    // wins: the last box gives 3 + 1 = 4 though its offset is negative.
    for (const Case& test :
         {Case{{2, 1, 4}, {0, 0.5f, 0}, 2}, Case{{4, 2, 8}, {0, 0, 0}, 4}, Case{{2, 2, 2}, {-3, 0, 0}, 4}}) {
        BoxCollider& box = GameObject::Create("Box").AddComponent<BoxCollider>();
        box.SetSize(test.size);
        box.SetCenter(test.center);
        EXPECT_FLOAT_EQ(ColliderUtil::GetMaxExtent(box), test.extent) << test.size.x;
    }
}

} // namespace
} // namespace sitework
