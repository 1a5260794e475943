#include "missions/cargo_mission_fixture.h"
#include "missions/data/mission_manager.h"
#include "missions/objectives/deliver_cargo_objective.h"
#include "missions/runtime/mission.h"
#include "screens/cargo/cargo_list_window.h"
#include "screens/cargo/cargo_row.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// Two deliveries of one stage, each with two spots for a pallet of blocks, and a spot for a pallet of bricks.
constexpr std::string_view kTwoDeliveries = R"(name: Two Deliveries
Mission:
  data: {name: test_two_deliveries, needsArea: false, evoStages: [1]}
  stages: [Stage0]
children:
  - name: Stage0
    MissionStage: {data: {name: stage0}, topObjectives: [First, Second]}
    children:
      - name: First
        DeliverCargoObjective:
          data: {name: obj_first, quantity: 2, unitPrice: 100}
          targetKind: DropPoints
          pointsWorld: true
          cargoNames: [BlockPallet, BlockPallet]
          dropPoints: [[-120, 32, -60], [-115, 32, -60]]
      - name: Second
        DeliverCargoObjective:
          data: {name: obj_second, quantity: 3, unitPrice: 100}
          targetKind: DropPoints
          pointsWorld: true
          cargoNames: [BlockPallet, BrickPallet, BlockPallet]
          dropPoints: [[-110, 32, -60], [-105, 32, -60], [-100, 32, -60]]
)";

class CargoListWindowDeliveryTest : public CargoMissionTest {
protected:
    CargoListWindowDeliveryTest() {
        WriteMission("test_two_deliveries", kTwoDeliveries);
        manager = Spawn("MissionManager: {missionNames: [test_two_deliveries]}").GetComponent<MissionManager>();
        RunFrames(2);
        manager->StartCoroutine(manager->CreateLoadRoutine("test_two_deliveries", std::nullopt, std::nullopt));
        RunFrames(3);
        shop = GameObject::Create("Shop").AddComponent<CargoListWindow>();
    }

    std::int32_t Order(std::string_view name, std::int32_t amount) {
        CargoRow row(*cargo->GetDefinition(name), 0, CargoRow::kBuy);
        row.amount = amount;
        return shop->DeliverToMission(row);
    }

    Ref<MissionManager> manager;
    Ref<CargoListWindow> shop;
};

TEST_F(CargoListWindowDeliveryTest, TheOrderIsSharedOutAmongTheDeliveriesNotHandedToEach) {
    ASSERT_TRUE(MissionManager::IsMissionRunning());
    // Three pallets of blocks: both spots of the first delivery, then the first free one of the second.
    EXPECT_EQ(Order("BlockPallet", 3), 3);
    EXPECT_EQ(cargo->CountCargo("BlockPallet", false), 3);
    EXPECT_EQ(cargo->CountCargo("BrickPallet", false), 0);
}

TEST_F(CargoListWindowDeliveryTest, WhatNoDeliveryTakesIsNotMade) {
    // One spot waits for bricks; the job has no cargo spots of its own for the second pallet.
    EXPECT_EQ(Order("BrickPallet", 2), 1);
    EXPECT_EQ(cargo->CountCargo("BrickPallet", false), 1);
    EXPECT_EQ(Order("SteelBeam", 1), 0);
}

} // namespace
} // namespace sitework::test
