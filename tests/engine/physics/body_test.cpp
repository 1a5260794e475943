/*
 * Exercises rigidbodies in a running engine: sleep and waking, bodies added and removed at run
 * time, nesting, kinematic travel, poses sent to a body, interpolation and repeatable settling. A
 * pose lives twice, in the body and in its object's transform. A fixed step of 0.02 s moves the
 * bodies and writes the result to the transforms, while a transform that a test writes counts as a
 * teleport and shows in the body at once. The tests drive one side, let steps run and compare the
 * two. Where gravity would blur the numbers it is set to zero, so distance is velocity times time.
 */
#include "engine_api/objects/update_waits.h"
#include "engine_api/physics/sphere_collider.h"
#include "engine_api/time/time.h"
#include "machine_rig.h"
#include "support/engine_test.h"

#include <functional>
#include <string>
#include <vector>

namespace sitework {
namespace {

class Bodies : public test::EngineTest {
protected:
    // Makes a box of unit size, `at` being its centre in world coordinates under a parent too. It
    // is static until the caller adds a Rigidbody.
    static GameObject& Crate(std::string name, const Vector3& at, Ref<Transform> parent = {}) {
        GameObject& crate = GameObject::Create(std::move(name), parent);
        crate.GetTransform().SetPosition(at);
        crate.AddComponent<BoxCollider>();
        return crate;
    }
};

/// Counts its physics steps, and waits out of them while its body sleeps when told.
class SleepWaiter final : public Behaviour {
public:
    Ref<Rigidbody> body;
    int steps = 0;

    void Wait() {
        // Zeroed before the wait, so that the count afterwards holds steps since the call and
        // nothing from the fall. `body` must be set by then.
        steps = 0;
        SuspendUpdatesWhileAsleep(*this, *body);
    }

private:
    void FixedUpdate() override { ++steps; }
};

TEST_F(Bodies, WhatWaitsOnASleepingBodyComesBackWhateverWakesIt) {
    struct Cause {
        std::string name;
        std::function<void(Rigidbody&)> apply;
    };
    // Each cause is tried in an engine of its own, so it has to bring the waiter back unaided by
    // the ones before. The falling crate starts at y = 1.45, its underside at 0.95 and so 0.05
    // inside the resting crate, whose top is at 1; contact comes at once.
    const std::vector<Cause> causes{
        {"woken", [](Rigidbody& body) { body.WakeUp(); }},
        {"pushed", [](Rigidbody& body) { body.AddForce({0, 0, 5}); }},
        {"moved", [](Rigidbody& body) { body.GetTransform().SetPosition({0, 0.6f, 0}); }},
        {"switched off", [](Rigidbody& body) { body.SetEnabled(false); }},
        {"switched off, and a query brings the world up to date before it looks",
         [](Rigidbody& body) {
             // The query takes in the change ahead of the next step, and the waiter must come back
             // all the same.
             body.SetEnabled(false);
             Physics::Raycast({{0, 5, 0}, Vector3::Down()}, 10);
         }},
        {"its ground taken away", [](Rigidbody&) { GameObject::Find("Ground")->SetActive(false); }},
        {"struck by a falling crate", [](Rigidbody&) { Crate("Falling", {0.2f, 1.45f, 0}).AddComponent<Rigidbody>(); }},
    };
    for (const Cause& cause : causes) {
        SCOPED_TRACE(cause.name);
        RestartEngine();
        test::MakeGround();
        GameObject& crate = Crate("Crate", {0, 0.5f, 0});
        Rigidbody& body = crate.AddComponent<Rigidbody>();
        SleepWaiter& waiter = crate.AddComponent<SleepWaiter>();
        waiter.body = body;
        // Another crate falls and comes to rest meanwhile, far away: its wakes are not this one's.
        Crate("Elsewhere", {30, 4, 0}).AddComponent<Rigidbody>();
        RunSeconds(3);
        ASSERT_TRUE(body.IsSleeping());
        waiter.Wait();
        RunSeconds(3);
        EXPECT_EQ(waiter.steps, 0) << "it waits while its body sleeps";

        cause.apply(body);
        RunFixedSteps(2);
        EXPECT_GT(waiter.steps, 0) << "back in the steps";
    }
}

/// Setting the mass that a body has is no change: a sleeping body sleeps on, where a new mass wakes it.
TEST_F(Bodies, AMassSetToWhatItIsChangesNothing) {
    test::MakeGround();
    Rigidbody& body = Crate("Crate", {0, 0.5f, 0}).AddComponent<Rigidbody>();
    body.SetMass(4);
    RunSeconds(3);
    ASSERT_TRUE(body.IsSleeping());
    // Neither the same mass nor the forgetting of contact impulses may wake the body.
    body.SetMass(4);
    body.ForgetContactImpulses();
    RunFixedSteps(2);
    EXPECT_TRUE(body.IsSleeping());
    body.SetMass(5);
    RunFixedSteps(1);
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_EQ(body.Mass(), 5);
}

TEST_F(Bodies, ComeAndGoAtRunTime) {
    test::MakeGround();
    GameObject& crate = Crate("Crate", {0, 3, 0});
    // A collider without a Rigidbody has none attached and is static, hence the crate hangs at y =
    // 3 until it gets one.
    EXPECT_FALSE(crate.GetComponent<Collider>()->AttachedRigidbody());
    RunSeconds(0.5);
    EXPECT_EQ(crate.GetTransform().Position().y, 3) << "a collider without a body stays";

    Rigidbody& body = crate.AddComponent<Rigidbody>();
    RunSeconds(2);
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.01f);

    // Fifteen spheres join the live body; the centre of mass moves towards them.
    for (int i = 0; i < 15; ++i) {
        // The balls have colliders but no body of their own, so they join that of the crate above
        // them. They stack up from y = 0.5 to 0.5 + 14 × 0.1 = 1.9, off to one side.
        GameObject& ball = GameObject::Create("Ball", crate.GetTransform());
        ball.GetTransform().SetLocalPosition({1.5f, 0.5f + 0.1f * static_cast<float>(i), 0});
        ball.AddComponent<SphereCollider>().SetRadius(0.2f);
    }
    EXPECT_GT(body.CenterOfMass().x, 0.3f);
    RunSeconds(2);
    EXPECT_LT(crate.GetTransform().Rotation().EulerAngles().z, 359) << "the weight of the spheres tips the crate";

    Destroy(body);
    RunFrames();
    const Vector3 resting = crate.GetTransform().Position();
    RunSeconds(1);
    EXPECT_EQ(crate.GetTransform().Position(), resting) << "without its body the crate is static again";
    EXPECT_TRUE(Physics::Raycast(Ray({1.5f, 10, 0}, Vector3::Down())));
}

TEST_F(Bodies, NestInTheHierarchy) {
    Physics::SetGravity({});
    GameObject& deck = Crate("Deck", {0, 0, 0});
    Rigidbody& deckBody = deck.AddComponent<Rigidbody>();
    GameObject& machine = Crate("Machine", {0, 2, 0}, deck.GetTransform());
    Rigidbody& machineBody = machine.AddComponent<Rigidbody>();
    machineBody.SetKinematic(true);
    GameObject& loose = Crate("Loose", {0, -2, 0}, deck.GetTransform());
    Rigidbody& looseBody = loose.AddComponent<Rigidbody>();

    deckBody.SetVelocity({2, 0, 0});
    RunSeconds(1);
    EXPECT_NEAR(deck.GetTransform().Position().x, 2, 1e-3f);
    EXPECT_NEAR(machine.GetTransform().Position().x, 2, 1e-3f) << "a kinematic body rides on its parent";
    // The tolerance covers one step of travel, 2 × 0.02 = 0.04.
    EXPECT_NEAR(machineBody.Position().x, 2, 0.05f);
    EXPECT_NEAR(loose.GetTransform().Position().x, 0, 1e-3f) << "a dynamic body moves by itself";

    // Writing a transform teleports the body and the bodies below it, and keeps their velocities.
    deck.GetTransform().SetPosition({10, 0, 0});
    // The deck jumps 8, from 2 to 10, and so do the bodies below: the machine from 2 to 10, the
    // loose one from 0 to 8. The bodies are read without a step between, so the write must reach
    // them at once.
    EXPECT_NEAR(deckBody.Position().x, 10, 1e-4f);
    EXPECT_NEAR(machineBody.Position().x, 10, 1e-4f);
    EXPECT_NEAR(looseBody.Position().x, 8, 1e-4f);
    EXPECT_NEAR(deckBody.Velocity().x, 2, 1e-4f);

    // A car whose rotation is written each step keeps the velocity that is written with it.
    GameObject& car = Crate("Car", {0, 0, 20});
    Rigidbody& carBody = car.AddComponent<Rigidbody>();
    car.AddComponent<test::FixedTicker>().tick = [&] {
        // The turn comes first, since Forward reads the transform: at 90 degrees about y it points
        // along x, which sends the car to x = 5.
        car.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
        carBody.SetVelocity(car.GetTransform().Forward() * 5);
    };
    RunSeconds(1);
    EXPECT_NEAR(carBody.Position().x, 5, 0.15f);
    EXPECT_NEAR(Quaternion::Angle(carBody.Rotation(), Quaternion::Euler(0, 90, 0)), 0, 0.01f);
}

TEST_F(Bodies, KinematicBodiesTravelAndCarryWhatLiesOnThem) {
    GameObject& platform = GameObject::Create("Platform");
    // The top of the platform is at 0.25, so a unit crate lies on it with its centre at 0.75.
    platform.AddComponent<BoxCollider>().SetSize({6, 0.5f, 6});
    Rigidbody& body = platform.AddComponent<Rigidbody>();
    body.SetKinematic(true);
    GameObject& crate = Crate("Crate", {0, 0.75f, 0});
    crate.AddComponent<Rigidbody>();
    RunSeconds(0.5);
    platform.AddComponent<test::FixedTicker>().tick = [&] {
        // 0.02 m in a step of 0.02 s is 1 m/s, hence x = 2 after two seconds. Friction draws the
        // crate along, so it may lag a little.
        body.MovePosition(body.Position() + Vector3{0.02f, 0, 0});
    };
    RunSeconds(2);
    EXPECT_NEAR(platform.GetTransform().Position().x, 2, 0.05f) << "the transform follows the body";
    EXPECT_GT(crate.GetTransform().Position().x, 1.5f) << "the crate is carried along";
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.75f, 0.02f);
}

TEST_F(Bodies, ADynamicBodySentOnIsSetThereAsTheNextStepBeginsAndKeepsItsVelocity) {
    Physics::SetGravity({});
    GameObject& car = Crate("Car", {0, 0, 0});
    Rigidbody& body = car.AddComponent<Rigidbody>();
    const Quaternion turned = Quaternion::Euler(0, 30, 0);
    const float step = Time::FixedDeltaTime();
    struct Case {
        std::string send;
        std::function<void()> make;
        Vector3 position; // where the step begins
        Quaternion rotation;
    };
    // The later call decides for the part of the pose that it sets. A transform write drops a
    // position sent before it, a position sent after a write replaces the written one, and a turn
    // sent after a write keeps the written place. A turn and a move both hold, sent in either
    // order.
    const Case cases[] = {
        {"turned, then lifted", [&] { body.MoveRotation(turned), body.MovePosition({0, 2, 0}); }, {0, 2, 0}, turned},
        {"lifted, then turned", [&] { body.MovePosition({0, 3, 0}), body.MoveRotation(turned); }, {0, 3, 0}, turned},
        {"sent, then written",
         [&] { body.MovePosition({0, 5, 0}), car.GetTransform().SetPosition({0, 1, 0}); },
         {0, 1, 0},
         Quaternion()},
        {"written, then sent",
         [&] { car.GetTransform().SetPosition({0, 7, 0}), body.MovePosition({0, 4, 0}); },
         {0, 4, 0},
         Quaternion()},
        {"written, then turned",
         [&] { car.GetTransform().SetPosition({0, 6, 0}), body.MoveRotation(turned); },
         {0, 6, 0},
         turned},
    };
    for (const Case& each : cases) {
        // Brings the one shared body back to its first pose and speed, so that a case does not
        // start from the last one's turn or place; the step settles this before the pose is noted.
        car.GetTransform().SetPositionAndRotation({}, Quaternion());
        body.SetVelocity({2, 0, 0});
        body.SetAngularVelocity({});
        RunFixedSteps(1);
        const Vector3 stood = body.Position();
        const Quaternion stoodTurned = body.Rotation();
        each.make();
        // The two cases that send and write nothing must leave body and transform alone until the
        // step. The others write the transform, which the body takes over at once.
        if (each.send.starts_with("turned") || each.send.starts_with("lifted")) {
            EXPECT_EQ(body.Position(), stood) << each.send << ": it stands where it stood until the step";
            EXPECT_EQ(body.Rotation(), stoodTurned) << each.send;
            EXPECT_EQ(car.GetTransform().Position(), stood) << each.send;
        }
        RunFixedSteps(1);
        // The step starts from the sent pose and then moves on by the velocity: 2 × 0.02 = 0.04
        // along x. The jump itself adds no speed.
        EXPECT_NEAR(Vector3::Distance(body.Position(), each.position + Vector3(2 * step, 0, 0)), 0, 1e-4f) << each.send;
        EXPECT_NEAR(Quaternion::Angle(body.Rotation(), each.rotation), 0, 0.01f) << each.send;
        EXPECT_NEAR(Vector3::Distance(car.GetTransform().Position(), body.Position()), 0, 1e-5f) << each.send;
        EXPECT_NEAR(body.Velocity().x, 2, 1e-4f) << each.send << ": it keeps its velocity";
    }
}

TEST_F(Bodies, ASleepingBodySentOnWakesAndIsSetThereByTheNextStep) {
    // The ground's top is at -1 + 0.5 = -0.5, so the crate starts 0.01 above its rest at y = 0.
    Crate("Ground", {0, -1, 0}).GetTransform().SetLocalScale({20, 1, 20});
    GameObject& crate = Crate("Crate", {0, 0.01f, 0});
    Rigidbody& body = crate.AddComponent<Rigidbody>();
    RunSeconds(4);
    ASSERT_TRUE(body.IsSleeping());
    body.MoveRotation(Quaternion::Euler(0, 40, 0));
    body.MovePosition({3, 0.01f, 0});
    // Read before a step runs: the sending itself wakes the body.
    EXPECT_FALSE(body.IsSleeping());
    RunFixedSteps(1);
    EXPECT_NEAR(body.Position().x, 3, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(body.Rotation(), Quaternion::Euler(0, 40, 0)), 0, 0.1f);
    EXPECT_NEAR(crate.GetTransform().Position().x, 3, 1e-3f) << "its transform follows";
}

TEST_F(Bodies, ABodyBelowAnotherIsWrittenAfterItWhicheverCameFirst) {
    Physics::SetGravity({});
    // The lowest body is made first and the top one last, so that each comes before its parent's among the bodies.
    GameObject& deck = Crate("Deck", {0, 0, 0});
    GameObject& loose = Crate("Loose", {0, 2, 0}, deck.GetTransform());
    GameObject& pebble = Crate("Pebble", {0, 4, 0}, loose.GetTransform());
    Rigidbody& pebbleBody = pebble.AddComponent<Rigidbody>();
    Rigidbody& looseBody = loose.AddComponent<Rigidbody>();
    Rigidbody& deckBody = deck.AddComponent<Rigidbody>();
    // The velocities differ, so a wrong order of writing shows. If the loose body's pose were
    // written before the deck's, the deck's write would then carry it along by 3 × 0.02 = 0.06 m.
    deckBody.SetVelocity({3, 0, 0});
    looseBody.SetVelocity({0, 0, 1});
    pebbleBody.SetVelocity({0, 0, -1});
    RunSeconds(1);
    EXPECT_NEAR(deck.GetTransform().Position().x, 3, 1e-3f);
    EXPECT_LT(Vector3::Distance(loose.GetTransform().Position(), looseBody.Position()), 1e-4f)
        << "the lower body's pose is written once its parent's is, not against where the parent was";
    EXPECT_NEAR(loose.GetTransform().Position().z, 1, 1e-3f);
    EXPECT_LT(Vector3::Distance(pebble.GetTransform().Position(), pebbleBody.Position()), 1e-4f)
        << "the lowest body's pose is written last";
    EXPECT_NEAR(pebble.GetTransform().Position().z, -1, 1e-3f);
}

/// Counts the writes of its transform's pose, or of one above it, that reach it.
class PoseCounter final : public Behaviour {
public:
    int told = 0;

private:
    // Subscribes as the component awakes, so that the count covers the run from its first step.
    void Awake() override { WatchTransform(); }
    void OnTransformChanged(const Transform& /*source*/) override { ++told; }
};

TEST_F(Bodies, APoseThatTheStepWritesReachesEveryWatcherButTheBodysOwn) {
    Physics::SetGravity({});
    // A counter beside the body and its collider, and one on a part below it beside that part's collider; another
    // body's object holds none.
    GameObject& cart = Crate("Cart", {0, 0, 0});
    Rigidbody& body = cart.AddComponent<Rigidbody>();
    PoseCounter& onBody = cart.AddComponent<PoseCounter>();
    PoseCounter& onPart = Crate("Part", {0, 1, 0}, cart.GetTransform()).AddComponent<PoseCounter>();
    Rigidbody& other = Crate("Other", {5, 0, 0}).AddComponent<Rigidbody>();
    body.SetVelocity({1, 0, 0});
    other.SetVelocity({0, 0, 1});
    RunSeconds(0.5);
    // Half a second holds 25 steps, each of which writes the cart's pose. The part is told as
    // often, through the write above it.
    EXPECT_GE(onBody.told, 25);
    EXPECT_EQ(onPart.told, onBody.told);
    EXPECT_NEAR(other.GetTransform().Position().z, 0.5f, 1e-3f);

    // The counter gone, the body's own watchers still take a write of the game's as a teleport.
    Destroy(onBody);
    Destroy(onPart);
    RunSeconds(0.1);
    cart.GetTransform().SetPosition({0, 0, 3});
    other.GetTransform().SetPosition({5, 0, 3});
    // One step. The cart goes on from the written x = 0 to about 0.02, where without the teleport
    // it would be past 0.6; the other body moves along z from 3 to 3.02.
    RunSeconds(0.02);
    EXPECT_NEAR(body.Position().z, 3, 1e-3f);
    EXPECT_LT(body.Position().x, 0.1f);
    EXPECT_NEAR(other.Position().z, 3.02f, 1e-3f);
}

TEST_F(Bodies, InterpolateBetweenStepsButNotInFixedUpdate) {
    Physics::SetGravity({});
    GameObject& crate = Crate("Crate", {0, 0, 0});
    Rigidbody& body = crate.AddComponent<Rigidbody>();
    body.interpolation = RigidbodyInterpolation::Interpolate;
    body.SetVelocity({1, 0, 0});
    float worst = 0;
    crate.AddComponent<test::FixedTicker>().tick = [&] {
        worst = std::max(worst, Vector3::Distance(crate.GetTransform().Position(), body.Position()));
    };
    GetEngine().RunFrame(0.05); // two steps and a half
    // Of the 0.05 s, two steps take 0.04 and half a step is left. The body is at x = 0.04, while
    // the frame shows the crate halfway between the last two poses, 0.02 and 0.04, at 0.03.
    EXPECT_NEAR(body.Position().x, 0.04f, 1e-5f);
    EXPECT_NEAR(crate.GetTransform().Position().x, 0.03f, 1e-3f) << "shown half a step back";
    // The ticks of this frame find a transform that the last one blended. The true pose must be
    // put back before FixedUpdate reads it, and exactly, as `worst` is held against 0.
    GetEngine().RunFrame(0.05);
    EXPECT_EQ(worst, 0) << "FixedUpdate saw an interpolated pose";
}

/// Which bodies interpolate may change at any time, and the one that did may go.
TEST_F(Bodies, FramesBlendTheBodiesThatInterpolateNowWhicheverDidBefore) {
    Physics::SetGravity({});
    GameObject& first = Crate("First", {0, 0, 0});
    GameObject& second = Crate("Second", {0, 0, 5});
    Rigidbody& firstBody = first.AddComponent<Rigidbody>();
    Rigidbody& secondBody = second.AddComponent<Rigidbody>();
    firstBody.SetVelocity({1, 0, 0});
    secondBody.SetVelocity({1, 0, 0});
    // Two steps and a half at 1 m/s: a blended body is shown half a step, a centimetre, behind where it is.
    const auto shownBehind = [](const GameObject& crate, const Rigidbody& body) {
        return body.Position().x - crate.GetTransform().Position().x > 0.005f;
    };
    firstBody.interpolation = RigidbodyInterpolation::Interpolate;
    GetEngine().RunFrame(0.05);
    EXPECT_TRUE(shownBehind(first, firstBody));
    EXPECT_FALSE(shownBehind(second, secondBody));
    // The first body must come back to its true pose in the next frame and not stay where it was
    // last blended.
    firstBody.interpolation = RigidbodyInterpolation::None;
    secondBody.interpolation = RigidbodyInterpolation::Interpolate;
    GetEngine().RunFrame(0.05);
    EXPECT_FALSE(shownBehind(first, firstBody));
    EXPECT_TRUE(shownBehind(second, secondBody));
    // The sole interpolating body goes, and `secondBody` is not used after this. Blending must
    // stop without it and start again when the first body asks.
    Destroy(secondBody);
    GetEngine().RunFrame(0.05);
    EXPECT_FALSE(shownBehind(first, firstBody)) << "no body is left that interpolates";
    firstBody.interpolation = RigidbodyInterpolation::Interpolate;
    GetEngine().RunFrame(0.05);
    EXPECT_TRUE(shownBehind(first, firstBody));
}

TEST_F(Bodies, ABodySetElsewhereBetweenStepsIsShownThereAndSentOnFromThere) {
    Physics::SetGravity({});
    GameObject& crate = Crate("Crate", {0, 0, 0});
    Rigidbody& body = crate.AddComponent<Rigidbody>();
    body.interpolation = RigidbodyInterpolation::Interpolate;
    body.SetVelocity({1, 0, 0});
    GetEngine().RunFrame(0.05); // two steps and a half
    // The poses that a frame blends are those of the last steps, 0.02 and 0.04. This write has to
    // replace them, or the next frame would show the crate back there.
    crate.GetTransform().SetPosition({5, 0, 0});
    GetEngine().RunFrame(0.005); // no step: the frame writes its pose again, and blends it
    EXPECT_NEAR(crate.GetTransform().Position().x, 5, 1e-5f) << "not where the last step left it";
    body.MoveRotation(Quaternion::Euler(0, 30, 0));
    // The 0.01 left over, 0.005 and 0.01 add up to 0.025 s: one step, which carries the body from
    // 5 to 5 + 0.02 and takes up the turn sent to it.
    GetEngine().RunFrame(0.01); // one step
    EXPECT_NEAR(body.Position().x, 5.02f, 1e-4f) << "it went on from where it was set";
    EXPECT_NEAR(Quaternion::Angle(body.Rotation(), Quaternion::Euler(0, 30, 0)), 0, 0.01f);
}

TEST_F(Bodies, JointedBodiesTurnKinematicAndBack) {
    test::MakeGround();
    test::Machine digger = test::MakeDigger({0, 1.2f, 0});
    RunSeconds(1);
    Rigidbody& stick = *digger.links[2].body;
    // Measured within the chassis, so that a shift of the whole machine does not count as a change
    // at the joints.
    const Vector3 held = digger.TipInChassis();
    stick.SetKinematic(true);
    RunSeconds(1);
    EXPECT_TRUE(stick.IsKinematic());
    stick.SetKinematic(false);
    RunSeconds(1);
    EXPECT_LT(Vector3::Distance(digger.TipInChassis(), held), 0.01f) << "the joints hold again";
}

/// A pile of crates tumbling onto the ground settles the same way whether or not, far off, other bodies make and
/// break contacts of their own at the same time.
TEST_F(Bodies, PileSettlesAlikeWhateverHappensFarOff) {
    test::MakeGround();
    // Runs one round and destroys what it made, so that the next starts on bare ground. Positions
    // come back in the order in which the crates were made, which lets rounds be compared crate by
    // crate.
    const auto settle = [&](bool withOthers) {
        std::vector<Ref<GameObject>> made;
        if (withOthers) {
            // Balls that bounce on crates of their own, touching and leaving them through the run.
            for (int i = 0; i < 6; ++i) {
                GameObject& crate = Crate("Far crate", {60.0f + 2.0f * static_cast<float>(i), 0.5f, 0});
                crate.AddComponent<Rigidbody>();
                made.emplace_back(crate);
                GameObject& ball = GameObject::Create("Ball");
                // Heights grow by 0.4 from ball to ball, so they land at different times and their
                // contacts begin at different moments of the pile's fall.
                ball.GetTransform().SetPosition(
                    {60.2f + 2.0f * static_cast<float>(i), 2.5f + 0.4f * static_cast<float>(i), 0});
                ball.AddComponent<SphereCollider>().SetRadius(0.3f);
                ball.AddComponent<Rigidbody>();
                made.emplace_back(ball);
            }
        }
        std::vector<Ref<GameObject>> pile;
        for (int i = 0; i < 8; ++i) {
            // The offsets repeat after three and two crates and the turn grows by 17 degrees a
            // crate, so the stack is uneven. Heights 1.1 apart leave a gap between unit crates,
            // and their contacts form during the fall.
            GameObject& crate = Crate("Crate", {0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i),
                                                0.2f * static_cast<float>(i % 2)});
            crate.GetTransform().SetRotation(Quaternion::Euler(0, 17.0f * static_cast<float>(i), 5.0f));
            crate.AddComponent<Rigidbody>();
            pile.emplace_back(crate);
        }
        RunSeconds(4);
        std::vector<Vector3> poses;
        for (const Ref<GameObject>& crate : pile) {
            poses.push_back(crate->GetTransform().Position());
            Destroy(*crate);
        }
        for (const Ref<GameObject>& other : made) {
            Destroy(*other);
        }
        RunSeconds(0.1);
        return poses;
    };
    const std::vector<Vector3> alone = settle(false);
    const std::vector<Vector3> beside = settle(true);
    ASSERT_EQ(alone.size(), beside.size());
    for (std::size_t i = 0; i < alone.size(); ++i) {
        // Compared for equality, not within a tolerance: what happens far off may not shift the
        // pile even by a rounding.
        EXPECT_EQ(alone[i], beside[i]) << "crate " << i;
    }
}

} // namespace
} // namespace sitework
