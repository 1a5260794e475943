#include "engine_api/objects/transform.h"
#include "machines/content_machine_fixture.h"
#include "machines/core/machine.h"
#include "machines/drive/cruise_control.h"
#include "vehicle/controllers/drivetrain_vehicle.h"
#include "vehicle/core/vehicle_data_bus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace sitework::test {
namespace {

struct SlopeCase {
    const char* prefab;
    /// Degrees that the ground falls away ahead of the machine; the town's land falls by up to about 5.
    float pitch;
};

/// A wheeled machine of the game's content, driven by the player, on a yard that falls away ahead of it.
class WheeledSlopeTest : public ContentMachineTest, public ::testing::WithParamInterface<SlopeCase> {
protected:
    WheeledSlopeTest() {
        const SlopeCase& slope = GetParam();
        machine = SpawnOnSlope("Machine", slope.prefab, {0.0f, 0.6f, 0.0f}, slope.pitch, 4000);
        vehicle = machine->GetComponentInChildren<DrivetrainVehicle>();
        RunSeconds(2.0); // settles on its wheels
    }

    Vector3 Position() const { return vehicle->GetBodyTransform().Position(); }

    Ref<Machine> machine;
    Ref<DrivetrainVehicle> vehicle;
};

constexpr SlopeCase kSlopes[] = {
    {"flatbed_truck", 0.0f},      {"flatbed_truck", 3.7f},      {"flatbed_truck", 5.0f},  {"tipper_truck", 0.0f},
    {"tipper_truck", 5.0f},       {"concrete_mixer", 0.0f},     {"concrete_mixer", 5.0f}, {"crane_truck", 0.0f},
    {"crane_truck", 5.0f},        {"mobile_crane", 0.0f},       {"mobile_crane", 5.0f},   {"articulated_hauler", 0.0f},
    {"articulated_hauler", 3.7f}, {"articulated_hauler", 5.0f}, {"motor_grader", 0.0f},   {"motor_grader", 5.0f},
    {"wheel_loader", 0.0f},       {"wheel_loader", 5.0f},       {"tool_loader", 0.0f},    {"tool_loader", 5.0f},
    {"forklift", 0.0f},           {"forklift", 5.0f},           {"tandem_roller", 0.0f},  {"tandem_roller", 5.0f},
};

INSTANTIATE_TEST_SUITE_P(Machines, WheeledSlopeTest, ::testing::ValuesIn(kSlopes),
                         [](const ::testing::TestParamInfo<SlopeCase>& info) {
                             std::string name = info.param.prefab;
                             std::erase(name, '_');
                             return name + SlopeName(info.param.pitch);
                         });

/// With the gas held the machine gets going and then keeps to its top speed, down the land's slopes too: its
/// governor takes the gas away there, and what holds it back then is its resting brake.
TEST_P(WheeledSlopeTest, WithTheGasHeldItKeepsToItsTopSpeed) {
    const float top = vehicle->maxSpeed;
    mapper.SetVirtualAxis(CruiseControl::kPedalAxis, 1.0f);
    float fastest = 0.0f;
    for (int second = 0; second < 45; ++second) {
        RunSeconds(1.0);
        fastest = std::max(fastest, machine->GetSpeedKmh());
    }
    EXPECT_GT(fastest, 0.8f * top) << "it got going";
    EXPECT_LT(fastest, top + 1.0f) << "against its top speed of " << top << " km/h";
}

/// Braked on the slope until it stops, the machine stands once the player lets go: the drive turns to reverse within
/// the physics step where it comes under walking pace, so the player lets go in the first frame that shows it (the
/// drive in reverse, or the machine's speed turned back); then its drive is in neutral and its resting brake holds.
TEST_P(WheeledSlopeTest, StoppedWithTheBrakeAndLetGoItStands) {
    mapper.SetVirtualAxis(CruiseControl::kPedalAxis, 1.0f);
    RunSeconds(3.0);
    ASSERT_GT(machine->GetSpeedKmh(), 3.0f) << "it got going";
    mapper.SetVirtualAxis(CruiseControl::kPedalAxis, -1.0f);
    const auto stopped = [&] {
        return vehicle->dataBus.Get(InputSlot::TransmissionMode) == CruiseControl::kReverse ||
               machine->GetSpeedKmh() <= 0.0f;
    };
    for (int frame = 0; frame < 300 && !stopped(); ++frame) {
        RunFrames(1);
    }
    ASSERT_TRUE(stopped()) << "the brake stopped it";
    mapper.SetVirtualAxis(CruiseControl::kPedalAxis, 0.0f);
    RunSeconds(2.0);
    EXPECT_LT(std::fabs(machine->GetSpeedKmh()), 0.3f) << "it came to rest";
    const Vector3 stood = Position();
    RunSeconds(10.0);
    EXPECT_LT(Vector3::Distance(Position(), stood), 0.02f) << "and it stands";
}

} // namespace
} // namespace sitework::test
