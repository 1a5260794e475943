/*
 * Drives the complete truck in a physics scene and checks what the driver would notice: pulling
 * away, stopping, shifting, speed control, steering aids and body roll. Inputs go in through the
 * integer slots of the vehicle's data bus and stay there until overwritten; results come from the
 * bus, the vehicle's getters and its drivetrain nodes. The fixture spawns the ground and the
 * truck, runs one frame and then selects Drive, so each fixture test starts from there. Loops that
 * count in frames take 30 of them as one second. The last test adds a second body that follows the
 * truck's brakes.
 */
#include "engine_api/objects/transform.h"
#include "engine_api/physics/rigidbody.h"
#include "support/engine_test.h"
#include "vehicle/controllers/drivetrain_vehicle.h"
#include "vehicle/controllers/vehicle_controller_variant.h"
#include "vehicle/core/vehicle_wheel_collider.h"
#include "vehicle/drivetrain/engine_sim_node.h"
#include "vehicle/drivetrain/transmission_node.h"
#include "vehicle/drivetrain/wheel_sim_node.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sitework {
namespace {

/// The game's truck outside a machine: its vehicle steered through the data bus alone.
class DrivetrainVehicleTest : public test::EngineTest {
protected:
    DrivetrainVehicleTest() {
        // The box is 1 m high and centred at -0.5, which puts its upper face at y = 0.
        Spawn("name: Ground\nposition: [0, -0.5, 0]\nBoxCollider: {size: [2000, 1, 2000]}");
        GameObject& truck = Spawn("name: Truck\nprefab: machines/flatbed_truck\nposition: [0, 0.3, 0]");
        vehicle = truck.GetComponentInChildren<DrivetrainVehicle>();
        RunFrames(1);
        vehicle->dataBus.Set(InputSlot::TransmissionMode, static_cast<int>(TransmissionMode::Drive));
    }

    // Both pedals are written each time, so a call that presses one also sets the other. Values
    // run from 0 to 1 and are converted to the bus's integers.
    void Pedals(float throttle, float brake) {
        vehicle->dataBus.Set(InputSlot::Throttle, VehicleDataBus::FromAnalogue(throttle));
        vehicle->dataBus.Set(InputSlot::Brake, VehicleDataBus::FromAnalogue(brake));
    }
    // Signed: negative while the truck rolls backwards.
    float SpeedKmh() const { return vehicle->GetForwardSpeed() * 3.6f; }
    float WheelBrake(int wheel) const { return vehicle->GetWheelNodes()[static_cast<std::size_t>(wheel)]->brakeTorque; }

    Ref<DrivetrainVehicle> vehicle;
};

TEST_F(DrivetrainVehicleTest, BuildsSixWheelsOnThreeAxlesWithTheTandemDriven) {
    ASSERT_TRUE(vehicle->IsInitialised());
    EXPECT_EQ(vehicle->GetWheelCount(), 6);
    EXPECT_EQ(vehicle->GetFirstSteeredAxle(), 0);
    EXPECT_EQ(vehicle->GetWheelStates()[0].wheelTag, 1);
    EXPECT_EQ(vehicle->GetWheelStates()[2].wheelTag, 0);
    // Two different answers for no ratio: NaN for a wheel on an undriven axle, 0 for a wheel that
    // does not exist, as with index 6 below.
    EXPECT_TRUE(std::isnan(vehicle->GetWheelRatio(0, 1))) << "the front axle is not driven";
    // Arguments are wheel and gear. First gear multiplies the axle's 3.7 by 9, giving 33.3, and
    // sixth passes it on unchanged.
    EXPECT_FLOAT_EQ(vehicle->GetWheelRatio(2, 1), 3.7f * 9.0f);
    EXPECT_FLOAT_EQ(vehicle->GetWheelRatio(5, 6), 3.7f);
    EXPECT_EQ(vehicle->GetWheelRatio(6, 1), 0.0f);
    // Arguments are axle and side, with index = axle x 2 + side: axle 1, right side, gives 3. An
    // axle outside the vehicle gives -1.
    EXPECT_EQ(vehicle->GetWheelIndex(1, 1), 3);
    EXPECT_EQ(vehicle->GetWheelIndex(1, 0), 2);
    EXPECT_EQ(vehicle->GetWheelIndex(3, 0), -1);
    EXPECT_EQ(vehicle->GetWheelIndex(-1, 1), -1);

    // A radius below 0.01 m is raised to that limit, and the wheel collider has to receive the
    // same value or physics and drivetrain would disagree.
    vehicle->SetWheelRadius(1, 0.001f);
    EXPECT_FLOAT_EQ(vehicle->GetWheelRadius(1), 0.01f);
    EXPECT_FLOAT_EQ(vehicle->GetWheelStates()[1].wheelCollider->radius, 0.01f);
    EXPECT_EQ(vehicle->GetWheelRadius(9), 0.0f);
    vehicle->SetEngineTorqueScale(3.0f);
    EXPECT_EQ(vehicle->GetEngine()->torqueScale, 1.0f);
}

TEST_F(DrivetrainVehicleTest, AParkedTruckBrakesAtRestAndAStopRequestHoldsItUntilItStands) {
    Pedals(0.0f, 0.0f);
    RunSeconds(1.0);
    EXPECT_GT(WheelBrake(0), 0.0f) << "no pedal: the resting brake";
    EXPECT_EQ(vehicle->dataBus.Get(StateSlot::EngineRunning), 1);

    Pedals(1.0f, 0.0f);
    RunSeconds(6.0);
    ASSERT_GT(SpeedKmh(), 25.0f);
    vehicle->SetStopRequest(true);
    RunFrames(1);
    // The throttle pedal is still fully down on the bus, so the zero can come only from the stop
    // request.
    EXPECT_EQ(vehicle->GetEngine()->throttle, 0.0f);
    float slowest = SpeedKmh();
    // Gives the truck at most six seconds. The loop ends early when the vehicle clears the request
    // by itself, and the absolute value keeps a slight roll backwards from counting as a low
    // speed.
    for (int i = 0; i < 6 * 30 && vehicle->GetStopRequest(); ++i) {
        RunFrames(1);
        slowest = std::min(slowest, std::fabs(SpeedKmh()));
    }
    EXPECT_LT(slowest, 0.5f);
    EXPECT_FALSE(vehicle->GetStopRequest()) << "let go once it stands";
    // No pedal is touched here: the throttle set before the request takes effect again once it is
    // gone.
    RunSeconds(3.0);
    EXPECT_GT(SpeedKmh(), 5.0f) << "the driver's pedal counts again";
}

TEST_F(DrivetrainVehicleTest, AStandingTruckComesToRestAndPullsAwayAsOneThatKeptStepping) {
    vehicle->dataBus.Set(InputSlot::TransmissionMode, static_cast<int>(TransmissionMode::Park));
    Pedals(0.0f, 0.0f);
    // Long enough for the body to fall asleep and the idling drivetrain to settle. IsAtRest()
    // needs checking on top of IsSleeping(), as the drivetrain has a state of its own.
    RunSeconds(30.0);
    ASSERT_TRUE(vehicle->GetBody()->IsSleeping());
    ASSERT_TRUE(vehicle->IsAtRest()) << "asleep, with its idling drivetrain settled";
    const float idle = VehicleDataBus::ToPhysical(vehicle->dataBus.Get(StateSlot::EngineRpm));
    EXPECT_NEAR(idle, 700.0f, 1.0f) << "the bus still shows the idling engine";

    // Out of park and on the gas: the box still waits out its shift delay from the last step it stood in park,
    // not from the moment the truck came to rest.
    vehicle->dataBus.Set(InputSlot::TransmissionMode, static_cast<int>(TransmissionMode::Drive));
    Pedals(1.0f, 0.0f);
    RunFrames(1);
    // One frame with new input has to end the rest, otherwise the pedal would go unheard.
    EXPECT_FALSE(vehicle->IsAtRest());
    RunSeconds(0.5);
    // Gear 0 means that no gear is engaged yet.
    EXPECT_EQ(vehicle->GetTransmission()->GetDisplayedGear(), 0) << "a gear before the shift delay ran out";
    RunSeconds(5.0);
    EXPECT_FALSE(vehicle->GetBody()->IsSleeping());
    EXPECT_GT(SpeedKmh(), 15.0f);
}

TEST_F(DrivetrainVehicleTest, AChangeOfDirectionAtAStandTurnsTheBoxAtOnce) {
    const auto select = [this](TransmissionMode mode, int gear) {
        vehicle->dataBus.Set(InputSlot::TransmissionMode, static_cast<int>(mode));
        vehicle->dataBus.Set(InputSlot::Gear, gear);
    };
    Pedals(0.0f, 0.0f);
    RunSeconds(3.0);
    // Backing off just after the box went into reverse, and on the gas forward again while still creeping back.
    select(TransmissionMode::Reverse, -1);
    Pedals(1.0f, 0.0f);
    // Stops at the first frame that is faster than 0.1 m/s backwards, or after two seconds. The
    // two assertions that follow make sure the truck is creeping and not already rolling fast.
    for (int i = 0; i < 60 && vehicle->GetForwardSpeed() > -0.1f; ++i) {
        RunFrames(1);
    }
    const float creeping = vehicle->GetForwardSpeed();
    ASSERT_LT(creeping, -0.1f);
    ASSERT_GT(creeping, -0.4f);
    select(TransmissionMode::Drive, 1);
    float slowest = creeping;
    // One second in Drive. The lowest speed is recorded because the final speed alone would hide a
    // surge backwards: from a creep of -0.2 m/s the truck may reach -0.8 at most.
    for (int i = 0; i < 30; ++i) {
        RunFrames(1);
        slowest = std::min(slowest, vehicle->GetForwardSpeed());
    }
    // The reverse gear fades out over the first part of the shift, and no longer: the gas does not drive it on
    // backwards while the box waits out its delay between shifts.
    EXPECT_GT(slowest, creeping - 0.6f);
    EXPECT_GT(vehicle->GetForwardSpeed(), 0.3f) << "it drives off forwards within a second";
}

TEST_F(DrivetrainVehicleTest, TheCruiseControlHoldsItsSpeedAndTheLimiterCapsIt) {
    SpeedControlSettings& control = vehicle->speedControlSettings;
    control.cruiseEnabled = true;
    control.cruiseSpeed = 40.0f / 3.6f;
    // Brings the truck up to speed by pedal first; the twelve seconds after it, with both pedals
    // up, are the cruise control's own work.
    Pedals(1.0f, 0.0f);
    RunSeconds(4.0);
    Pedals(0.0f, 0.0f);
    RunSeconds(12.0);
    EXPECT_NEAR(SpeedKmh(), 40.0f, 3.0f) << "held without a pedal";

    // The truck still runs at about 40 km/h here, so the limiter has to bring it down to 25 as
    // well as keep it there.
    control.cruiseEnabled = false;
    control.limiterEnabled = true;
    control.limitSpeed = 25.0f / 3.6f;
    Pedals(1.0f, 0.0f);
    RunSeconds(12.0);
    EXPECT_NEAR(SpeedKmh(), 25.0f, 3.0f) << "full throttle, yet capped";
}

TEST_F(DrivetrainVehicleTest, TheTopGearWaitsForSixSecondsOfThrottleInTheGearBelow) {
    vehicle->transmissionSettings.holdTopGear = true;
    // Without its governor, so that the truck in top gear runs up to the revs at which the held box shifts back.
    vehicle->speedControlSettings.limiterEnabled = false;
    Pedals(1.0f, 0.0f);
    int highest = 0;
    float inFifth = 0.0f;
    // Negative until the release is seen. If that never happens, the comparison with six seconds
    // fails.
    float releasedAfter = -1.0f;
    // Runs for at most 30 seconds. Time in fifth is summed frame by frame, and the sum at the
    // first released frame is kept, which makes the result accurate to about one frame, well
    // inside the 0.2 s tolerance.
    for (int i = 0; i < 30 * 30 && highest < 6; ++i) {
        RunFrames(1);
        const int gear = vehicle->dataBus.Get(StateSlot::Gear);
        highest = std::max(highest, gear);
        inFifth += gear == 5 ? 1.0f / 30.0f : 0.0f;
        if (vehicle->IsTopGearReleased() && releasedAfter < 0.0f) {
            releasedAfter = inFifth;
        }
    }
    EXPECT_EQ(highest, 6);
    EXPECT_NEAR(releasedAfter, 6.0f, 0.2f) << "seconds in fifth before the top gear was released";

    Pedals(1.0f, 0.0f);
    // Waits until the box has shifted back from sixth with the release in force. Only then does
    // easing the pedal show that the release lapses because of the throttle.
    for (int i = 0; i < 30 * 30 && !(vehicle->IsTopGearReleased() && vehicle->dataBus.Get(StateSlot::Gear) == 5); ++i) {
        RunFrames(1);
    }
    ASSERT_TRUE(vehicle->IsTopGearReleased());
    Pedals(0.5f, 0.0f);
    RunFrames(2);
    EXPECT_FALSE(vehicle->IsTopGearReleased()) << "below 70 % throttle the release lapses";
}

TEST_F(DrivetrainVehicleTest, AHeldGearSkipsOneChoiceOfTheAutomatic) {
    Pedals(1.0f, 0.0f);
    while (vehicle->dataBus.Get(StateSlot::Gear) < 2) {
        // Moves in fixed steps, not frames, because a hold lasts for one step and the loop below
        // has to renew it before each.
        RunFixedSteps(1);
    }
    TransmissionNode& gearbox = *vehicle->GetTransmission();
    int changes = 0;
    for (int i = 0; i < 200; ++i) {
        const int before = gearbox.GetDisplayedGear();
        vehicle->HoldGearOnce();
        RunFixedSteps(1);
        // Counts a change only when the displayed gear differs and no shift is under way.
        changes += gearbox.GetDisplayedGear() != before && !gearbox.IsShifting() ? 1 : 0;
        // The step must use up the flag, or one request would go on blocking the automatic.
        EXPECT_FALSE(gearbox.holdGearOnce);
    }
    EXPECT_EQ(changes, 0) << "held every step, it stays in its gear";
    // Holding a gear must not switch the box over to manual.
    EXPECT_FALSE(gearbox.manualOverride);
}

TEST_F(DrivetrainVehicleTest, TheCentreLockSelectorOpensTheTandemAndRestoresIt) {
    RunFrames(1);
    vehicle->dataBus.Set(AuxSlot::CentreLock, static_cast<int>(LockMode::Open));
    RunFrames(1);
    EXPECT_EQ(vehicle->GetBuilder().GetCenterLockMode(), LockMode::Open);
    EXPECT_EQ(vehicle->centerDiffSettings.diffType, DiffType::Open);
    // Zero on the bus stands for AsConfigured, and this truck's centre differential is configured
    // as locked.
    vehicle->dataBus.Set(AuxSlot::CentreLock, 0);
    RunFrames(1);
    EXPECT_EQ(vehicle->GetBuilder().GetCenterLockMode(), LockMode::AsConfigured);
    EXPECT_EQ(vehicle->centerDiffSettings.diffType, DiffType::Locked);
}

TEST_F(DrivetrainVehicleTest, AResetLeavesAStandingIdlingEngineInTheBus) {
    Pedals(1.0f, 0.0f);
    RunSeconds(3.0);
    // No frame runs between the reset and the checks, so ResetVehicle() itself has to bring the
    // bus up to date.
    vehicle->ResetVehicle();
    VehicleDataBus& bus = vehicle->dataBus;
    EXPECT_EQ(bus.Get(StateSlot::Speed), 0);
    // Bus values are integers in thousandths: 700 rpm reads 700000.
    EXPECT_EQ(bus.Get(StateSlot::EngineRpm), 700000);
    EXPECT_EQ(bus.Get(StateSlot::EngineRunning), 1);
    EXPECT_EQ(bus.Get(StateSlot::EngineTorque), 600000);
    EXPECT_EQ(bus.Get(StateSlot::TransmissionMode), 1);
    EXPECT_EQ(bus.Get(InputSlot::TransmissionMode), vehicle->GetTransmission()->requestedMode);
    EXPECT_EQ(vehicle->GetSteerInput(), 0.0f);
}

TEST(DrivetrainVehicleMath, SignedBiasKeepsTheSignAndMirrorsAboveAHalf) {
    // Needs no scene: the function works on its two arguments, a value and a bias. At a magnitude
    // of 0.5 the result equals the bias, at a bias of 0.5 the value passes unchanged, and
    // magnitudes above 1 are clamped.
    DrivetrainVehicle vehicle;
    EXPECT_FLOAT_EQ(vehicle.SignedBias(-0.25f, 0.5f), -0.25f);
    EXPECT_FLOAT_EQ(vehicle.SignedBias(0.5f, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(vehicle.SignedBias(-0.5f, 0.25f), -0.25f);
    EXPECT_FLOAT_EQ(vehicle.SignedBias(0.5f, 0.75f), 0.75f);
    EXPECT_EQ(vehicle.SignedBias(2.0f, 0.25f), 1.0f);
    EXPECT_EQ(vehicle.SignedBias(0.0f, 0.25f), 0.0f);
}

TEST_F(DrivetrainVehicleTest, SteeringAidsLimitByGripAndLetFullLockThroughAtAStand) {
    SteeringAidSettings& aids = vehicle->steeringAidSettings;
    aids.limitMode = static_cast<int>(SteeringLimitMode::FixedSlip);
    aids.limitBlend = 0.0f;
    float steer = 1.0f;
    // Changes its argument in place, which is why steer goes back to full lock before the second
    // call.
    vehicle->ApplySteeringAids(steer);
    EXPECT_FLOAT_EQ(steer, 1.0f) << "standing: a = 90 degrees";

    Pedals(1.0f, 0.0f);
    RunSeconds(8.0);
    steer = 1.0f;
    vehicle->ApplySteeringAids(steer);
    const float v = vehicle->GetForwardSpeed();
    // The permitted angle is asin(2 / v) as a fraction of 32 degrees of lock. At 10 m/s that is
    // 11.5 degrees, or 0.36. The drift angle is a lower bound, so steering into a slide stays
    // possible. The final check below 0.5 needs about 7.3 m/s or more.
    const float expected = std::asin(std::min(2.0f / v, 1.0f)) * Mathf::kRad2Deg / 32.0f;
    EXPECT_NEAR(steer, std::max(expected, vehicle->GetDriftAngle() / 32.0f), 0.02f);
    EXPECT_LT(steer, 0.5f);
}

TEST_F(DrivetrainVehicleTest, ItsAntiRollForcesPushTheBodyAndHoldItMoreUprightRoundABend) {
    // Placed 60 m to the side so that the two trucks can run the same course without touching.
    GameObject& other = Spawn("name: Free Truck\nprefab: machines/flatbed_truck\nposition: [60, 0.3, 0]");
    const Ref<DrivetrainVehicle> free = other.GetComponentInChildren<DrivetrainVehicle>();
    free->antiRoll = false;
    RunFrames(1);
    // The fixture selects Drive for its own truck only.
    free->dataBus.Set(InputSlot::TransmissionMode, static_cast<int>(TransmissionMode::Drive));
    for (const Ref<DrivetrainVehicle>& truck : {vehicle, free}) {
        truck->dataBus.Set(InputSlot::Throttle, VehicleDataBus::FromAnalogue(0.6f));
    }
    RunSeconds(6.0);
    for (const Ref<DrivetrainVehicle>& truck : {vehicle, free}) {
        truck->dataBus.Set(InputSlot::Steering, VehicleDataBus::FromAnalogue(0.6f));
    }
    RunSeconds(2.0);
    // The height of the body's right-hand axis is the sine of its tilt: 0 when level, and the same
    // for either side once the sign is dropped.
    const auto roll = [](const DrivetrainVehicle& truck) { return std::fabs(truck.GetBodyTransform().Right().y); };
    float pushed = 0.0f;
    for (const WheelState& wheel : vehicle->GetWheelStates()) {
        pushed = std::max(pushed, wheel.externalForce.Magnitude());
    }
    EXPECT_GT(pushed, 0.0f) << "the bars load the wheels of the outer side";
    // The free truck has to lean measurably first, otherwise the comparison after it would say
    // nothing.
    EXPECT_GT(roll(*free), 0.005f) << "the bend tips the body";
    EXPECT_LT(roll(*vehicle), roll(*free) * 0.9f);
}

} // namespace
} // namespace sitework

namespace sitework {
namespace {

TEST_F(DrivetrainVehicleTest, AFollowingBodyTakesTheMainVehiclesBrakesAndLeavesUnbrakedAxlesFree) {
    // The axle list starts with the rear pair, so nodes 0 and 1 are BL and BR, and nodes 2 and 3
    // are FL and FR, whatever the order of the children. As the checks show, brakeMode 2 brakes
    // its axle and brakeMode 3 leaves it free. The four wheels share one set of collider values
    // through the YAML anchor.
    GameObject& body = Spawn(R"(name: Rear Body
position: [0, 0.3, -12]
Rigidbody: {mass: 6}
BoxCollider: {size: [2.4, 0.6, 4], center: [0, 1.0, 0]}
VehicleControllerVariant:
  stateMask: 2
  axles: [{leftWheel: BL, rightWheel: BR, brakeMode: 2}, {leftWheel: FL, rightWheel: FR, brakeMode: 3}]
children:
  - {name: FL, position: [-1, 0.5, 1.2], VehicleWheelCollider: &w {radius: 0.5, mass: 80, springRate: 150000,
     damperRate: 15000}}
  - {name: FR, position: [1, 0.5, 1.2], VehicleWheelCollider: *w}
  - {name: BL, position: [-1, 0.5, -1.2], VehicleWheelCollider: *w}
  - {name: BR, position: [1, 0.5, -1.2], VehicleWheelCollider: *w}
)");
    auto& follower = *body.GetComponent<VehicleControllerVariant>();
    follower.mainVehicle = vehicle;
    RunSeconds(1.0);
    ASSERT_TRUE(follower.IsInitialised());
    EXPECT_EQ(follower.GetWheelCount(), 4);
    for (const WheelState& wheel : follower.GetWheelStates()) {
        EXPECT_TRUE(wheel.grounded);
    }
    // The main vehicle rests: its follower brakes with 0.2 of the service brake on the braked axle alone.
    const auto nodes = follower.GetWheelNodes();
    EXPECT_GT(nodes[0]->brakeTorque, 0.0f);
    EXPECT_EQ(nodes[2]->brakeTorque, 0.0f);
    EXPECT_EQ(nodes[3]->brakeTorque, 0.0f);
    const float resting = nodes[0]->brakeTorque;
    Pedals(0.0f, 1.0f);
    RunFixedSteps(2);
    // Full pedal against the resting share: 1 / 0.2 = 5 times the torque.
    EXPECT_NEAR(nodes[0]->brakeTorque, resting * 5.0f, resting * 0.01f);
    EXPECT_EQ(nodes[2]->brakeTorque, 0.0f);
}

} // namespace
} // namespace sitework
