/*
 * Checks how a pose compares, when two poses count as near, and how points and directions pass
 * between a pose's frame and the world, along with the quaternion helpers for approximate equality
 * and normalising.
 */
#include "foundation/math/pose_value.h"
#include "foundation/math/quaternion_util.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

TEST(PoseValueTest, ComparesPositionsAsTheEngineComparesVectors) {
    const PoseValue pose{{1, 2, 3}, Quaternion::Euler(0, 30, 0)};
    // A difference of 0.000005 still counts as equal and one of 0.00002 does not, so the cut-off
    // lies between them.
    EXPECT_EQ(pose, (PoseValue{{1.000005f, 2, 3}, pose.rotation}));
    EXPECT_NE(pose, (PoseValue{{1.00002f, 2, 3}, pose.rotation}));
    EXPECT_NE(pose, (PoseValue{pose.position, Quaternion::Euler(0, 31, 0)}));
    // A rotation of 40 degrees does not stop a pose from being zero; the position decides.
    EXPECT_TRUE((PoseValue{{0, 0, 0}, Quaternion::Euler(40, 0, 0)}).IsZero());
}

TEST(PoseValueTest, IsNearWithinAFixedDistanceAndOneDegree) {
    const PoseValue pose{{100, 0, 0}, Quaternion::Euler(0, 45, 0)};
    // Far from the origin, a pose is not near the origin just because it is far.
    EXPECT_FALSE(pose.IsNear(Vector3::Zero(), pose.rotation));
    // Off by 0.005 and half a degree is near. An offset of 0.02 or a turn of 1.5 degrees is each
    // enough to fail.
    EXPECT_TRUE(pose.IsNear({100.005f, 0, 0}, Quaternion::Euler(0, 45.5f, 0)));
    EXPECT_FALSE(pose.IsNear({100, 0.02f, 0}, pose.rotation));
    EXPECT_FALSE(pose.IsNear(PoseValue{pose.position, Quaternion::Euler(0, 46.5f, 0)}));
}

TEST(PoseValueTest, CarriesPointsBetweenFrames) {
    const PoseValue frame{{1, 0, 0}, Quaternion::Euler(0, 90, 0)};
    // A yaw of 90 degrees turns +z into +x, so (0, 0, 2) becomes (2, 0, 0), and adding the frame's
    // position gives (3, 0, 0). A direction gets the turn without the offset.
    const Vector3 world = frame.TransformPoint({0, 0, 2});
    EXPECT_EQ(world, Vector3(3, 0, 0));
    EXPECT_EQ(frame.InverseTransformPoint(world), Vector3(0, 0, 2));
    EXPECT_EQ(frame.TransformDirection({0, 0, 1}), Vector3(1, 0, 0));
}

TEST(QuaternionUtilTest, TreatsOppositeSignsAsOneRotation) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_TRUE(QuaternionUtil::ApproximatelyEqual(q, {-q.x, -q.y, -q.z, -q.w}, 0.01f));
    // The two rotations differ by 2 degrees about one axis, so the limits 1.9 and 2.1 bracket the
    // angle.
    EXPECT_FALSE(QuaternionUtil::ApproximatelyEqual(q, Quaternion::Euler(10, 20, 32), 1.9f));
    EXPECT_TRUE(QuaternionUtil::ApproximatelyEqual(q, Quaternion::Euler(10, 20, 32), 2.1f));
    const Quaternion half = QuaternionUtil::Normalize({0, 0, 0, 2});
    EXPECT_TRUE(half.Equals(Quaternion::Identity()));
    // A zero quaternion has no length to divide by, so the result falls back to identity.
    EXPECT_TRUE(QuaternionUtil::Normalize(Quaternion::Zero()).Equals(Quaternion::Identity()));
}

} // namespace
} // namespace sitework
