/*
 * Checks the text readout that a truck's telemetry builds, with the debug menu switched on and
 * then off. Both tests set the switch before they spawn and activate the truck, then run the
 * simulation and read the text.
 */
#include "data/config/app_config.h"
#include "machine_fixture.h"
#include "machines/core/machine.h"
#include "vehicle/telemetry/vehicle_telemetry.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

class VehicleTelemetryTest : public MachineTest {
protected:
    VehicleTelemetryTest() {
        // The box is 1 high and centred at -0.5, so its top lies at height 0.
        Spawn("name: Ground\nBoxCollider: {size: [200, 1, 200], center: [0, -0.5, 0]}");
        RunFrames(2);
    }
};

TEST_F(VehicleTelemetryTest, TheTrucksReadoutListsEachWheelAndTheEngine) {
    // The switch is static, so each test sets its own value and does not rely on what another
    // left.
    AppConfig::SetDebugMenuEnabled(true);
    Machine& truck = SpawnMachine("name: Truck\nprefab: machines/flatbed_truck\n");
    truck.Activate();
    RunSeconds(1);
    const VehicleTelemetry& telemetry = *truck.GetComponentInChildren<VehicleTelemetry>();
    const std::string& text = telemetry.GetText();
    EXPECT_NE(text.find("Front Left Wheel"), std::string::npos);
    EXPECT_NE(text.find("Rear Right Wheel"), std::string::npos);
    EXPECT_NE(text.find("Total load"), std::string::npos);
    EXPECT_NE(text.find("Engine "), std::string::npos) << text;
    // A lower bound of 11, so further lines in the readout do not fail the test.
    EXPECT_GE(telemetry.GetLineCount(), 6 + 5);
    EXPECT_NE(telemetry.GetGearText().find("rpm"), std::string::npos);
}

TEST_F(VehicleTelemetryTest, WithoutTheDeveloperMenuTheMachineNeverTicksIt) {
    AppConfig::SetDebugMenuEnabled(false);
    Machine& truck = SpawnMachine("name: Truck\nprefab: machines/flatbed_truck\n");
    truck.Activate();
    RunFrames(5);
    const VehicleTelemetry& telemetry = *truck.GetComponentInChildren<VehicleTelemetry>();
    EXPECT_EQ(telemetry.couplingMask, 0);
    EXPECT_TRUE(telemetry.GetText().empty());
}

} // namespace
} // namespace sitework::test
