/*
 * Drives one weightless part on a ConfigurableJoint and compares where it stands after a counted
 * number of fixed steps with where its targets should have put it. Slider hands over a part with
 * its six motions locked; a test then frees or limits what it drives, picks a drive, sets a target
 * and steps before it reads the pose. The signs matter: a target position, target rotation or
 * linear target velocity moves the part the opposite way, while a target angular velocity turns it
 * the same way.
 */
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/configurable_joint.h"
#include "engine_api/physics/physics.h"
#include "engine_api/physics/rigidbody.h"
#include "support/engine_test.h"

#include <functional>
#include <string>

namespace sitework {
namespace {

constexpr JointDrive kHold{1e9f, 1, 9999999};
constexpr JointDrive kMove{0, 9999, 99};

class Joints : public test::EngineTest {
protected:
    /// A free body hanging on a joint to the world, without gravity.
    ConfigurableJoint& Slider() {
        Physics::SetGravity({});
        GameObject& part = GameObject::Create("Part");
        part.GetTransform().SetPosition({0, 2, 0});
        part.AddComponent<BoxCollider>();
        part.AddComponent<Rigidbody>().SetInertiaTensor(Vector3::One());
        auto& joint = part.AddComponent<ConfigurableJoint>();
        // With everything locked first, a test moves the part only along what it opens afterwards.
        joint.xMotion = joint.yMotion = joint.zMotion = ConfigurableJointMotion::Locked;
        joint.angularXMotion = joint.angularYMotion = joint.angularZMotion = ConfigurableJointMotion::Locked;
        return joint;
    }

    // A turn by a about x has the quaternion parts x = sin(a/2) and w = cos(a/2): for 30 degrees
    // 0.259 and 0.966, whose atan2 is 15 degrees, doubled to 30. It holds for a part turned about
    // x alone.
    static float TurnAboutX(const Transform& transform) {
        const Quaternion q = transform.Rotation();
        return 2 * std::atan2(q.x, q.w) * Mathf::kRad2Deg;
    }
};

TEST_F(Joints, DrivesRunAgainstTheOwnBody) {
    ConfigurableJoint& joint = Slider();
    Transform& part = joint.GetTransform();
    joint.angularXMotion = ConfigurableJointMotion::Free;
    joint.angularXDrive = kMove;
    joint.targetAngularVelocity = {1, 0, 0};
    // Twenty-five steps of 0.02 s at 1 rad/s make 0.5 rad, about 28.6 degrees.
    RunFixedSteps(25);
    EXPECT_NEAR(TurnAboutX(part), 0.5f * Mathf::kRad2Deg, 1.0f) << "a positive turn rate turns the own body on";

    joint.angularXDrive = kHold;
    joint.targetAngularVelocity = {};
    joint.targetRotation = Quaternion::Euler(-30, 0, 0);
    RunFixedSteps(5);
    EXPECT_NEAR(TurnAboutX(part), 30, 0.01f) << "the target rotation is the inverse of the body's";

    joint.angularXMotion = ConfigurableJointMotion::Locked;
    joint.xMotion = ConfigurableJointMotion::Free;
    joint.xDrive = kHold;
    joint.targetPosition = {-0.5f, 0, 0};
    RunFixedSteps(5);
    EXPECT_NEAR(part.Position().x, 0.5f, 1e-3f) << "the body moves by minus the target";

    joint.xDrive = kMove;
    joint.targetVelocity = {-1, 0, 0};
    // Half a second at 1 m/s takes the part from 0.5 to 1.0.
    RunFixedSteps(25);
    EXPECT_NEAR(part.Position().x, 1.0f, 0.02f) << "a negative target velocity moves the body along the axis";
}

TEST_F(Joints, AJointStandingStillOnAKinematicBodyTakesEachNewTargetAtOnce) {
    // A part of a machine held in the yard: its base never sleeps, and the part stands still on its hold.
    Physics::SetGravity({});
    GameObject& base = GameObject::Create("Base");
    base.GetTransform().SetPosition({0, 2, -3});
    base.AddComponent<BoxCollider>();
    Rigidbody& held = base.AddComponent<Rigidbody>();
    held.SetKinematic(true);
    ConfigurableJoint& joint = Slider();
    joint.SetConnectedBody(held);
    joint.xMotion = ConfigurableJointMotion::Free;
    joint.xDrive = kHold;
    joint.angularXMotion = ConfigurableJointMotion::Free;
    joint.angularXDrive = kHold;
    Transform& part = joint.GetTransform();
    RunFixedSteps(60);
    // The rows run in order on one joint, so the expected x and turn carry over: the weaker hold
    // still expects the 0.5 and 30 that the two rows before it reached.
    const struct {
        std::string change;
        std::function<void()> make;
        float x;
        float turn;
        bool held = true;
    } changes[] = {
        {"a target along the axis", [&] { joint.targetPosition = {-0.5f, 0, 0}; }, 0.5f, 0},
        {"a target turn", [&] { joint.targetRotation = Quaternion::Euler(-30, 0, 0); }, 0.5f, 30},
        {"a weaker hold that keeps the same place", [&] { joint.xDrive.maximumForce = 1e6f; }, 0.5f, 30},
        {"a speed along the axis",
         [&] {
             joint.xDrive = kMove;
             joint.targetVelocity = {-1, 0, 0};
         },
         1.0f, 30, false},
        {"held where it came",
         [&] {
             // The part stands near 1.0 after the row before, so this target brings it a further
             // 0.25 m.
             joint.xDrive = kHold;
             joint.targetVelocity = {};
             joint.targetPosition = {-1.25f, 0, 0};
         },
         1.25f, 30},
    };
    for (const auto& [change, make, x, turn, held] : changes) {
        make();
        RunFixedSteps(25);
        EXPECT_NEAR(part.Position().x, x, 0.02f) << change;
        EXPECT_NEAR(TurnAboutX(part), turn, 0.1f) << change;
        if (held) {
            RunFixedSteps(25); // standing still on it
            EXPECT_NEAR(part.Position().x, x, 0.02f) << change << ", held";
        }
    }
}

TEST_F(Joints, AHoldAtEitherLimitOfAHingeStaysThere) {
    // A part driven up to its stop is held where it stands: a target on the lower limit, or a rounding beyond it,
    // must not read as a full turn away and send the part across to the other stop.
    struct Case {
        float target;
        const char* what;
    };
    for (const Case& c : {Case{-40, "on the lower limit"}, Case{-40.0001f, "a rounding beyond the lower limit"},
                          Case{30, "on the upper limit"}, Case{-10, "between the limits"}}) {
        SCOPED_TRACE(c.what);
        ConfigurableJoint& joint = Slider();
        joint.angularXMotion = ConfigurableJointMotion::Limited;
        // Limits count in the target's sense, against the measured turn: -40 to 30 lets the part
        // read from -30 to 40 degrees, and a target of -40 is expected as a turn of 40.
        joint.lowAngularXLimit.limit = -40;
        joint.highAngularXLimit.limit = 30;
        joint.angularXDrive = kHold;
        joint.targetRotation = Quaternion::Euler(c.target, 0, 0);
        RunFixedSteps(30);
        EXPECT_NEAR(TurnAboutX(joint.GetTransform()), -c.target, 0.5f);
        // A destroyed object does not go at once, so a step passes before the next case builds its
        // part in the same place.
        Destroy(joint.GetGameObject());
        RunFixedSteps(1);
    }
}

} // namespace
} // namespace sitework
