/*
 * Checks the control points, evaluation and sampling of a hose curve strung between two
 * transforms, and how box shapes compare with colliders. The hose tests share a fixture with two
 * fresh objects and one curve bound to them. Each test poses the ends and sets the handles first,
 * then has the curve compute its control points in world space or in the start's frame, and reads
 * the results.
 */
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "foundation/geometry/box_shape.h"
#include "machines/parts/hose_curve.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

class HoseCurveTest : public EngineTest {
protected:
    HoseCurveTest() {
        start = &GameObject::Create("Start").GetTransform();
        end = &GameObject::Create("End").GetTransform();
        curve.startTransform = start;
        curve.endTransform = end;
    }

    Ref<Transform> start;
    Ref<Transform> end;
    HoseCurve curve;
};

TEST_F(HoseCurveTest, AStraightHoseRunsThroughItsMiddle) {
    end->SetPosition({0, 0, 10});
    // With the least and greatest tangent equal, the handle has one possible length, so the
    // expected points are exact: each handle is its end's position plus the tangent, here 0 + 1
    // and 10 - 1 along z.
    curve.startTangentMin = curve.startTangentMax = {0, 0, 1};
    curve.endTangentMin = curve.endTangentMax = {0, 0, -1};
    curve.UpdateWorld();
    const Vector3 expected[] = {{0, 0, 0}, {0, 0, 1}, {0, 0, 9}, {0, 0, 10}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(curve.controlPoints[i] == expected[i]) << i;
    }
    curve.SetParameter(0.5f);
    // The cubic at one half weighs its points 1, 3, 3, 1 over 8: (0 + 3 + 27 + 10) / 8 = 5.
    EXPECT_TRUE(curve.Evaluate() == Vector3(0, 0, 5));
    // The tangent is the derivative over 3; along the hose, and its poses look along it.
    EXPECT_GT(curve.Tangent().z, 0);
}

TEST_F(HoseCurveTest, TheLocalCurveLiesInTheStartFrame) {
    start->SetPositionAndRotation({5, 1, 0}, Quaternion::Euler(0, 90, 0));
    end->SetPositionAndRotation({5, 1, 4}, Quaternion::Euler(0, 90, 0));
    curve.endTangentMin = curve.endTangentMax = {0, 0, 1};
    curve.UpdateLocal();
    EXPECT_TRUE(curve.controlPoints[0] == Vector3::Zero());
    EXPECT_TRUE(curve.controlPoints[1] == Vector3(0, 0, 1));
    // World +z is the start frame's -x; the end handle is in the end's frame, turned as the start is.
    EXPECT_TRUE(curve.controlPoints[3] == Vector3(-4, 0, 0));
    EXPECT_TRUE(curve.controlPoints[2] == Vector3(-4, 0, 1));
    EXPECT_TRUE(curve.referenceAxis == curve.controlPoints[3]);
    // The offset carries no rotation, so the first point, which lay at zero, lands exactly on the
    // offset.
    curve.TransformBy({{1, 2, 3}, Quaternion::Identity()});
    EXPECT_TRUE(curve.controlPoints[0] == Vector3(1, 2, 3));
}

TEST_F(HoseCurveTest, SamplingGivesAtLeastTwoPosesFromEndToEnd) {
    end->SetPosition({0, 2, 6});
    curve.endTangentMin = curve.endTangentMax = {0, 0, -1};
    // One sample cannot span both ends, so sampling raises the count to two and writes it back to
    // the field.
    curve.sampleCount = 1;
    const std::vector<PoseValue> two = curve.Sample();
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(curve.sampleCount, 2);
    curve.UpdateWorld();
    curve.sampleCount = 8;
    const std::vector<PoseValue> eight = curve.Sample();
    ASSERT_EQ(eight.size(), 8u);
    EXPECT_TRUE(eight.front().position == Vector3::Zero());
    EXPECT_NEAR((eight.back().position - Vector3(0, 2, 6)).Magnitude(), 0, 1e-4f);
    // The control points lie at z 0, 1, 5 and 6, which never fall back, so z must rise from each
    // pose to the next.
    for (std::size_t i = 1; i < eight.size(); ++i) {
        EXPECT_GT(eight[i].position.z, eight[i - 1].position.z) << i;
    }
}

TEST_F(HoseCurveTest, TheDefaultBoxMatchesAUnitColliderAtTheOrigin) {
    GameObject& box = GameObject::Create("Box");
    BoxCollider& collider = box.AddComponent<BoxCollider>();
    EXPECT_TRUE(BoxShape::Default().MatchesCollider(collider));
    // Only the centre moves and the size stays one, so the mismatch below can come from the centre
    // alone.
    collider.SetCenter({0, 0.5f, 0});
    EXPECT_FALSE(BoxShape::Default().MatchesCollider(collider));
    EXPECT_TRUE(BoxShape::FromCollider(collider).Equals({Vector3::One(), {0, 0.5f, 0}}));
}

} // namespace
} // namespace sitework::test
