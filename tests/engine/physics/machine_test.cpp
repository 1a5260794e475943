/*
 * Sets the rig's digger and crane on flat ground and checks that their links hold a load still,
 * change between moving and holding without a jump, and stop at their limits. Tickers take the
 * measurements inside FixedUpdate while the test runs time forward, and the checks read what they
 * gathered. Drive has to be in place before a link moves, because Follow keeps the target at the
 * pose reached, which is what Hold then keeps.
 */
#include "machine_rig.h"
#include "support/engine_test.h"

namespace sitework {
namespace {

using test::Link;
using test::Machine;

class Machines : public test::EngineTest {
protected:
    /// Lets every link follow its body while it moves, as the game's parts do.
    void Drive(std::vector<Link>& links) {
        GameObject::Create("Driver").AddComponent<test::FixedTicker>().tick = [&links] {
            for (Link& link : links) {
                link.Follow();
            }
        };
    }

    struct Steadiness {
        float sag = 0;    // the most that the tip fell below where it started, metres
        float jitter = 0; // the largest move of the tip in one step
    };

    /// Measured where game code sees the poses: in `FixedUpdate`, which is never interpolated.
    Steadiness Watch(const std::vector<const Machine*>& machines, double seconds) {
        // Filled on a machine's first tick, so that first sample gives no sag and no jitter. Tips
        // are taken in the chassis's space, which leaves out the rocking on the wheels.
        std::vector<std::optional<Vector3>> start(machines.size());
        std::vector<Vector3> last(machines.size());
        Steadiness seen;
        test::FixedTicker& watcher = GameObject::Create("Watcher").AddComponent<test::FixedTicker>();
        watcher.tick = [&] {
            for (std::size_t i = 0; i < machines.size(); ++i) {
                const Vector3 tip = machines[i]->TipInChassis();
                if (!start[i]) {
                    start[i] = last[i] = tip;
                }
                seen.sag = std::max(seen.sag, start[i]->y - tip.y);
                seen.jitter = std::max(seen.jitter, Vector3::Distance(tip, last[i]));
                last[i] = tip;
            }
        };
        RunSeconds(seconds);
        // The lambda refers to locals of this call while the watcher lives on in the world, so it
        // is taken off before returning.
        watcher.tick = nullptr;
        return seen;
    }
};

/// Follows a link's angle past a half turn.
struct AngleTracker {
    const Link* link;
    float total = 0;
    float last = 0;
    float largestStep = 0;

    void Sample() {
        const float now = link->Angle();
        // The shorter way round, so 179 to -179 counts as 2 degrees and not -358. This needs
        // samples less than a half turn apart.
        const float step = Mathf::DeltaAngle(last, now);
        total += step;
        largestStep = std::max(largestStep, std::abs(step));
        last = now;
    }
};

TEST_F(Machines, ArmAndBoomHoldTheirLoadsStill) {
    test::MakeGround();
    Machine digger = test::MakeDigger({0, 1.2f, 0});
    Machine crane = test::MakeCrane({30, 1.2f, 0});
    RunSeconds(2); // the wheels settle
    const Steadiness seen = Watch({&digger, &crane}, 10);
    EXPECT_LT(seen.sag, 0.002f);
    EXPECT_LT(seen.jitter, 0.001f);
    RecordProperty("sag_mm", std::to_string(seen.sag * 1000));
    RecordProperty("jitter_mm", std::to_string(seen.jitter * 1000));
}

TEST_F(Machines, SwitchingBetweenHoldAndMoveDoesNotKick) {
    test::MakeGround();
    Machine digger = test::MakeDigger({0, 1.2f, 0});
    Drive(digger.links);
    RunSeconds(2);
    Link& boom = digger.links[1];
    constexpr float kSpeed = -0.3f;                  // raises the boom
    // 0.3 rad/s over 5 + 3 + 2 m of links gives 0.06 m in a step of 0.02 s, so the bounds below
    // are 0.066 and 0.048 m.
    constexpr float kStepTravel = 0.3f * 10 * 0.02f; // of the tip, 10 m out

    Vector3 last = digger.TipInChassis();
    float largest = 0;
    const auto sample = [&] {
        const Vector3 tip = digger.TipInChassis();
        largest = std::max(largest, Vector3::Distance(tip, last));
        last = tip;
    };
    test::FixedTicker& watcher = GameObject::Create("Watcher").AddComponent<test::FixedTicker>();
    watcher.tick = sample;
    boom.Move(kSpeed);
    RunSeconds(1);
    EXPECT_LT(largest, kStepTravel * 1.1f) << "starting to move jumps";
    EXPECT_GT(largest, kStepTravel * 0.8f) << "the boom hardly moves";

    boom.Hold();
    // The stopping steps pass before the largest move is reset; their travel would otherwise count
    // as a shake of the hold.
    RunFixedSteps(2);
    const Vector3 held = digger.TipInChassis();
    largest = 0;
    RunSeconds(2);
    EXPECT_LT(largest, 0.0005f) << "holding springs back or shakes";
    EXPECT_LT(Vector3::Distance(digger.TipInChassis(), held), 0.001f);
}

TEST_F(Machines, SlewTurnsRoundAndLimitsHold) {
    test::MakeGround();
    Machine digger = test::MakeDigger({0, 1.2f, 0});
    Drive(digger.links);
    RunSeconds(1);
    Link& house = digger.links[0];
    AngleTracker slew{&house};
    GameObject::Create("Watcher").AddComponent<test::FixedTicker>().tick = [&] { slew.Sample(); };

    house.Move(1);
    // 8 rad is about 458 degrees, and a step turns 1.15 degrees, under the 1.5 allowed.
    RunSeconds(8);
    EXPECT_GT(slew.total, 400) << "the slew stops on its way round";
    EXPECT_LT(slew.largestStep, 1.5f) << "the slew jumps, near 180 degrees or elsewhere";
    house.Hold();
    RunFixedSteps(2);
    const float stopped = slew.total;
    RunSeconds(2);
    EXPECT_NEAR(slew.total, stopped, 0.01f);

    // Limits that span more than half a turn, as the house of a digger may have: from -30 to 190 degrees.
    house.joint->angularXMotion = ConfigurableJointMotion::Limited;
    // The limits run against Angle: -190 to 30 here is a turn from -30 to 190.
    house.joint->lowAngularXLimit.limit = -190;
    house.joint->highAngularXLimit.limit = 30;
    house.joint->SetConnectedBody(*digger.chassis); // a new zero, where the house stands now
    // Follow and Angle both measure from this frame, so it has to move to the joint's new zero
    // too.
    house.frameInConnected = Quaternion::Inverse(digger.chassis->GetTransform().Rotation()) *
                             house.body->GetTransform().Rotation() * house.frame;
    slew.total = 0;
    // The new zero changes the angle at once; taking it as the last sample keeps that change out
    // of the total.
    slew.last = house.Angle();
    house.Move(1);
    // Left free, the house would turn 286 degrees in five seconds, so it is the limit that stops
    // it at 190.
    RunSeconds(5);
    EXPECT_NEAR(slew.total, 190, 1.5f);
    house.Move(-1);
    RunSeconds(6);
    EXPECT_NEAR(slew.total, -30, 1.5f);

    Link& boom = digger.links[1];
    AngleTracker lift{&boom};
    lift.last = boom.Angle();
    GameObject::Create("Watcher").AddComponent<test::FixedTicker>().tick = [&] { lift.Sample(); };
    boom.joint->angularXMotion = ConfigurableJointMotion::Limited;
    boom.joint->lowAngularXLimit.limit = -10;
    boom.joint->highAngularXLimit.limit = 60;
    boom.Move(-0.5f);
    // Left free, the boom would turn 86 degrees; the upper limit of 60 stops it at an angle of
    // -60.
    RunSeconds(3);
    EXPECT_NEAR(lift.total, -60, 1);
    boom.Move(0.5f);
    RunSeconds(4);
    EXPECT_NEAR(lift.total, 10, 1);
}

} // namespace
} // namespace sitework
