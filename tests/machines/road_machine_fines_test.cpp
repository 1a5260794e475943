#include "engine_api/objects/game_object.h"
#include "engine_api/objects/object.h"
#include "machines/content_machine_fixture.h"
#include "traffic/fines/traffic_fine_trigger.h"
#include "traffic/vehicles/traffic_obstacle_vehicle.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

class RoadMachineFinesTest : public ContentMachineTest {};

// Every machine that drives itself among the town's traffic runs a red light as a truck does: the loaders, the
// rollers and the diggers were let through without a fine. A trailer goes through behind its truck, which answers for
// it.
TEST_F(RoadMachineFinesTest, EveryMachineThatDrivesAmongTheTrafficIsFinedForARedLightButATrailer) {
    const struct {
        const char* prefab;
        bool fined;
    } machines[] = {
        {"flatbed_truck", true},        {"mobile_crane", true},         {"wheel_loader", true},
        {"tool_loader", true},          {"articulated_hauler", true},   {"forklift", true},
        {"motor_grader", true},         {"road_roller", true},          {"tandem_roller", true},
        {"tracked_excavator", true},    {"crawler_dozer", true},        {"asphalt_paver", true},
        {"cold_milling_machine", true}, {"base_course_spreader", true}, {"low_loader", false},
        {"steered_low_bed", false},
    };
    for (const auto& each : machines) {
        Machine& machine = SpawnMachine(fmt::format("name: {0}\nprefab: machines/{0}\n", each.prefab));
        const Ref<TrafficObstacleVehicle> amongTraffic = machine.GetComponentInChildren<TrafficObstacleVehicle>();
        ASSERT_TRUE(amongTraffic) << each.prefab;
        // On the body that the traffic meets, which is the body that goes through the light.
        EXPECT_EQ(static_cast<bool>(amongTraffic->GetComponent<TrafficFineTrigger>()), each.fined) << each.prefab;
        Destroy(&machine.GetGameObject());
    }
    TakeErrors();
}

} // namespace
} // namespace sitework::test
