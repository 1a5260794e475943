/*
 * Runs two joint-making components in a live physics scene: a hitch that ties a trailer to a
 * target point, and a sprung part that rides on its vehicle's body. Each fixture spawns the bodies
 * and adds the component, the test then changes its settings, and the joint is looked at only
 * after a fixed step has run. The tests read the joint's motions, drives and anchors, then let the
 * simulation move the bodies to see that the joint does what those say.
 */
#include "engine_api/physics/configurable_joint.h"
#include "engine_api/physics/rigidbody.h"
#include "support/engine_test.h"
#include "vehicle/addons/hitch_joint.h"
#include "vehicle/addons/sprung_part.h"

#include <gmock/gmock.h>

#include <limits>

namespace sitework {
namespace {

using Motion = ConfigurableJointMotion;
// Stands for a drive without a force limit in the expected JointDrive values.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

class HitchJointTest : public test::EngineTest {
protected:
    /// A fixed post, and a trailer a little behind it, hitched from its drawbar to the post's ball.
    HitchJoint& Hitch(HitchAxisMode mode) {
        // The ball lies at z = 0 - 0.5 and the drawbar at z = -2 + 1.5, both at height 2. The two
        // points therefore coincide from the start, and a locked joint has no gap to close.
        Spawn(R"(name: Post
position: [0, 2, 0]
Rigidbody: {mass: 100}
BoxCollider: {size: [0.2, 0.2, 0.2]}
children:
  - {name: Ball, position: [0, 0, -0.5]}
)");
        GameObject& trailer = Spawn(R"(name: Trailer
position: [0, 2, -2]
Rigidbody: {mass: 50}
BoxCollider: {size: [1, 0.5, 2]}
children:
  - {name: Drawbar, position: [0, 0, 1.5]}
)");
        post = GameObject::Find("Post")->GetComponent<Rigidbody>();
        // Kinematic, the post stays where it is under gravity and under the trailer's pull, so
        // every movement seen is the trailer's.
        post->SetKinematic(true);
        // The hitch sits on the drawbar, a child without a body, so the component has to find the
        // Rigidbody on the trailer above it.
        HitchJoint& hitch = trailer.GetTransform().Find("Drawbar")->GetGameObject().AddComponent<HitchJoint>();
        hitch.target = GameObject::Find("Post")->GetTransform().Find("Ball");
        for (HitchAxisSettings* axis :
             {&hitch.x, &hitch.y, &hitch.z, &hitch.angularX, &hitch.angularY, &hitch.angularZ}) {
            axis->mode = mode;
        }
        return hitch;
    }

    Ref<Rigidbody> post;
};

// Both sprung and free axes have the joint motion Free; what tells them apart is the drive. Y and
// Z turns share one drive on the joint, so with both sprung, Z's spring of 20 gives way to Y's 10.
TEST_F(HitchJointTest, EachAxisIsLockedFreeOrSprungAndTheSharedTurnDriveTakesTheSprungOne) {
    struct Case {
        HitchAxisMode angularY;
        HitchAxisMode angularZ;
        float expectedSpring;
    };
    // Y's drive spring is 10, Z's 20: the shared drive is Y's unless Z alone is sprung.
    for (const Case& c :
         {Case{HitchAxisMode::Free, HitchAxisMode::Sprung, 20}, Case{HitchAxisMode::Sprung, HitchAxisMode::Sprung, 10},
          Case{HitchAxisMode::Sprung, HitchAxisMode::Free, 10}, Case{HitchAxisMode::Free, HitchAxisMode::Free, 0}}) {
        HitchJoint& live = Hitch(HitchAxisMode::Free);
        live.angularY = {c.angularY, 10, 1, 500};
        live.angularZ = {c.angularZ, 20, 2, 600};
        // The joint is built from the settings in this step, so the axes must be set before it.
        RunFixedSteps(1);
        ASSERT_TRUE(live.GetJoint());
        EXPECT_EQ(live.GetJoint()->angularYZDrive.positionSpring, c.expectedSpring);
        EXPECT_EQ(live.GetJoint()->angularZMotion, Motion::Free);
        // The objects are looked up by name. The old pair must be gone before the next round
        // spawns its own, or Find could return a body of the round before.
        Destroy(GameObject::Find("Post"));
        Destroy(GameObject::Find("Trailer"));
        RunFrames(1);
    }
}

TEST_F(HitchJointTest, AllFreeNothingDrivesAndAllLockedTheTwoPointsStayTogether) {
    HitchJoint& free = Hitch(HitchAxisMode::Free);
    // The spring, damper and force of 5 are there to be ignored: the axis is free, so none of them
    // may reach the joint.
    free.x = {HitchAxisMode::Free, 5, 5, 5};
    RunFixedSteps(1);
    const Ref<ConfigurableJoint> joint = free.GetJoint();
    ASSERT_TRUE(joint);
    EXPECT_EQ(joint->GetGameObject().Name(), "Trailer") << "the joint goes on the body that carries the hitch";
    for (Motion motion : {joint->xMotion, joint->yMotion, joint->zMotion, joint->angularXMotion, joint->angularYMotion,
                          joint->angularZMotion}) {
        EXPECT_EQ(motion, Motion::Free);
    }
    EXPECT_EQ(joint->xDrive, (JointDrive{0, 0, kInfinity})) << "a free axis has no drive, whatever its spring";
    EXPECT_EQ(joint->ConnectedBody(), post);
    EXPECT_TRUE(joint->enableCollision);
    // Each anchor is in the space of its own body: the drawbar's place on the trailer and the
    // ball's place on the post.
    EXPECT_EQ(joint->Anchor(), Vector3(0, 0, 1.5f));
    EXPECT_EQ(joint->ConnectedAnchor(), Vector3(0, 0, -0.5f));
    // Free, the trailer falls away.
    RunSeconds(1);
    // From height 2, a second of free fall covers about 4.9 under ordinary gravity, well past 0.
    EXPECT_LT(GameObject::Find("Trailer")->GetTransform().Position().y, 0);

    free.SetEnabled(false);
    RunFrames(1);
    EXPECT_FALSE(GameObject::Find("Trailer")->GetComponent<ConfigurableJoint>()) << "switched off, the joint goes";
}

TEST_F(HitchJointTest, LockedTheTrailerHangsFromTheBallAndASprungAxisTakesItsDrive) {
    HitchJoint& hitch = Hitch(HitchAxisMode::Locked);
    // Needed for the change of angularX further down, which is made after the joint exists.
    hitch.updateMode = JointUpdateMode::EveryStep;
    RunSeconds(1);
    const Ref<ConfigurableJoint> joint = hitch.GetJoint();
    ASSERT_TRUE(joint);
    EXPECT_EQ(joint->yMotion, Motion::Locked);
    const Vector3 drawbar = GameObject::Find("Trailer")->GetTransform().Find("Drawbar")->Position();
    EXPECT_LT(Vector3::Distance(drawbar, Vector3(0, 2, -0.5f)), 0.05f) << "held at the ball";
    // The height also shows that the turns are locked. Held at the drawbar alone, the trailer
    // would swing down about the ball.
    EXPECT_NEAR(GameObject::Find("Trailer")->GetTransform().Position().y, 2, 0.05f);

    // Reconfigured every step, a change takes hold at once.
    hitch.angularX = {HitchAxisMode::Sprung, 300, 30, 1000};
    RunFixedSteps(1);
    // The joint pointer was taken before the change, so this also shows that the existing joint is
    // altered and not replaced by another.
    EXPECT_EQ(joint->angularXMotion, Motion::Free);
    EXPECT_EQ(joint->angularXDrive, (JointDrive{300, 30, 1000}));
}

TEST_F(HitchJointTest, RestingWithItsTargetTheBodyIsHeldWhileTheTargetIsAndLetGoWithIt) {
    HitchJoint& hitch = Hitch(HitchAxisMode::Locked);
    hitch.restsWithTarget = true;
    Rigidbody& trailer = *GameObject::Find("Trailer")->GetComponent<Rigidbody>();
    // Set to differ from the post's mode, so that both the switch to None and the later return to
    // Interpolate can be seen.
    trailer.interpolation = RigidbodyInterpolation::Interpolate;
    RunFixedSteps(2);
    EXPECT_TRUE(trailer.IsKinematic()) << "the post is held still";
    EXPECT_EQ(trailer.interpolation, RigidbodyInterpolation::None) << "shown as the post is";

    post->SetKinematic(false);
    post->SetVelocity({0, 0, 3});
    RunFixedSteps(1);
    EXPECT_FALSE(trailer.IsKinematic());
    EXPECT_EQ(trailer.interpolation, RigidbodyInterpolation::Interpolate);
    RunSeconds(0.5);
    // The post's momentum of 100 x 3 is shared with the trailer's 50, which gives about 2 a
    // second. In half a second the trailer goes from z = -2 to about -1; left behind, it would
    // still be at -2.
    EXPECT_GT(trailer.GetTransform().Position().z, -1.5f) << "it goes where the post goes";

    // A body that something else holds is left to it, held or not.
    trailer.SetKinematic(true);
    // The order matters: the trailer is already held when the post becomes held. The hitch must
    // not count that hold as its own, or it would let the trailer go when the post is let go.
    post->SetKinematic(true);
    RunFixedSteps(1);
    post->SetKinematic(false);
    RunFixedSteps(1);
    EXPECT_TRUE(trailer.IsKinematic());
}

TEST_F(HitchJointTest, WithoutATargetNothingIsMadeAndWithoutABodyItWarnsAndSwitchesOff) {
    HitchJoint& loose = GameObject::Create("Loose").AddComponent<HitchJoint>();
    GameObject& ball = GameObject::Create("Ball");
    RunFixedSteps(1);
    EXPECT_TRUE(loose.IsEnabled());
    EXPECT_FALSE(loose.GetJoint());
    // Checked before the second hitch exists, so the one warning expected at the end can only be
    // the second hitch's.
    EXPECT_THAT(TakeWarnings(), testing::IsEmpty());

    HitchJoint& bodiless = GameObject::Create("Bodiless").AddComponent<HitchJoint>();
    // Now there is a target but no Rigidbody to carry the joint. That is reported and ends in a
    // disabled component, whereas a missing target is waited out quietly.
    bodiless.target = &ball.GetTransform();
    RunFixedSteps(1);
    EXPECT_FALSE(bodiless.IsEnabled());
    EXPECT_FALSE(bodiless.GetJoint());
    EXPECT_THAT(TakeWarnings(), testing::ElementsAre(testing::HasSubstr("Bodiless")));
}

class SprungPartTest : public test::EngineTest {
protected:
    /// A cab on a chassis that floats, free of gravity.
    SprungPart& Cab(std::string_view extra = "") {
        // The extra text is pasted after the cab's last line. It must be whole YAML lines indented
        // by four spaces, so that they land among the cab's own components.
        GameObject& chassis = Spawn(std::string(R"(name: Chassis
position: [0, 1, 0]
Rigidbody: {mass: 1000, useGravity: false, interpolation: Interpolate}
BoxCollider: {size: [2, 0.4, 6]}
children:
  - name: Cab
    position: [0, 1.5, 2]
    BoxCollider: {size: [2, 1.4, 1.6]}
)") + std::string(extra));
        chassisBody = chassis.GetComponent<Rigidbody>();
        return chassis.GetTransform().Find("Cab")->GetGameObject().AddComponent<SprungPart>();
    }

    Ref<Rigidbody> chassisBody;
};

// With its default axes the part is locked in all six directions. It still gets a body and a joint
// of its own, so holding the rest pose is the joint's work.
TEST_F(SprungPartTest, LockedEverywhereThePartHasALightBodyHeldAtItsRestPose) {
    SprungPart& cab = Cab();
    cab.useGravity = false;
    RunFixedSteps(1);
    ASSERT_TRUE(cab.GetBody());
    ASSERT_TRUE(cab.GetJoint());
    EXPECT_EQ(cab.GetBody()->Mass(), 0.5f);
    EXPECT_FALSE(cab.GetBody()->useGravity);
    EXPECT_EQ(cab.GetBody()->angularDrag, 0);
    EXPECT_EQ(cab.GetJoint()->ConnectedBody(), chassisBody);
    EXPECT_EQ(cab.GetJoint()->Anchor(), Vector3(0, -0.5f, 0));
    // The pivot is 0.5 below the cab's centre, and the cab sits at (0, 1.5, 2) on the chassis: 1.5
    // - 0.5 = 1.
    EXPECT_EQ(cab.GetJoint()->ConnectedAnchor(), Vector3(0, 1, 2)) << "the pivot, in the chassis' space";
    const ConfigurableJoint& joint = *cab.GetJoint();
    for (Motion motion : {joint.xMotion, joint.yMotion, joint.zMotion, joint.angularXMotion, joint.angularYMotion,
                          joint.angularZMotion}) {
        EXPECT_EQ(motion, Motion::Locked);
    }
    EXPECT_EQ(joint.angularXDrive, (JointDrive{0, 0, 0}));
    RunFixedSteps(1);
    EXPECT_EQ(cab.GetBody()->interpolation, RigidbodyInterpolation::Interpolate) << "it moves as the chassis shows";

    chassisBody->SetVelocity({0, 0, 10});
    RunSeconds(1);
    // Measured in the chassis' space, so the distance travelled drops out and only slip against
    // the chassis remains.
    const Vector3 local = chassisBody->GetTransform().InverseTransformPoint(cab.GetTransform().Position());
    EXPECT_LT(Vector3::Distance(local, Vector3(0, 1.5f, 2)), 0.02f) << "held, it rides along";
}

TEST_F(SprungPartTest, SprungItPitchesAsTheChassisPullsAwayAndSwitchedOffItIsAPlainChildAtRestEachTime) {
    SprungPart& cab = Cab();
    cab.updateMode = JointUpdateMode::EveryStep;
    // Rotation mode turns the longitudinal spring into a pitch about X, so angularX is freed and
    // driven while z stays locked.
    cab.longitudinal = {SprungAxisMode::Rotation, 50, 2};
    cab.vertical.mode = 1;
    RunFixedSteps(1);
    ASSERT_TRUE(cab.GetJoint());
    EXPECT_EQ(cab.GetJoint()->angularXMotion, Motion::Free);
    EXPECT_EQ(cab.GetJoint()->angularXDrive, (JointDrive{50, 2, kInfinity}));
    // Slack, the pitch shows at once: the engine's drives follow their target with any force they need.
    cab.longitudinal = {SprungAxisMode::Rotation, 0, 0};
    cab.useGravity = false;
    EXPECT_EQ(cab.GetJoint()->zMotion, Motion::Locked);
    EXPECT_EQ(cab.GetJoint()->yMotion, Motion::Free);
    // Only the mode of the vertical axis was set, so 200 and 10 are the spring and damper it has
    // by default.
    EXPECT_EQ(cab.GetJoint()->yDrive, (JointDrive{200, 10, kInfinity}));
    EXPECT_EQ(cab.GetJoint()->angularYMotion, Motion::Locked);

    // The second round shows that switching off and on again leaves no lean or speed behind and
    // that the part can be sprung anew.
    for (int time = 0; time < 2; ++time) {
        // The chassis pulls away hard: the cab on its pivot leans back.
        for (int step = 0; step < 10; ++step) {
            // A force acts for one step only, so it is added again before each. 20000 on a mass of
            // 1000 is an acceleration of about 20.
            chassisBody->AddForce({0, 0, 20000});
            RunFixedSteps(1);
        }
        const Quaternion relative = Quaternion::Inverse(chassisBody->Rotation()) * cab.GetTransform().Rotation();
        EXPECT_GT(Quaternion::Angle(relative, Quaternion::Identity()), 1.0f) << "round " << time;

        cab.SetEnabled(false);
        // Pose and GetBody() are checked with no frame in between: SetEnabled(false) must restore
        // them itself. The components are checked only after a frame has run.
        EXPECT_EQ(cab.GetTransform().LocalPosition(), Vector3(0, 1.5f, 2));
        EXPECT_EQ(cab.GetTransform().LocalRotation(), Quaternion::Identity());
        EXPECT_FALSE(cab.GetBody());
        RunFrames(1);
        EXPECT_FALSE(cab.GetComponent<Rigidbody>());
        EXPECT_FALSE(cab.GetComponent<ConfigurableJoint>());
        chassisBody->SetVelocity({});
        cab.SetEnabled(true);
        RunFixedSteps(1);
        ASSERT_TRUE(cab.GetBody()) << "round " << time;
    }
}

/// A vehicle set down elsewhere (placed, recovered, delivered) takes its sprung part along, at rest.
TEST_F(SprungPartTest, ThePartGoesWithItsVehicleWhenTheVehicleIsSetDownElsewhere) {
    SprungPart& cab = Cab();
    cab.longitudinal = {SprungAxisMode::Rotation, 50, 2};
    cab.useGravity = false;
    RunSeconds(0.5);
    ASSERT_TRUE(cab.GetBody());
    // Moves the chassis about 360 units in one go through its transform, with no velocity. A part
    // left behind would be hauled across that distance by its joint, which the speed check at the
    // end would show.
    chassisBody->GetTransform().SetPosition({300, 1, -200});
    chassisBody->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    RunFixedSteps(1);
    // A lambda, because the position has to be worked out afresh at each check, from where both
    // bodies are by then.
    const auto local = [&] { return chassisBody->GetTransform().InverseTransformPoint(cab.GetTransform().Position()); };
    EXPECT_LT(Vector3::Distance(local(), Vector3(0, 1.5f, 2)), 0.05f) << "set down with it, at its rest pose";
    RunSeconds(1);
    EXPECT_LT(Vector3::Distance(local(), Vector3(0, 1.5f, 2)), 0.05f);
    EXPECT_LT(cab.GetBody()->Velocity().Magnitude(), 0.1f) << "not flung after it";
}

TEST_F(SprungPartTest, APartWithABodyOfItsOwnOrNoneAboveItWarnsAndStaysOff) {
    // The chassis above is a fit body to join to, so the cab's own Rigidbody is the only reason to
    // refuse.
    SprungPart& cab = Cab("    Rigidbody: {mass: 2}\n");
    RunFixedSteps(2);
    EXPECT_FALSE(cab.IsEnabled());
    EXPECT_FALSE(cab.GetJoint());

    SprungPart& loose = GameObject::Create("Loose").AddComponent<SprungPart>();
    RunFixedSteps(2);
    EXPECT_FALSE(loose.IsEnabled());
    EXPECT_FALSE(loose.GetBody());
    // One warning each, in the order in which the parts were stepped: two steps per part must not
    // repeat it.
    EXPECT_THAT(TakeWarnings(), testing::ElementsAre(testing::HasSubstr("Cab"), testing::HasSubstr("Loose")));
}

} // namespace
} // namespace sitework
