#include "engine_api/objects/game_object.h"
#include "engine_api/physics/box_collider.h"
#include "machines/core/machine.h"
#include "machines/machine_fixture.h"
#include "traffic/junctions/junction_arm.h"
#include "traffic/vehicles/traffic_vehicle.h"

#include <gtest/gtest.h>

#include <string>

namespace sitework::test {
namespace {

/// The machines of the game's content that drive or are towed through the town, each standing in a crossing's
/// approach on level ground.
class MachineTrafficTest : public MachineTest, public testing::WithParamInterface<std::string> {};

// A crossing without lights queues whatever machine comes into one of its approaches, as it queues a car, so that the
// traffic of the other approaches gives way to it: a roller or a dozer on the road is as much in the way as a truck.
TEST_P(MachineTrafficTest, ACrossingQueuesTheMachineAsTrafficThatTheOthersGiveWayTo) {
    Spawn("name: Ground\nposition: [0, -0.5, 0]\nBoxCollider: {size: [200, 1, 200]}");
    JunctionArm& arm = *Spawn("name: Approach\nlayer: 2\nBoxCollider: {size: [6, 4, 14], center: [0, 2, 0], "
                              "isTrigger: true}\nJunctionArm: {}\n")
                            .GetComponent<JunctionArm>();
    arm.Init();
    Machine& machine = SpawnMachine("name: Machine\nprefab: machines/" + GetParam() + "\n");
    machine.GetTransform().SetPosition({0, 0.3f, 0});
    RunFixedSteps(10);

    const Ref<TrafficVehicle> standIn = machine.GetGameObject().GetComponentInChildren<TrafficVehicle>();
    ASSERT_TRUE(standIn) << "the machine shows itself to traffic";
    EXPECT_TRUE(standIn->IsObstacleVehicle()) << "it never drives as a car does";
    EXPECT_TRUE(standIn->body) << "the cars' casts find it through its body";
    EXPECT_TRUE(arm.FirstIsObstacleVehicle()) << "the crossing holds the others up for it";
}

INSTANTIATE_TEST_SUITE_P(RoadMachines, MachineTrafficTest,
                         testing::Values("flatbed_truck", "mobile_crane", "road_roller", "tandem_roller",
                                         "crawler_dozer", "tracked_excavator", "heavy_excavator", "wheel_loader",
                                         "tool_loader", "forklift", "motor_grader", "articulated_hauler",
                                         "asphalt_paver", "base_course_spreader", "cold_milling_machine", "low_loader",
                                         "steered_low_bed"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
} // namespace sitework::test
