#include "engine_api/objects/transform.h"
#include "machines/content_machine_fixture.h"
#include "machines/core/machine.h"
#include "machines/drive/cruise_control.h"
#include "vehicle/controllers/drivetrain_vehicle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sitework::test {
namespace {

/// The road roller of the game's content on a yard that falls away ahead of it (a positive pitch) or rises ahead of
/// it, as the land toward the town's edges does, by up to about 5 degrees.
class RollerSlopeTest : public ContentMachineTest, public ::testing::WithParamInterface<float> {
protected:
    RollerSlopeTest() {
        Machine& machine = SpawnOnSlope("Roller", "road_roller", {0.0f, 0.3f, 0.0f}, GetParam());
        roller = machine;
        vehicle = machine.GetComponentInChildren<DrivetrainVehicle>();
    }

    Vector3 Position() const { return vehicle->GetBodyTransform().Position(); }

    Ref<Machine> roller;
    Ref<DrivetrainVehicle> vehicle;
};

INSTANTIATE_TEST_SUITE_P(Pitches, RollerSlopeTest, ::testing::Values(0.0f, 3.7f, -3.7f, 6.0f),
                         [](const ::testing::TestParamInfo<float>& info) { return SlopeName(info.param); });

/// Let go at its top speed, the roller stops of itself and stays stopped: in gear at idle its drum and wheels would
/// otherwise carry it on down a slope at a walking pace for good.
TEST_P(RollerSlopeTest, StopsWhenLetGoAtSpeedAndStands) {
    RunSeconds(2.0);
    mapper.SetVirtualAxis(CruiseControl::kPedalAxis, 1.0f);
    RunSeconds(4.0);
    mapper.SetVirtualAxis(CruiseControl::kPedalAxis, 0.0f);
    ASSERT_GT(roller->GetSpeedKmh(), 8.0f) << "driven off at speed";

    RunSeconds(6.0);
    EXPECT_LT(std::fabs(roller->GetSpeedKmh()), 0.1f) << "it has stopped";
    const Vector3 stood = Position();
    RunSeconds(3.0);
    EXPECT_LT(Vector3::Distance(Position(), stood), 0.02f) << "and stands";
}

} // namespace
} // namespace sitework::test
