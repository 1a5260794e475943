#include "machines/content_machine_fixture.h"
#include "machines/tools/digging_tool.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// The dealer's wheel loader, working, on four tiles of soil that meet under it.
class LoaderBucketTest : public ContentMachineTest {
protected:
    LoaderBucketTest() {
        LaySoil();
        loader = &SpawnOnGround("Loader", "machines/wheel_loader", 60);
        EXPECT_TRUE(loader->SetState(Machine::kWorking));
    }

    DiggingTool& Tool() { return PartOf<DiggingTool>(*loader, "Body/Boom/Bucket Lever/Bucket"); }
    /// Heights over the ground of the middle of the floor's underside and of the cutting edge, from the model.
    float FloorHeight() { return Tool().GetTransform().TransformPoint(Vector3{0, -0.55f, 0.8f}).y; }
    float EdgeHeight() { return Tool().GetTransform().TransformPoint(Tool().contactPoints.back()).y; }

    Machine* loader = nullptr;
};

/// Let down flat from high up, the bucket comes to rest on its floor with its edge on the ground, as a loader's bucket
/// is carried into a heap: it is held by its contacts, so the boom presses it no further, and it takes nothing.
TEST_F(LoaderBucketTest, ABucketLetDownFlatRestsOnItsFloor) {
    Axis("Boom", 1, 1);
    ASSERT_GT(FloorHeight(), 0.5f);
    Axis("Boom", -1, 4);
    EXPECT_TRUE(Tool().IsBlocked());
    EXPECT_GT(Tool().GetContactColliderCount(), 0);
    EXPECT_NEAR(FloorHeight(), 0, 0.03f) << "neither held in the air nor pressed into the ground";
    EXPECT_GT(EdgeHeight(), 0);
    EXPECT_LT(EdgeHeight(), 0.06f);
    EXPECT_EQ(Tool().GetFillLevel(), 0.0f);
}

/// The contacts that hold a bucket let down flat on the ground go with the work: switched to driving, the loader
/// carries no spheres under its bucket, which would drag on the ground and hold it back, and drives off.
TEST_F(LoaderBucketTest, ABucketLetDownFlatLetsTheLoaderDriveOff) {
    Axis("Boom", -1, 4);
    ASSERT_TRUE(Tool().IsBlocked());
    ASSERT_GT(Tool().GetContactColliderCount(), 0);
    ASSERT_TRUE(loader->SetState(Machine::kDriving));
    RunFrames(2);
    EXPECT_EQ(Tool().GetContactColliderCount(), 0);
    const Vector3 start = Tool().GetTransform().Position();
    Axis("Pedal", 1, 4);
    EXPECT_GT((Tool().GetTransform().Position() - start).Magnitude(), 4.0f);
}

} // namespace
} // namespace sitework::test
