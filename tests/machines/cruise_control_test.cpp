#include "camera_input/input/input_axis_mapper.h"
#include "data/config/game_options.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/time/time.h"
#include "machines/drive/cruise_control.h"
#include "machines/joints/joint_input_source.h"
#include "machines/machine_fixture.h"
#include "vehicle/controllers/drivetrain_vehicle.h"
#include "vehicle/drivetrain/transmission_node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace sitework {
namespace {

/// The truck of the game's content on a flat yard, driven through the player's two axes.
class TruckDriveTest : public test::MachineTest {
protected:
    TruckDriveTest() : mapper([] { return false; }) {
        JointInputSource::Get().mapper = &mapper;
        Spawn("name: Yard\nposition: [0, -0.5, 0]\nBoxCollider: {size: [2000, 1, 2000]}");
    }
    ~TruckDriveTest() override { JointInputSource::Get().mapper = nullptr; }

    Machine& SpawnTruck(const Vector3& position = {0.0f, 0.3f, 0.0f}) {
        Machine& truck = SpawnMachine("name: Truck\nprefab: machines/flatbed_truck");
        truck.GetTransform().SetPosition(position);
        fleet->current = truck;
        truck.Activate();
        vehicle = truck.GetComponentInChildren<DrivetrainVehicle>();
        driver = truck.GetComponentInChildren<CruiseControl>();
        return truck;
    }
    void Hold(float steer, float pedal) {
        mapper.SetVirtualAxis(CruiseControl::kSteerAxis, steer);
        mapper.SetVirtualAxis(CruiseControl::kPedalAxis, pedal);
    }
    float SpeedKmh() const { return vehicle->GetForwardSpeed() * 3.6f; }
    float Tilt() const { return Vector3::Angle(vehicle->GetBodyTransform().Up(), Vector3::Up()); }

    InputAxisMapper mapper;
    Ref<DrivetrainVehicle> vehicle;
    Ref<CruiseControl> driver;
};

TEST_F(TruckDriveTest, PullsAwayShiftsUpAndReaches50KmhWithin20Seconds) {
    SpawnTruck();
    RunSeconds(2.0);
    ASSERT_TRUE(vehicle->IsInitialised());
    EXPECT_LT(std::fabs(SpeedKmh()), 0.1f);
    EXPECT_EQ(vehicle->dataBus.Get(StateSlot::EngineRunning), 1);

    Hold(0.0f, 1.0f);
    int topGear = 0;
    float reachedAt = -1.0f;
    float worstTilt = 0.0f;
    for (int frame = 0; frame < 20 * 30 && reachedAt < 0.0f; ++frame) {
        RunFrames(1);
        topGear = std::max(topGear, vehicle->dataBus.Get(StateSlot::Gear));
        worstTilt = std::max(worstTilt, Tilt());
        if (SpeedKmh() >= 50.0f) {
            reachedAt = static_cast<float>(frame) / 30.0f;
        }
    }
    RecordProperty("seconds_to_50_kmh", std::to_string(reachedAt));
    EXPECT_GT(reachedAt, 5.0f);
    EXPECT_GE(topGear, 4);
    EXPECT_LT(worstTilt, 3.0f);
    ASSERT_GT(reachedAt, 0.0f) << "at " << SpeedKmh() << " km/h in gear " << vehicle->dataBus.Get(StateSlot::Gear);
}

} // namespace
} // namespace sitework
