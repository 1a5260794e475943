/*
 * Checks that a machine's place follows its body transform: a depot with a square outline is
 * spawned, a truck's body is moved into and out of it, and the location manager is asked each time
 * to work out the record's places again.
 */
#include "engine_api/objects/transform.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "machines/machine_fixture.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

using MachineLocationTest = MachineTest;

TEST_F(MachineLocationTest, AMachineIsInThePlaceItsBodyDroveToNotWhereItWasPut) {
    Spawn(R"(name: Places
LocationManager:
  locations:
    - {name: Depot, kind: Depot, position: [40, 0, 40], outline: [[20, 0, 20], [60, 0, 20], [60, 0, 60], [20, 0, 60]]}
)");
    RunFrames(3);
    Machine& truck = SpawnMachine(kTestTruck);
    const Ref<MachineRecord> record = truck.GetRecord();
    ASSERT_TRUE(record);
    record->state = MachineRecord::kInUse;
    Ref<Location> depot;
    ASSERT_TRUE(LocationManager::Instance()->TryGetLocation("Depot", depot));

    // Put down at the origin, 56 m from the depot; then the body drives into it while the root stays behind.
    truck.GetBodyTransform().SetPosition({40, 0.5f, 40});
    // No frame runs after the body is moved, so this call alone must read the new position: x 40,
    // z 40 lies within the outline's 20 to 60 on both axes, while the origin used later lies
    // outside it.
    LocationManager::Instance()->UpdateMachineLocations(*record);
    EXPECT_TRUE(depot->ContainsMachine(*record));

    truck.GetBodyTransform().SetPosition({0, 0.5f, 0});
    LocationManager::Instance()->UpdateMachineLocations(*record);
    EXPECT_FALSE(depot->ContainsMachine(*record)) << "and leaves it when it drives out";
}

} // namespace
} // namespace sitework::test
