/*
 * Builds small scenes from inline YAML and runs them for counted frames or seconds, then checks
 * what lights and zones do to the objects they control. The first fixture covers signals: a
 * controller or a TrafficLight sets the state of SignalHeads, and a head turns that state into
 * active and inactive lamp children. The second covers zones: a vehicle's collider is handed
 * straight to a zone's OnEnter and OnExit, and the zone answers through flags on the vehicle such
 * as blocked and mustWait. Times in the tests are sums of the phase lengths set in the YAML, with
 * a margin that lands the check inside a phase.
 */
#include "engine_api/objects/game_object.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/rigidbody.h"
#include "support/engine_test.h"
#include "traffic/manager/traffic_manager.h"
#include "traffic/signals/signal_head.h"
#include "traffic/signals/traffic_light.h"
#include "traffic/signals/traffic_zones.h"
#include "traffic/vehicles/traffic_vehicle.h"
#include "world/scene/trigger_body_setup.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// A head with its three lamps and three secondary lamps, each an object of its own; with `lamps` 2 it lacks its go
/// lamp.
constexpr std::string_view kHead = R"(name: {}
SignalHead: {{initMode: OnStart, goTime: {}, stopLamp: Stop, cautionLamp: Caution, {}secondaryStop: Second Stop,
             secondaryCaution: Second Caution, secondaryGo: Second Go}}
children:
  - {{name: Stop}}
  - {{name: Caution}}
  - {{name: Go}}
  - {{name: Second Stop}}
  - {{name: Second Caution}}
  - {{name: Second Go}}
)";

// Scene for tests of heads and controllers. Heads are made with Head and read back through their
// lamp children, so a check covers what is displayed as well as the state field.
class SignalTest : public EngineTest {
protected:
    // The manager gets four empty weight lists, so no vehicle kind has a weight here, and two
    // frames run before a test adds its own objects.
    SignalTest() {
        Spawn("name: Traffic\nTrafficManager: {spawnWeights: [[], [], [], []]}\n");
        RunFrames(2);
    }

    // The template passes through fmt, which is why its literal braces are doubled. Leaving out
    // the go lamp drops only the goLamp key: the child named Go is still spawned, so Lamps can
    // look it up on such a head too.
    SignalHead& Head(std::string_view name, float goTime = 5, bool withGoLamp = true) {
        return *Spawn(fmt::format(fmt::runtime(kHead), name, goTime, withGoLamp ? "goLamp: Go, " : ""))
                    .GetComponent<SignalHead>();
    }

    // Looks the lamp up by child name and dereferences the result, so the child must exist. It
    // reads the lamp's own active flag, not that of its parents.
    static bool Lit(const SignalHead& head, std::string_view lamp) {
        return head.GetTransform().Find(lamp)->GetGameObject().IsActiveSelf();
    }

    /// The lamps, main then secondary, as S, C and G for those lit.
    static std::string Lamps(const SignalHead& head) {
        // Builds six characters in fixed order, with a dot for a dark lamp. "Second " is seven
        // characters long, so index 7 of "Second Caution" is its C, while a main lamp uses index
        // 0. Main caution with secondary caution gives ".C..C.".
        std::string shown;
        for (const char* lamp : {"Stop", "Caution", "Go", "Second Stop", "Second Caution", "Second Go"}) {
            shown += Lit(head, lamp) ? lamp[std::string_view(lamp).starts_with("Second") ? 7 : 0] : '.';
        }
        return shown;
    }
};

TEST_F(SignalTest, AHeadShowsItsStateAndAppliesItsRequestsInTheirOrder) {
    SignalHead& head = Head("Head");
    RunFrames(1);
    // No state has been set yet, so the three main lamps are still active as spawned; only the
    // secondary group has been put to one lamp.
    EXPECT_EQ(Lamps(head), "SCGS..") << "at first the secondary lamps show stop";
    head.SetState(SignalState::Stop, false);
    EXPECT_EQ(Lamps(head), "S..S..");
    head.SetState(SignalState::Caution, true);
    EXPECT_EQ(Lamps(head), ".C..C.");
    head.SetState(SignalState::Go, false);
    EXPECT_EQ(Lamps(head), "..G.C.") << "without secondary the secondary lamps stay";
    RunSeconds(1);
    EXPECT_NEAR(head.timeInGo, 1, 0.1);

    // Stop is applied before go: asked for both, the head goes.
    head.forceStop = head.forceGo = true;
    // The force flags are requests: they are applied and cleared when the frame runs, not when
    // they are set.
    RunFrames(1);
    EXPECT_EQ(head.state, SignalState::Go);
    EXPECT_FALSE(head.forceStop || head.forceGo);
    head.forceCaution = true;
    RunFrames(1);
    EXPECT_EQ(head.state, SignalState::Caution);
    RunFrames(1);
    EXPECT_EQ(head.timeInGo, 0) << "counted in go only";

    // A head without its go lamp keeps its lamps, and still knows its state.
    SignalHead& broken = Head("Broken", 5, false);
    RunFrames(1);
    const std::string before = Lamps(broken);
    // SetState records the state even when the lamps cannot be switched, and the missing lamp is
    // not logged as an error. Code that reads the state can therefore rely on it without the
    // lamps.
    broken.SetState(SignalState::Stop, true);
    EXPECT_EQ(broken.state, SignalState::Stop);
    EXPECT_EQ(Lamps(broken), before);
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(SignalTest, TwoDirectionsTakeTurnsWithOneQueuedCrossingPhaseAfterEachChange) {
    // With autoStart off the cycle waits for StartCycle, which leaves time to spawn the heads and
    // fill both direction lists by hand.
    GameObject& junction = Spawn("name: Junction\nSignalController: {mode: TwoDirections, autoStart: false}\n");
    SignalController& controller = *junction.GetComponent<SignalController>();
    SignalHead& north = Head("North", 3);
    SignalHead& south = Head("South", 3);
    SignalHead& east = Head("East", 3);
    SignalHead& walkA = Head("Walk A", 1);
    SignalHead& walkB = Head("Walk B", 1);
    controller.directionA = {&north, &south};
    controller.directionB = {&east};
    controller.RequestCrossing(&walkA);
    controller.RequestCrossing(&walkB);
    controller.RequestCrossing(&walkA);
    ASSERT_EQ(controller.crossingQueue.size(), 2u) << "a head is queued once";
    // Gives the new heads, which are set to initialise on start, a frame to do so before the cycle
    // begins to set their states.
    RunFrames(1);
    controller.StartCycle();
    RunFrames(1);
    EXPECT_EQ(north.state, SignalState::Go);
    EXPECT_EQ(south.state, SignalState::Go);
    EXPECT_EQ(east.state, SignalState::Stop);
    // 3 s of go, 2 of caution, 2 of clearance: then the first crossing, its secondary lamps with it.
    RunSeconds(7.5);
    // At 7.5 s the crossing that began at 7 s is half a second into its 1 s of go. The controller
    // runs a crossing by switching its own mode to Sequence and puts the mode back afterwards, so
    // mode alone does not tell how it was configured.
    EXPECT_EQ(controller.mode, SignalCycleMode::Sequence) << "during the crossing";
    EXPECT_EQ(walkA.state, SignalState::Go);
    EXPECT_TRUE(Lit(walkA, "Second Go"));
    EXPECT_EQ(walkB.state, SignalState::Stop);
    EXPECT_TRUE(Lit(walkB, "Second Stop"));
    EXPECT_EQ(north.state, SignalState::Stop);
    // 1 + 2 + 2 s of the crossing: then direction B goes, and the queue is one shorter.
    RunSeconds(5.2);
    // About 12.7 s in: the crossing ended at 7 + 5 = 12 s, so direction B is 0.7 s into its 3 s of
    // go.
    EXPECT_EQ(controller.mode, SignalCycleMode::TwoDirections);
    EXPECT_EQ(controller.crossingQueue.size(), 1u);
    EXPECT_EQ(east.state, SignalState::Go);
    EXPECT_EQ(north.state, SignalState::Stop);
    // After B's turn the second crossing; after A's next turn none is left.
    RunSeconds(7.5 + 5);
    // About 25.2 s in: B's turn ran from 12 to 19 s and the second crossing to 24 s, so A is 1.2 s
    // into its go.
    EXPECT_TRUE(controller.crossingQueue.empty());
    EXPECT_EQ(north.state, SignalState::Go);
    RunSeconds(7.5);
    // About 32.7 s in: A's turn ended at 31 s and B followed at once, where a queued crossing
    // would have kept the mode at Sequence until 36 s.
    EXPECT_EQ(controller.mode, SignalCycleMode::TwoDirections) << "no crossing phase once the queue is empty";
    EXPECT_EQ(east.state, SignalState::Go);
    EXPECT_TRUE(controller.running);
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(SignalTest, ASequenceCollectsItsHeadsAndWithoutRepeatRunsOncePerStart) {
    GameObject& junction = Spawn(fmt::format(
        "name: Junction\nSignalController: {{repeat: false, cautionTime: 1, clearanceTime: 1}}\nchildren:\n"
        "  - {{name: One, SignalHead: {{initMode: OnStart, goTime: 2}}}}\n  - {{name: Two, children: [{{name: Deep, "
        "SignalHead: {{initMode: OnStart, goTime: 2}}}}]}}\n"));
    SignalController& controller = *junction.GetComponent<SignalController>();
    // The list is already filled when Spawn returns, before a frame has run.
    ASSERT_EQ(controller.sequenceHeads.size(), 2u) << "heads below the controller, at any depth";
    RunFrames(1);
    EXPECT_TRUE(controller.running);
    EXPECT_EQ(controller.sequenceHeads[0]->state, SignalState::Go);
    EXPECT_EQ(controller.sequenceHeads[1]->state, SignalState::Stop);
    // One pass takes 2 s of go, 1 of caution and 1 of clearance, 4 s in all, so 4.2 s reaches just
    // beyond its end.
    RunSeconds(4.2);
    EXPECT_FALSE(controller.running) << "one pass, then it stops";
    // A pass without repeat serves one head, not the whole list. The index has already moved on,
    // so the next StartCycle carries on with the second head instead of beginning again.
    EXPECT_EQ(controller.index, 1);
    EXPECT_EQ(controller.sequenceHeads[0]->state, SignalState::Stop);
    controller.StartCycle();
    RunFrames(1);
    EXPECT_EQ(controller.sequenceHeads[1]->state, SignalState::Go);
    RunSeconds(4.2);
    EXPECT_FALSE(controller.running);
    EXPECT_EQ(controller.index, 0) << "back to the first at the end of the list";
    EXPECT_TRUE(TakeErrors().empty());
}

/// The head on a light's pole lights the lens of the phase that the cars keep to, tick by tick.
TEST_F(SignalTest, ALightsHeadShowsThePhaseThatTheTrafficKeepsTo) {
    GameObject& object = Spawn(R"(name: Light
TrafficLight:
  phases: [{duration: 1, state: Red}, {duration: 1, state: Green}, {duration: 1, state: Yellow},
           {duration: 1, state: RedAndYellow}, {duration: 1, state: Off}]
  head: Head
children:
  - name: Head
    SignalHead: {initMode: OnStart, stopLamp: Stop, cautionLamp: Caution, goLamp: Go}
    children: [{name: Stop}, {name: Caution}, {name: Go}]
)");
    RunFrames(1);
    TrafficLight& light = *object.GetComponent<TrafficLight>();
    const SignalHead& head = *light.head;
    // The fixture's Lamps does not fit here: it looks up six children, and this head has no
    // secondary ones.
    const auto lamps = [&] {
        std::string shown;
        for (const char* lamp : {"Stop", "Caution", "Go"}) {
            shown += head.GetTransform().Find(lamp)->GetGameObject().IsActiveSelf() ? lamp[0] : '.';
        }
        return shown;
    };
    // One expected moment: the light's phase, the state its head should hold, and the lamps lit,
    // in the order stop, caution, go.
    struct Step {
        TrafficLightState light;
        SignalState head;
        const char* lamps;
    };
    // A light that goes off leaves its head as it was.
    for (const Step& step : {Step{TrafficLightState::Red, SignalState::Stop, "S.."},
                             Step{TrafficLightState::Green, SignalState::Go, "..G"},
                             Step{TrafficLightState::Yellow, SignalState::Caution, ".C."},
                             Step{TrafficLightState::RedAndYellow, SignalState::Stop, "S.."},
                             Step{TrafficLightState::Off, SignalState::Stop, "S.."}}) {
        // The checks come before the Tick, so the first round sees the opening Red phase. No
        // frames run inside the loop; each Tick uses up a phase of duration 1. RedAndYellow maps
        // to Stop on the head, and Off keeps that Stop from the step before.
        EXPECT_EQ(light.CurrentState(), step.light);
        EXPECT_EQ(head.state, step.head) << EnumName(step.light);
        EXPECT_EQ(lamps(), step.lamps) << EnumName(step.light);
        light.Tick();
    }
}

/// Zones on the traffic's trigger layer, and cars that drive nowhere of themselves.
class TrafficZoneTest : public EngineTest {
protected:
    // The body is kinematic and without gravity, so the car stays where it is put. `component` may
    // name another component, as long as GetComponent<TrafficVehicle> finds it.
    TrafficVehicle& Car(const Vector3& at, float speed, std::string_view component = "TrafficVehicle") {
        TrafficVehicle& car = *Spawn(fmt::format("name: Car\nposition: [{}, {}, {}]\nlayer: 22\nRigidbody: {{mass: 1, "
                                                 "useGravity: false, isKinematic: true}}\nBoxCollider: {{size: [1.8, "
                                                 "1.2, 4.2]}}\n{}: {{body: ., bodyCollider: .}}\n",
                                                 at.x, at.y, at.z, component))
                                   .GetComponent<TrafficVehicle>();
        // Nothing drives the car, so speed is just the number that zones read: 0 makes it a
        // standing car without moving anything. onRoad is set by hand because the car was not put
        // on the road by the manager.
        car.speed = speed;
        car.onRoad = true;
        return car;
    }

    // The collider that OnEnter and OnExit take, so that a test can report entry and exit itself,
    // whatever the car's position.
    static Collider& BodyOf(TrafficVehicle& car) { return *car.GetComponent<Collider>(); }
};

TEST_F(TrafficZoneTest, AnOccupiedJunctionHoldsBackWhoComesWhileOneStandsInItOrInALinkedZone) {
    GameObject& zones = Spawn("name: Crossing\nchildren:\n  - {name: Near, JunctionOccupancyZone: {}}\n"
                              "  - {name: Far, JunctionOccupancyZone: {}}\n");
    JunctionOccupancyZone& near =
        *zones.GetTransform().Find("Near")->GetGameObject().GetComponent<JunctionOccupancyZone>();
    JunctionOccupancyZone& far =
        *zones.GetTransform().Find("Far")->GetGameObject().GetComponent<JunctionOccupancyZone>();
    // The link is set in one direction: near looks at far, while far has no link back.
    near.linkedZones = {&far};

    TrafficVehicle& moving = Car({0, 0, 0}, 8);
    TrafficVehicle& first = Car({0, 0, 10}, 8);
    near.OnEnter(BodyOf(moving));
    near.OnEnter(BodyOf(first));
    EXPECT_FALSE(first.blocked) << "only moving vehicles inside";

    // The zone judges by the speed at the moment another car enters, so a car that came in moving
    // can hold up the next one once it stops.
    moving.speed = 0;
    TrafficVehicle& second = Car({0, 0, 20}, 8);
    near.OnEnter(BodyOf(second));
    EXPECT_TRUE(second.blocked) << "one stands inside";
    near.OnExit(BodyOf(moving));
    EXPECT_FALSE(first.blocked) << "the zone's first is let go as one leaves";
    EXPECT_EQ(near.vehicles.size(), 2u);

    // One standing in the linked zone holds up who comes into this one.
    TrafficVehicle& across = Car({20, 0, 0}, 0);
    far.OnEnter(BodyOf(across));
    TrafficVehicle& third = Car({0, 0, 30}, 8);
    near.OnEnter(BodyOf(third));
    EXPECT_TRUE(third.blocked);
    // Set by hand, as nothing had blocked this car: the exit below then has something to release
    // in the linked zone.
    across.blocked = true;
    near.OnExit(BodyOf(first));
    EXPECT_FALSE(across.blocked) << "with linked zones in use, their firsts are let go";

    // A car given back to the pool while it stood inside is forgotten, and holds up nobody after it.
    near.Clear();
    // The far zone has to be emptied as well, since the car standing in it would still block
    // whoever enters the near one.
    far.Clear();
    TrafficVehicle& pooled = Car({0, 0, 40}, 0);
    near.OnEnter(BodyOf(pooled));
    // The car goes back without an OnExit, so the zone still lists it. The next entry drops it,
    // which leaves the newcomer as the one vehicle counted below.
    pooled.ResetForPool();
    pooled.onRoad = false;
    TrafficVehicle& later = Car({0, 0, 50}, 8);
    near.OnEnter(BodyOf(later));
    EXPECT_FALSE(later.blocked);
    EXPECT_EQ(near.vehicles.size(), 1u);
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(TrafficZoneTest, AGiveWayZoneHoldsACarWhileAnotherIsNearItsCheckPointAndLetsItGoAsItLeaves) {
    GameObject& zone = Spawn("name: Give Way\nGiveWayZone: {checkInterval: 0.5, checkRadius: 6, checkPoint: Point}\n"
                             "children:\n  - {name: Point, position: [30, 0, 0]}\n");
    GiveWayZone& giveWay = *zone.GetComponent<GiveWayZone>();
    TrafficVehicle& car = Car({0, 0, 0}, 5);
    giveWay.OnEnter(BodyOf(car));
    RunFrames(2);
    EXPECT_TRUE(car.inGiveWayZone);
    EXPECT_FALSE(car.mustWait) << "nothing near the check point";

    // A machine's stand-in comes near the check point: the car waits for it too.
    GameObject& truck = Spawn("name: Truck\nposition: [32, 0, 0]\nRigidbody: {mass: 1, isKinematic: true}\n"
                              "BoxCollider: {size: [2, 1, 6]}\nTrafficObstacleVehicle: {body: ., bodyCollider: .}\n");
    // Longer than the 0.5 s check interval, so at least one check falls within the wait. The truck
    // at x = 32 is 2 m from the point at x = 30, inside the radius of 6.
    RunSeconds(0.7);
    EXPECT_TRUE(car.mustWait);
    truck.GetTransform().SetPosition({80, 0, 0});
    RunSeconds(0.7);
    EXPECT_FALSE(car.mustWait);

    // Itself at the check point, the car does not wait for itself.
    car.GetTransform().SetPosition({30, 0, 0});
    RunSeconds(0.7);
    EXPECT_FALSE(car.mustWait);

    // The truck is now 3 m from the point while the car itself stands on it: leaving itself out
    // must not hide others nearby.
    truck.GetTransform().SetPosition({30, 0, 3});
    RunSeconds(0.7);
    ASSERT_TRUE(car.mustWait);
    // Leaving clears both flags within the call, with no frame or check in between. The ASSERT
    // above makes sure there was a wait to clear.
    giveWay.OnExit(BodyOf(car));
    EXPECT_FALSE(car.inGiveWayZone);
    EXPECT_FALSE(car.mustWait);
    RunSeconds(1);
    EXPECT_FALSE(car.mustWait) << "the check ends with the car gone";
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(TrafficZoneTest, AGiveWayZoneWaitsItsPatienceForAMachineThatOnlyStandsAndAtOnceForOneThatMoves) {
    GameObject& zone = Spawn("name: Give Way\nGiveWayZone: {checkInterval: 0.5, checkRadius: 6, standingPatience: 3, "
                             "checkPoint: Point}\nchildren:\n  - {name: Point, position: [30, 0, 0]}\n");
    // The truck in this test is not kinematic, unlike the one before, so that its velocity can be
    // set and the zone can tell moving from standing.
    GiveWayZone& giveWay = *zone.GetComponent<GiveWayZone>();
    // A machine stands in the drive's mouth, its driver gone or waiting.
    GameObject& truck = Spawn("name: Truck\nposition: [32, 0, 0]\nRigidbody: {mass: 1000, useGravity: false}\n"
                              "BoxCollider: {size: [2, 1, 6]}\nTrafficObstacleVehicle: {body: ., bodyCollider: .}\n");
    Rigidbody& machine = *truck.GetComponent<Rigidbody>();
    TrafficVehicle& car = Car({0, 0, 0}, 5);
    giveWay.OnEnter(BodyOf(car));
    RunSeconds(2.4);
    EXPECT_TRUE(car.mustWait) << "within its patience the car waits for the machine to pull out";
    // Now 3.6 s since the car came in. The release comes at a check, so it may lag the 3 s of
    // patience by up to one 0.5 s interval, and 3.6 s covers both.
    RunSeconds(1.2);
    EXPECT_FALSE(car.mustWait) << "the machine only stands there: the car goes on past it";

    // The machine moves off: the car waits again at its next look, for as long as it moves and its patience after.
    machine.SetVelocity({0, 0, 1});
    // One check interval and a little more. At 1 m/s the truck has gone about 0.6 m, so it is
    // still well within the radius of the check point.
    RunSeconds(0.6);
    EXPECT_TRUE(car.mustWait);
    machine.SetVelocity({0, 0, 0});
    RunSeconds(2.4);
    EXPECT_TRUE(car.mustWait) << "its patience starts again from the machine's stop";
    RunSeconds(1.2);
    EXPECT_FALSE(car.mustWait);

    // Each car that comes has its own patience.
    TrafficVehicle& next = Car({0, 0, 5}, 5);
    giveWay.OnEnter(BodyOf(next));
    RunSeconds(0.6);
    // The newcomer waits beside a car whose patience with the same standing machine has run out,
    // so the time is kept per car and not per zone.
    EXPECT_TRUE(next.mustWait);
    EXPECT_FALSE(car.mustWait);
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(TrafficZoneTest, APreparedTriggerGetsABodyWithoutGravityAndATriggerBoxOnlyWhereItLacksThem) {
    GameObject& bare = Spawn("name: Bare\nTriggerBodySetup: {}\n");
    GameObject& kept = Spawn("name: Kept\nRigidbody: {mass: 3}\nSphereCollider: {radius: 2}\nTriggerBodySetup: {}\n");
    GameObject& hidden = Spawn("name: Hidden\nDeactivateOnStart: {}\n");
    GameObject& shown = Spawn("name: Shown\nDeactivateOnStart: {deactivate: false}\n");
    RunFrames(1);
    ASSERT_TRUE(bare.GetComponent<Rigidbody>());
    EXPECT_FALSE(bare.GetComponent<Rigidbody>()->useGravity);
    ASSERT_TRUE(bare.GetComponent<BoxCollider>());
    EXPECT_TRUE(bare.GetComponent<BoxCollider>()->IsTrigger());
    // The body it already had keeps its gravity. The sphere counts as a collider, so no box is
    // added, and it is not turned into a trigger.
    EXPECT_TRUE(kept.GetComponent<Rigidbody>()->useGravity);
    EXPECT_FALSE(kept.GetComponent<BoxCollider>());
    EXPECT_FALSE(kept.GetComponent<Collider>()->IsTrigger());
    // Switching the setup off takes away the body and box that it had added; the checks come after
    // a frame has run.
    bare.GetComponent<TriggerBodySetup>()->Configure(false);
    RunFrames(1);
    EXPECT_FALSE(bare.GetComponent<Rigidbody>());
    EXPECT_FALSE(bare.GetComponent<Collider>());
    EXPECT_FALSE(hidden.IsActiveSelf());
    EXPECT_TRUE(shown.IsActiveSelf());
    EXPECT_TRUE(TakeErrors().empty());
}

} // namespace
} // namespace sitework::test
