#include "engine_api/objects/game_object.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/rigidbody.h"
#include "support/engine_test.h"
#include "traffic/junctions/junction_arm.h"
#include "traffic/vehicles/traffic_vehicle.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>

namespace sitework::test {
namespace {

/// A crossing at the origin with an approach from each side: the arm of the approach from the south (traffic going
/// north) has the west approach on its left, the east one on its right and the north one opposite.
class JunctionArmTest : public EngineTest {
protected:
    enum Side { South, West, North, East };

    JunctionArmTest() {
        for (const Side side : {South, West, North, East}) {
            const Vector3 heading = Heading(side);
            // The zone faces the traffic it holds, 8 m short of the middle.
            const Vector3 at = heading * -8.0f;
            const float yaw = std::atan2(-heading.x, -heading.z) * 57.29578f;
            arms[side] = Spawn(fmt::format("name: Arm {}\nposition: [{}, 0, {}]\nrotation: [0, {}, 0]\nlayer: 2\n"
                                           "BoxCollider: {{size: [4, 3, 10], isTrigger: true}}\nJunctionArm: {{}}\n",
                                           static_cast<int>(side), at.x, at.z, yaw))
                             .GetComponent<JunctionArm>();
        }
        for (const Side side : {South, West, North, East}) {
            JunctionArm& arm = *arms[side];
            arm.leftArm = arms[static_cast<Side>((side + 1) % 4)];
            arm.oppositeArm = arms[static_cast<Side>((side + 2) % 4)];
            arm.rightArm = arms[static_cast<Side>((side + 3) % 4)];
            arm.Init();
        }
    }

    /// The way the traffic of an approach drives.
    static Vector3 Heading(Side side) {
        switch (side) {
        case South: return {0, 0, 1};
        case West: return {1, 0, 0};
        case North: return {0, 0, -1};
        case East: return {-1, 0, 0};
        }
        return {};
    }

    /// A car queued first at an approach, bound the given way: its current node lies 10 m out of the crossing.
    TrafficVehicle& Queue(Side side, JunctionTurn turn) {
        const Vector3 heading = Heading(side);
        const Vector3 right(heading.z, 0, -heading.x);
        const Vector3 out = turn == JunctionTurn::Straight ? heading
                            : turn == JunctionTurn::Right  ? right
                                                           : right * -1.0f;
        nodes.push_back(std::make_unique<WaypointNode>());
        nodes.back()->position = out * 10.0f;
        TrafficVehicle& car = Car(heading * -10.0f);
        car.steeringTarget.emplace(car);
        car.SetCurrentNode(nodes.back().get());
        arms[side]->queue.push_back(&car);
        return car;
    }

    TrafficVehicle& Car(const Vector3& at, std::string_view component = "TrafficVehicle") {
        return *Spawn(fmt::format("name: Car\nposition: [{}, 0, {}]\nlayer: 22\nRigidbody: {{mass: 1, useGravity: "
                                  "false}}\nBoxCollider: {{size: [1.8, 1.2, 4.2], center: [0, 0.6, 0]}}\n{}: {{body: "
                                  "., bodyCollider: .}}\n",
                                  at.x, at.z, component))
                    .GetComponent<TrafficVehicle>();
    }

    void Priorities(int south, int west, int north, int east) {
        arms[South]->priority = south;
        arms[West]->priority = west;
        arms[North]->priority = north;
        arms[East]->priority = east;
    }

    std::map<Side, Ref<JunctionArm>> arms;
    std::vector<std::unique_ptr<WaypointNode>> nodes;
};

TEST_F(JunctionArmTest, TheFirstCarWaitsForWhatHasTheRightOfWay) {
    struct Case {
        const char* what;
        std::array<int, 4> priority; // south, west, north, east
        JunctionTurn turn;
        std::vector<std::pair<Side, JunctionTurn>> others;
        bool waits;
    };
    using enum JunctionTurn;
    const Case cases[] = {
        {"equals: straight on gives way to the right", {1, 1, 1, 1}, Straight, {{East, Straight}}, true},
        {"equals: not to the left", {1, 1, 1, 1}, Straight, {{West, Straight}}, false},
        {"the minor road waits for the major from the left", {1, 2, 1, 2}, Straight, {{West, Straight}}, true},
        {"unless it turns off to its right", {1, 2, 1, 2}, Straight, {{West, Right}}, false},
        {"the major road goes", {2, 1, 2, 1}, Straight, {{West, Straight}, {East, Left}}, false},
        {"a right turn never waits for the right", {1, 1, 1, 1}, Right, {{East, Straight}}, false},
        {"a right turn waits for the major's left turn opposite", {1, 2, 2, 2}, Right, {{North, Left}}, true},
        {"a left turn waits for the oncoming straight on", {2, 1, 2, 1}, Left, {{North, Straight}}, true},
        {"but not for the oncoming left turn", {2, 1, 2, 1}, Left, {{North, Left}}, false},
        {"the left turn of the minor waits for the right", {1, 2, 1, 2}, Left, {{East, Right}}, true},
        {"an empty crossing", {1, 1, 1, 1}, Left, {}, false},
    };
    for (const Case& c : cases) {
        for (auto& [side, arm] : arms) {
            arm->Clear();
        }
        Priorities(c.priority[0], c.priority[1], c.priority[2], c.priority[3]);
        TrafficVehicle& car = Queue(South, c.turn);
        EXPECT_EQ(arms[South]->TurnOf(car), c.turn) << c.what;
        for (const auto& [side, turn] : c.others) {
            Queue(side, turn);
        }
        arms[South]->Regulate();
        EXPECT_EQ(car.mustWait, c.waits) << c.what;
        EXPECT_EQ(arms[South]->yielding, c.waits) << c.what;
    }
}

TEST_F(JunctionArmTest, AFirstVanThatHasComeOutIntoTheCrossingGoesOnRatherThanStandAcrossTheLanesItWaitsFor) {
    // The south zone's far side lies 3 m short of the middle; the van is 7 m long, and the major road from its right
    // has a car queued.
    const std::pair<float, bool> cases[] = {{1.0f, true}, {2.5f, false}}; // its nose past the far side; waits
    for (const auto& [past, waits] : cases) {
        for (auto& [side, arm] : arms) {
            arm->Clear();
        }
        Priorities(1, 2, 1, 2);
        TrafficVehicle& van = Queue(South, JunctionTurn::Straight);
        van.GetComponent<BoxCollider>()->SetSize({1.8f, 1.2f, 7});
        van.GetTransform().SetPosition({0, 0, -3 + past - 3.5f});
        Queue(East, JunctionTurn::Straight);
        arms[South]->Regulate();
        EXPECT_EQ(van.mustWait, waits) << "nose " << past << " m past the far side";
        EXPECT_TRUE(arms[South]->HasVehicles()) << "it is still in the zone";
    }
}

TEST_F(JunctionArmTest, AMachineInTheQueueHoldsUpWhatItConflictsWithAndIsNeverHeldItself) {
    Priorities(1, 2, 1, 2);
    GameObject& truck = Spawn("name: Truck\nposition: [-10, 0, 0]\nRigidbody: {mass: 1, isKinematic: true}\n"
                              "BoxCollider: {size: [2, 1, 6]}\nTrafficObstacleVehicle: {body: ., bodyCollider: .}\n"
                              "children:\n  - {name: Cab, BoxCollider: {size: [2, 2, 3]}}");
    TrafficVehicle& machine = *truck.GetComponent<TrafficVehicle>();
    ASSERT_TRUE(machine.IsObstacleVehicle());
    // Its cab comes into the major road's approach from the west: whatever way it turns, the minor road waits.
    arms[West]->OnEnter(*truck.GetTransform().Find("Cab")->GetGameObject().GetComponent<Collider>());
    EXPECT_TRUE(arms[West]->FirstIsObstacleVehicle());
    TrafficVehicle& car = Queue(South, JunctionTurn::Right);
    arms[South]->Regulate();
    EXPECT_TRUE(car.mustWait) << "the machine's turn is not asked";

    // First in an approach itself, nothing holds it nor is it let go by the crossing.
    arms[West]->Clear();
    arms[West]->queue.push_back(&machine);
    machine.mustWait = true;
    Queue(East, JunctionTurn::Straight);
    arms[West]->Regulate();
    EXPECT_TRUE(machine.mustWait) << "left as it was";
    EXPECT_EQ(arms[West]->queue.size(), 1u);
    arms[West]->OnExit(*truck.GetTransform().Find("Cab")->GetGameObject().GetComponent<Collider>());
    EXPECT_FALSE(arms[West]->HasVehicles()) << "a machine's part leaves the queue at once";
}

TEST_F(JunctionArmTest, ACarIsQueuedWhileInTheZoneAndLetGoASecondAfterOrNearTheFarSide) {
    JunctionArm& south = *arms[South];
    TrafficVehicle& car = Car({0, 0, -30});
    const Ref<Rigidbody> body = car.GetComponent<Rigidbody>();
    const auto driveTo = [&](float z) {
        while (car.Position().z < z) {
            body->SetVelocity({0, 0, 8});
            RunFixedSteps(1);
        }
        body->SetVelocity({});
    };
    driveTo(-14);
    ASSERT_EQ(south.queue.size(), 1u) << "in the zone from 13 m short of the middle";
    EXPECT_EQ(car.junction.Get(), &south);
    car.mustWait = true;
    // Near the far side the crossing lets it go on the next look.
    driveTo(-2.5f);
    south.Regulate();
    RunFrames(2);
    EXPECT_FALSE(south.HasVehicles());
    EXPECT_FALSE(car.junction);
    EXPECT_FALSE(car.mustWait);

    // Going out another way (the zone's side, say), it stays queued a second.
    GameObject& van = Spawn("name: Van\nposition: [0, 0, -8]\nlayer: 22\nRigidbody: {mass: 1, useGravity: false}\n"
                            "BoxCollider: {size: [1.8, 1.2, 2]}\nTrafficVehicle: {body: ., bodyCollider: .}\n");
    RunFixedSteps(2);
    ASSERT_EQ(south.queue.size(), 1u);
    van.GetTransform().SetPosition({20, 0, -8});
    RunFixedSteps(2);
    RunSeconds(0.5);
    EXPECT_EQ(south.queue.size(), 1u);
    RunSeconds(0.7);
    EXPECT_FALSE(south.HasVehicles());

    // A car put back in the pool leaves its queue.
    Queue(South, JunctionTurn::Straight).SetJunction(&south);
    south.queue.front()->ResetForPool();
    EXPECT_FALSE(south.HasVehicles());
}

TEST_F(JunctionArmTest, ACarHasOnePlaceInTheQueueWhicheverOfItsCollidersCameIn) {
    // A crashed car changes its body collider for its crash collider inside the zone; the one switched off never
    // leaves it.
    JunctionArm& south = *arms[South];
    GameObject& car = Spawn("name: Car\nposition: [0, 0, -8]\nlayer: 22\nRigidbody: {mass: 1, useGravity: false}\n"
                            "BoxCollider: {size: [1.8, 1.2, 4.2]}\nBoxCollider crash: {size: [1.7, 1.2, 4.1], enabled: "
                            "false}\nTrafficVehicle: {body: ., bodyCollider: ., crashCollider: \".:BoxCollider "
                            "crash\"}\n");
    TrafficVehicle& vehicle = *car.GetComponent<TrafficVehicle>();
    RunFixedSteps(2);
    ASSERT_EQ(south.queue.size(), 1u);
    vehicle.crashCollider->SetEnabled(true);
    vehicle.bodyCollider->SetEnabled(false);
    RunFixedSteps(2);
    EXPECT_EQ(south.queue.size(), 1u);
    car.GetTransform().SetPosition({20, 0, -8});
    RunFixedSteps(2);
    RunSeconds(1.2);
    EXPECT_FALSE(south.HasVehicles()) << "a place was left behind for the collider switched off";
}

TEST_F(JunctionArmTest, TrafficComingThroughAnApproachThatGivesWaySlowsDown) {
    const std::pair<std::array<int, 4>, bool> cases[] = {
        {{1, 1, 1, 1}, true}, {{2, 1, 2, 1}, false}, {{1, 2, 1, 2}, true}, {{2, 2, 1, 1}, false}};
    for (const auto& [priority, givesWay] : cases) {
        Priorities(priority[0], priority[1], priority[2], priority[3]);
        EXPECT_EQ(arms[South]->MustGiveWay(), givesWay) << priority[0] << priority[1] << priority[2] << priority[3];
    }
    arms[South]->leftArm = {};
    arms[South]->rightArm = {};
    EXPECT_TRUE(arms[South]->MustGiveWay()) << "an approach on its own gives way";
}

} // namespace
} // namespace sitework::test
