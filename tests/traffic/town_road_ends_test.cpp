#include "data/config/game_flags.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "support/engine_test.h"
#include "traffic/manager/traffic_manager.h"
#include "traffic/network/waypoint_node.h"
#include "traffic/vehicles/traffic_vehicle.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace sitework::test {
namespace {

/// The town's edge lies this far off its middle on every side (content/world/town.world.yaml); its roads run out there.
constexpr float kTownEdge = 450;
constexpr int kVehicleKinds = 6;

/// The town's own lanes and its land, with the walls at its edge, and a traffic manager with the town's cars and vans
/// that lets only the cars the test puts down onto the road, and keeps them however far they go.
class TownRoadEndsTest : public EngineTest {
protected:
    TownRoadEndsTest() {
        WaypointNode::ClearAllNodes();
        Instantiate(Resources::LoadPrefab("world/town_land"));
        GameObject& object = Spawn(R"(name: Traffic
TrafficManager:
  trafficLayerMask: [11, 22, 29]
  signalLayerMask: [2]
  outerRadius: 10000
  maxPooledPerArea: 0
  vehiclePrefabs: ["@traffic/hatchback", "@traffic/saloon", "@traffic/estate", "@traffic/pickup",
                   "@traffic/panel_van", "@traffic/box_van"]
  spawnWeights: [[1, 0, 0, 0, 0, 0], [1, 0, 0, 0, 0, 0], [1, 0, 0, 0, 0, 0], [1, 0, 0, 0, 0, 0]]
  spawnCentre: Centre
children:
  - {name: Centre, position: [0, 0, 0]}
)");
        traffic = object.GetComponent<TrafficManager>();
        RunFrames(3);
        GameFlags::SetInGame(true);
        traffic->SetDensity(0);
        traffic->Restart();
    }
    ~TownRoadEndsTest() override {
        GameFlags::SetInGame(false);
        WaypointNode::ClearAllNodes();
    }

    /// From now on every car put on the road is of this kind.
    void OnlyKind(int kind) {
        for (std::vector<float>& weights : traffic->spawnWeights) {
            for (std::size_t i = 0; i < weights.size(); ++i) {
                weights[i] = static_cast<int>(i) == kind ? 1.0f : 0.0f;
            }
        }
    }

    Ref<TrafficManager> traffic;
};

TEST_F(TownRoadEndsTest, ACarOrVanPutOnTheRoadWhereARoadRunsOutTurnsRoundWithoutTouchingTheWallAtTheEdge) {
    // The last points of the lanes that run out to the edge, and the turns that bring them round into the lanes back.
    std::vector<WaypointNode*> ends;
    for (WaypointNode& node : WaypointNode::GetAllNodes()) {
        if (std::max(std::abs(node.position.x), std::abs(node.position.z)) > kTownEdge - 30) {
            ends.push_back(&node);
        }
    }
    ASSERT_GE(ends.size(), 4u * 10) << "each of the four roads that run out ends in a turn";
    for (int kind = 0; kind < kVehicleKinds; ++kind) {
        OnlyKind(kind);
        for (WaypointNode* node : ends) {
            const std::string where = fmt::format("{} at ({:.1f}, {:.1f})", traffic->vehiclePrefabs[kind]->Name(),
                                                  node->position.x, node->position.z);
            ASSERT_TRUE(traffic->SpawnAt(*node, node->sourceValue)) << where;
            const Ref<TrafficVehicle> car = traffic->GetVehicles().back();
            std::string ranInto;
            // Ten seconds take it round and well back toward the town.
            for (int frame = 0; frame < 300 && car && car->onRoad; ++frame) {
                RunFrames(1);
                if (car && car->crashedInto && ranInto.empty()) {
                    ranInto = car->crashedInto->Name();
                }
            }
            ASSERT_TRUE(car && car->onRoad) << where << " left the road, after running into '" << ranInto << "'";
            EXPECT_EQ(ranInto, "") << where;
            EXPECT_LT(std::max(std::abs(car->Position().x), std::abs(car->Position().z)), kTownEdge - 60)
                << where << " has not come back";
            traffic->Despawn(*car);
            RunFrames(1);
        }
    }
    EXPECT_TRUE(TakeErrors().empty());
}

} // namespace
} // namespace sitework::test
