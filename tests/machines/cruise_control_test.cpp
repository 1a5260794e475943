#include "audio/vehicle/vehicle_audio.h"
#include "camera_input/input/input_axis_mapper.h"
#include "data/config/game_flags.h"
#include "data/config/game_options.h"
#include "data/config/game_options_data.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/configurable_joint.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/time/time.h"
#include "machines/core/machine_input.h"
#include "machines/drive/cruise_control.h"
#include "machines/machine_fixture.h"
#include "vehicle/controllers/articulated_second_part.h"
#include "vehicle/controllers/drivetrain_vehicle.h"
#include "vehicle/drivetrain/transmission_node.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace sitework {
namespace {

/// The truck of the game's content on a flat yard, driven through the player's two axes.
class TruckDriveTest : public test::MachineTest {
protected:
    TruckDriveTest() : mapper([] { return false; }) {
        MachineInput::Get().axes = &mapper;
        Spawn("name: Yard\nposition: [0, -0.5, 0]\nBoxCollider: {size: [2000, 1, 2000]}");
    }
    ~TruckDriveTest() override { MachineInput::Get().axes = nullptr; }

    Machine& SpawnTruck(const Vector3& position = {0.0f, 0.3f, 0.0f}, std::string_view prefab = "flatbed_truck") {
        Machine& truck = SpawnMachine(fmt::format("name: Truck\nprefab: machines/{}", prefab));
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
    const Ref<VehicleAudio> sound = vehicle->GetComponent<VehicleAudio>();
    ASSERT_TRUE(sound);
    EXPECT_GT(sound->CurrentRpm(), 1000.0f) << "the engine is heard by the drivetrain's speed";
    EXPECT_LT(worstTilt, 3.0f);
    ASSERT_GT(reachedAt, 0.0f) << "at " << SpeedKmh() << " km/h in gear " << vehicle->dataBus.Get(StateSlot::Gear);
}

TEST_F(TruckDriveTest, TakesACornerBrakesToAStandAndReverses) {
    SpawnTruck();
    RunSeconds(2.0);
    Hold(0.0f, 1.0f);
    RunSeconds(6.0);
    const float heading = vehicle->GetBodyTransform().EulerAngles().y;
    Hold(1.0f, 0.5f);
    float worstTilt = 0.0f;
    for (int i = 0; i < 90; ++i) {
        RunFrames(1);
        worstTilt = std::max(worstTilt, Tilt());
    }
    EXPECT_GT(Mathf::DeltaAngle(heading, vehicle->GetBodyTransform().EulerAngles().y), 30.0f) << "a right turn";
    EXPECT_LT(worstTilt, 6.0f) << "leaning, not rolling over";
    EXPECT_GT(vehicle->GetSteerInput(), 0.5f);

    // Full brake: to a stand within a few seconds, and there the pedal selects reverse.
    Hold(0.0f, -1.0f);
    float stoppedAfter = -1.0f;
    for (int i = 0; i < 8 * 30 && stoppedAfter < 0.0f; ++i) {
        RunFrames(1);
        if (std::fabs(SpeedKmh()) < 1.0f) {
            stoppedAfter = static_cast<float>(i) / 30.0f;
        }
    }
    EXPECT_GT(stoppedAfter, 0.0f);
    EXPECT_LT(stoppedAfter, 5.0f);
    RunSeconds(4.0);
    EXPECT_EQ(vehicle->dataBus.Get(InputSlot::TransmissionMode), CruiseControl::kReverse);
    EXPECT_LT(SpeedKmh(), -5.0f) << "backing up";
    EXPECT_EQ(vehicle->dataBus.Get(StateSlot::Gear), -1);

    // Let go: the truck rolls to a stand and the drive goes to neutral.
    Hold(0.0f, 0.0f);
    RunSeconds(8.0);
    EXPECT_LT(std::fabs(SpeedKmh()), 0.5f);
    EXPECT_EQ(vehicle->dataBus.Get(InputSlot::TransmissionMode), CruiseControl::kNeutral);
}

TEST_F(TruckDriveTest, TheBrakeHeldOnPastTheStandBacksTheTruckWithinTheShiftAndNeverPushesItOn) {
    SpawnTruck();
    RunSeconds(2.0);
    Hold(0.0f, 1.0f);
    RunSeconds(3.0);
    // Braking from 20 km/h: the box is still shifting down toward first when the pedal asks for reverse.
    Hold(0.0f, -1.0f);
    int reverseFrame = -1;
    int backingFrame = -1;
    float atReverse = 0.0f;
    float creep = 0.0f;
    for (int frame = 0; frame < 6 * 30 && backingFrame < 0; ++frame) {
        RunFrames(1);
        if (reverseFrame < 0 && vehicle->dataBus.Get(InputSlot::TransmissionMode) == CruiseControl::kReverse) {
            reverseFrame = frame;
            atReverse = SpeedKmh();
        }
        if (reverseFrame >= 0) {
            creep = std::max(creep, SpeedKmh() - atReverse);
            if (SpeedKmh() < 0.0f) {
                backingFrame = frame;
            }
        }
    }
    ASSERT_GE(reverseFrame, 0);
    ASSERT_GE(backingFrame, 0);
    const float seconds = static_cast<float>(backingFrame - reverseFrame) / 30.0f;
    RecordProperty("seconds_from_reverse_to_backing", std::to_string(seconds));
    EXPECT_LT(seconds, 0.5f) << "only the shift through zero torque lies between";
    EXPECT_LT(creep, 0.5f) << "km/h gained forward while the pedal asks for reverse";
}

TEST_F(TruckDriveTest, TheGasRightAfterBackingOffDrivesForwardAtOnce) {
    SpawnTruck();
    RunSeconds(2.0);
    Hold(0.0f, 1.0f);
    RunSeconds(3.0);
    // The brake held on past the stand backs the truck up; the gas as soon as it creeps back.
    Hold(0.0f, -1.0f);
    for (int i = 0; i < 8 * 30 && SpeedKmh() > -0.5f; ++i) {
        RunFrames(1);
    }
    ASSERT_LT(SpeedKmh(), -0.5f);
    Hold(0.0f, 1.0f);
    RunSeconds(0.8);
    EXPECT_GT(SpeedKmh(), 1.0f) << "on its way forwards, not braking against the reverse gear";
    EXPECT_EQ(vehicle->dataBus.Get(StateSlot::Gear), 1);
}

TEST_F(TruckDriveTest, StandsOnATenPercentSlopeWithoutCreeping) {
    // A 10 % grade rising toward +z, long enough for the whole truck.
    const float angle = std::atan(0.1f) * Mathf::kRad2Deg;
    Spawn(fmt::format("name: Ramp\nposition: [0, 0, 40]\nrotation: [{}, 0, 0]\nBoxCollider: {{size: [20, 1, 60]}}",
                      -angle));
    const float rise = 0.5f / std::cos(angle * Mathf::kDeg2Rad);
    Machine& truck = SpawnTruck({0.0f, rise + 0.3f, 40.0f});
    truck.GetBodyTransform().SetRotation(Quaternion::Euler({-angle, 0.0f, 0.0f}));
    RunSeconds(3.0);
    const Vector3 settled = vehicle->GetBodyTransform().Position();
    RunSeconds(10.0);
    EXPECT_LT(Vector3::Distance(vehicle->GetBodyTransform().Position(), settled), 0.02f) << "parked on the grade";

    // Up the grade and stop again: the brake holds it where it stops.
    Hold(0.0f, 1.0f);
    RunSeconds(3.0);
    EXPECT_GT(SpeedKmh(), 5.0f);
    Hold(0.0f, -0.6f);
    for (int i = 0; i < 5 * 30 && SpeedKmh() > 0.5f; ++i) {
        RunFrames(1);
    }
    Hold(0.0f, 0.0f);
    RunSeconds(2.0);
    const Vector3 stopped = vehicle->GetBodyTransform().Position();
    RunSeconds(8.0);
    EXPECT_LT(Vector3::Distance(vehicle->GetBodyTransform().Position(), stopped), 0.05f);
    EXPECT_LT(Tilt(), 8.0f);
}

// Stopped on a 15 % grade and the pedal let go, the heavy grader and the forklift crept back on the resting brake at a
// little over 0.2 km/h, too fast to count as standing, and were never held: they rolled back down for as long as
// they were left.
TEST_F(TruckDriveTest, StoppedOnAFifteenPercentGradeTheGraderAndTheForkliftStandAsTheTruckDoes) {
    const float angle = std::atan(0.15f) * Mathf::kRad2Deg;
    const float rise = 0.5f / std::cos(angle * Mathf::kDeg2Rad);
    float x = 0.0f;
    for (const char* prefab : {"flatbed_truck", "motor_grader", "forklift"}) {
        SCOPED_TRACE(prefab);
        Spawn(fmt::format("name: Ramp\nposition: [{}, 0, 40]\nrotation: [{}, 0, 0]\nBoxCollider: {{size: [20, 1, 60]}}",
                          x, -angle));
        Machine& machine = SpawnTruck({x, rise + 0.6f, 40.0f}, prefab);
        machine.GetBodyTransform().SetRotation(Quaternion::Euler({-angle, 0.0f, 0.0f}));
        x += 40.0f;
        RunSeconds(3.0);
        Hold(0.0f, 1.0f);
        RunSeconds(3.0);
        ASSERT_GT(SpeedKmh(), 3.0f) << "up the grade";
        Hold(0.0f, -0.6f);
        for (int i = 0; i < 5 * 30 && SpeedKmh() > 0.5f; ++i) {
            RunFrames(1);
        }
        Hold(0.0f, 0.0f);
        RunSeconds(3.0);
        const Vector3 stopped = vehicle->GetBodyTransform().Position();
        RunSeconds(10.0);
        EXPECT_LT(Vector3::Distance(vehicle->GetBodyTransform().Position(), stopped), 0.02f) << "rolled back";
        machine.Deactivate();
    }
}

TEST_F(TruckDriveTest, StandsWithOneWheelOnAClodWithoutCreeping) {
    // A clod dropped beside the tipper's body, 12 cm high under its middle left wheel, its face falling away behind:
    // that wheel alone carries the push, more than its share of the resting brake can hold, and on the resting brake
    // alone the truck crept 4.4 cm down off it. Held once it has crept a little, it stands.
    Spawn("name: Clod\nposition: [-1.03, -0.38, -1.62]\nrotation: [-12, 0, 0]\nBoxCollider: {size: [0.8, 1, 2]}");
    SpawnTruck({0.0f, 0.5f, 0.0f}, "tipper_truck");
    RunSeconds(1.0);
    const Vector3 settled = vehicle->GetBodyTransform().Position();
    RunSeconds(5.0);
    const Vector3 held = vehicle->GetBodyTransform().Position();
    EXPECT_LT(Vector3::Distance(held, settled), 0.015f) << "crept off the clod";
    RunSeconds(10.0);
    EXPECT_LT(Vector3::Distance(vehicle->GetBodyTransform().Position(), held), 0.001f) << "crept on";

    // The gas still pulls away from the stand.
    Hold(0.0f, 1.0f);
    RunSeconds(3.0);
    EXPECT_GT(SpeedKmh(), 3.0f);
}

TEST_F(TruckDriveTest, ATruckThatThePlayerLeavesIsBrakedWhereItStands) {
    Machine& truck = SpawnTruck();
    RunSeconds(2.0);
    Hold(0.0f, 1.0f);
    RunSeconds(5.0);
    ASSERT_GT(SpeedKmh(), 20.0f);
    truck.Deactivate();
    EXPECT_EQ(vehicle->dataBus.Get(InputSlot::Throttle), 0);
    EXPECT_EQ(vehicle->dataBus.Get(InputSlot::Brake), 10000);
    RunSeconds(6.0);
    const Vector3 parked = vehicle->GetBodyTransform().Position();
    EXPECT_LT(std::fabs(SpeedKmh()), 0.5f);
    RunSeconds(4.0);
    EXPECT_LT(Vector3::Distance(vehicle->GetBodyTransform().Position(), parked), 0.02f);
}

TEST_F(TruckDriveTest, AnArticulatedMachineSteersByBendingAtItsJointAndDrivesByItsFrontBody) {
    Machine& loader = SpawnMachine(R"(name: Bending Truck
prefab: machines/flatbed_truck
InertiaTunedMachine: {machineKind: 4}
overrides:
  Body:
    children:
      - name: Articulation
        Rigidbody: {mass: 0.5}
        ConfigurableJoint: {connectedBody: .., xMotion: Locked, yMotion: Locked, zMotion: Locked,
                            angularYMotion: Locked, angularZMotion: Locked}
        ArticulatedSecondPart: {stateMask: 2, order: 3}
)");
    loader.GetTransform().SetPosition({0.0f, 0.3f, 0.0f});
    fleet->current = loader;
    loader.Activate();
    vehicle = loader.GetComponentInChildren<DrivetrainVehicle>();
    ASSERT_EQ(loader.GetVehicle().Get(), static_cast<IMachineVehicle*>(vehicle.Get()))
        << "the drivetrain of an articulated machine is its vehicle part";
    const auto& joint = *loader.GetComponentInChildren<ConfigurableJoint>();
    RunSeconds(1.0);
    ASSERT_TRUE(vehicle->GetArticulation());
    Hold(1.0f, 1.0f);
    RunSeconds(2.0);
    EXPECT_GT(vehicle->GetSteerInput(), 0.9f);
    EXPECT_NEAR(vehicle->GetArticulation()->GetTargetAngle(), -vehicle->GetSteerInput() * 32.0f, 1e-3f);
    EXPECT_LT(
        Quaternion::Angle(joint.targetRotation, Quaternion::Euler(vehicle->GetArticulation()->GetTargetAngle(), 0, 0)),
        0.01f);
    for (const WheelState& wheel : vehicle->GetWheelStates()) {
        EXPECT_EQ(wheel.steerAngle, 0.0f);
    }
    EXPECT_GT(loader.GetAbsSpeedKmh(), 3.0f) << "its speed is its drivetrain's";
    EXPECT_FLOAT_EQ(loader.GetMaxSpeed(), 90.0f);
}

TEST(CruiseControlCurves, SteeringFollowsTheSensitivityAndEasesWithSpeed) {
    struct Case {
        int controlMode;
        int sensitivity;
        float in;
        float out;
    };
    for (const Case& c : {Case{1, 5, 0.5f, 0.25f}, Case{1, 10, 0.5f, 0.5f}, Case{1, 0, 0.5f, 0.125f},
                          Case{1, 0, -0.5f, -0.125f}, Case{0, 10, 0.5f, 0.25f}, Case{1, 5, 0.0f, 0.0f}}) {
        EXPECT_NEAR(CruiseControl::ShapeSteering(c.in, c.controlMode, c.sensitivity), c.out, 1e-6f)
            << "mode " << c.controlMode << ", sensitivity " << c.sensitivity << ", input " << c.in;
    }
    CruiseControl driver;
    EXPECT_FLOAT_EQ(driver.SpeedSteeringFactor(100.0f), 0.7f);
    EXPECT_FLOAT_EQ(driver.SpeedSteeringFactor(52.5f), 0.85f);
    EXPECT_FLOAT_EQ(driver.SpeedSteeringFactor(20.0f), 1.0f);
}

TEST_F(TruckDriveTest, TheNoAutoReverseOptionKeepsTheBrakePedalABrakeAtAStand) {
    SpawnTruck();
    RunSeconds(2.0);
    Hold(0.0f, 1.0f);
    RunSeconds(1.0);
    Hold(0.0f, -1.0f);
    RunSeconds(3.0);
    ASSERT_EQ(vehicle->dataBus.Get(InputSlot::TransmissionMode), CruiseControl::kReverse) << "option off: reverse";

    Hold(0.0f, 1.0f);
    RunSeconds(3.0);
    ASSERT_EQ(vehicle->dataBus.Get(InputSlot::TransmissionMode), CruiseControl::kForward);
    GameOptionsData options = GameOptions::GetData();
    options.driveSwitchOption = true;
    GameOptions::Apply(options);
    Hold(0.0f, -1.0f);
    RunSeconds(4.0);
    EXPECT_EQ(vehicle->dataBus.Get(InputSlot::TransmissionMode), CruiseControl::kForward);
    EXPECT_LT(std::fabs(SpeedKmh()), 0.5f) << "braked to a stand, and held there";
    EXPECT_GT(vehicle->dataBus.Get(InputSlot::Brake), 0);
}

TEST_F(TruckDriveTest, CruiseControlHoldsTheSpeedUntilThePlayerBrakes) {
    Machine& truck = SpawnTruck();
    RunSeconds(2.0);
    Hold(0.0f, 1.0f);
    while (SpeedKmh() < 30.0f) {
        RunFrames(1);
    }
    truck.ToggleCruiseControl(false);
    ASSERT_TRUE(driver->IsEngaged());
    Hold(0.0f, 0.0f);
    RunSeconds(10.0);
    EXPECT_NEAR(SpeedKmh(), driver->targetSpeed, 3.0f);

    Hold(0.0f, -0.2f);
    RunFrames(2);
    EXPECT_FALSE(driver->IsEngaged());
}

TEST_F(TruckDriveTest, ADriveBlockWritesNoPedalsAndStandsTheTruck) {
    Machine& truck = SpawnTruck();
    RunSeconds(2.0);
    Hold(0.5f, 1.0f);
    RunSeconds(4.0);
    truck.SetDriveBlocked(true);
    RunFrames(2);
    EXPECT_EQ(vehicle->dataBus.Get(InputSlot::Throttle), 0);
    EXPECT_EQ(vehicle->dataBus.Get(InputSlot::Steering), 0);
    // The block holds while something re-raises it; once the truck stands the request lets go.
    float slowest = SpeedKmh();
    for (int i = 0; i < 5 * 30 && vehicle->GetStopRequest(); ++i) {
        RunFrames(1);
        slowest = std::min(slowest, std::fabs(SpeedKmh()));
    }
    EXPECT_LT(slowest, 0.5f);
    EXPECT_FALSE(truck.IsDriveBlocked());
}

TEST_F(TruckDriveTest, FullBrakeFrom22KmhStandsTheLoadersAsSoonAsTheTruck) {
    // The loaders are nearly twice the truck's mass on bigger wheels, and their engine turns through gearing twice
    // as low, so the wheels drag its flywheel down with them: their brakes must be strong enough for all of that.
    struct Case {
        const char* prefab;
        float x;
    };
    for (const Case& c : {Case{"flatbed_truck", 0.0f}, Case{"wheel_loader", 100.0f}, Case{"tool_loader", 200.0f}}) {
        SCOPED_TRACE(c.prefab);
        SpawnTruck({c.x, 0.3f, 0.0f}, c.prefab);
        RunSeconds(2.0);
        Hold(0.0f, 1.0f);
        for (int frame = 0; frame < 20 * 30 && SpeedKmh() < 22.0f; ++frame) {
            RunFrames(1);
        }
        ASSERT_GE(SpeedKmh(), 22.0f);
        Hold(0.0f, -1.0f);
        std::string speeds;
        float worstTilt = 0.0f;
        int slowFrame = -1;
        for (int frame = 1; frame <= 2 * 30; ++frame) {
            RunFrames(1);
            worstTilt = std::max(worstTilt, Tilt());
            if (slowFrame < 0 && SpeedKmh() < 3.0f) {
                slowFrame = frame;
            }
            if (frame % 15 == 0) {
                speeds += fmt::format("{:.1f} ", SpeedKmh());
            }
        }
        RecordProperty(std::string(c.prefab) + "_kmh_every_half_second", speeds);
        ASSERT_GT(slowFrame, 0) << speeds;
        EXPECT_LT(static_cast<float>(slowFrame) / 30.0f, 1.4f) << "seconds to walking pace; km/h: " << speeds;
        EXPECT_LT(worstTilt, 6.0f) << "it pitches on its springs, never onto its nose";
    }
}

// At eight frames a second, backing up with the brake pedal held when a menu stops the game, the pedal let go while
// the menu is up: once it closes, the gas brakes only while the truck still rolls back, and then drives it forwards.
TEST_F(TruckDriveTest, AfterAMenuOverABackingTruckTheGasDrivesItForwardsAtASlowFrameRate) {
    SpawnTruck();
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            GetEngine().RunFrame(0.125);
        }
    };
    frames(16);
    Hold(0.0f, -1.0f);
    for (int i = 0; i < 8 * 8 && SpeedKmh() > -6.0f; ++i) {
        frames(1);
    }
    ASSERT_LT(SpeedKmh(), -6.0f);
    GameFlags::SetPaused(true);
    Time::SetTimeScale(0.0f);
    frames(1);
    Hold(0.0f, 0.0f);
    frames(8);
    GameFlags::SetPaused(false);
    Time::SetTimeScale(1.0f);
    Hold(0.0f, 1.0f);
    const float beforeTheGas = SpeedKmh();
    frames(1);
    EXPECT_GT(SpeedKmh(), beforeTheGas) << "not backing on under the pedal let go in the menu";
    int brakingAtAStand = 0;
    for (int i = 0; i < 3 * 8; ++i) {
        frames(1);
        if (std::fabs(SpeedKmh()) < 0.5f && vehicle->dataBus.Get(InputSlot::Brake) > 0) {
            ++brakingAtAStand;
        }
    }
    EXPECT_LE(brakingAtAStand, 1) << "frames that braked a standing truck against the gas";
    EXPECT_GT(SpeedKmh(), 5.0f);
}

// At eight frames a second a frame runs six physics steps: the pedal pressed in a frame drives all of them, from the
// first, rather than the steps of the next frame only.
TEST_F(TruckDriveTest, ThePedalOfAFrameActsFromItsFirstPhysicsStepAtASlowFrameRate) {
    SpawnTruck();
    const auto frame = [&] { GetEngine().RunFrame(0.125); };
    for (int i = 0; i < 16; ++i) {
        frame();
    }
    Hold(0.0f, 1.0f);
    for (int i = 0; i < 10 * 8 && SpeedKmh() < 15.0f; ++i) {
        frame();
    }
    ASSERT_GE(SpeedKmh(), 15.0f);
    frame();
    Hold(0.0f, -1.0f);
    const float beforeTheBrake = SpeedKmh();
    frame();
    EXPECT_LT(SpeedKmh(), beforeTheBrake - 1.0f) << "braked within the frame the pedal went down in";
    Hold(0.0f, 1.0f);
    const float beforeTheGas = SpeedKmh();
    frame();
    EXPECT_GT(SpeedKmh(), beforeTheGas) << "pulling again within the frame the gas went down in";
}

} // namespace
} // namespace sitework
