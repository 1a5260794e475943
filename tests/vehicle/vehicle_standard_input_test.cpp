/*
 * Drives VehicleStandardInput by hand and checks what it writes to a vehicle data bus, with no
 * vehicle present. A test puts the vehicle's state on the bus, feeds key presses through FrameStep
 * and held axes through PhysicsStep, then reads the requests back from the bus. The driver and the
 * bus both keep values between calls, so the order of steps within a test matters. Two tests cover
 * KeyboardCruiseControl, which works out its throttle from the same kind of bus.
 */
#include "engine_api/objects/game_object.h"
#include "support/engine_test.h"
#include "vehicle/addons/keyboard_cruise_control.h"
#include "vehicle/controllers/vehicle_standard_input.h"
#include "vehicle/core/vehicle_data_bus.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

using Reading = VehicleStandardInput::PhysicsReading;
constexpr float kStep = 0.02f;

class VehicleStandardInputTest : public test::EngineTest {
protected:
    VehicleStandardInput& driver = GameObject::Create("Driver").AddComponent<VehicleStandardInput>();
    VehicleDataBus bus;

    void SetState(float speed, bool engineRunning, std::int32_t gear = 0) {
        bus.Set(StateSlot::Speed, VehicleDataBus::FromPhysical(speed));
        bus.Set(StateSlot::EngineRunning, engineRunning ? 1 : 0);
        bus.Set(StateSlot::Gear, gear);
    }
    // One physics step with the pedal axis alone: positive is throttle, negative is brake, and the
    // other inputs keep their defaults, so Control counts as released.
    void Pedal(float value) {
        Reading reading;
        reading.throttleBrake = value;
        driver.PhysicsStep(bus, reading, kStep);
    }
};

// The pedal's sign alone does not decide: in mode 1 a positive pedal brakes at -1 m/s, and a
// negative one at 0.3 m/s asks for reverse if the engine runs. Mode 0 also looks at the gear,
// braking in gear 1 but not in -1, and lets a pedal of 0.1 through as throttle.
TEST_F(VehicleStandardInputTest, ThePedalBrakesWhenRollingBackAndPicksADirectionAtAStand) {
    struct Row {
        const char* what;
        std::int32_t mode;
        float speed;
        bool running;
        std::int32_t gear;
        float pedal;
        // Bus values, where 10000 is a full pedal: 0.625 becomes 6250.
        std::int32_t throttle, brake, requestedGear, requestedMode;
    };
    // Gear and mode requests start at 9 so that an untouched request shows.
    for (const Row& r : {
             Row{"rolling back with the throttle", 1, -1.0f, true, -1, 0.625f, 0, 6250, 9, 9},
             Row{"standing, braking, engine on: reverse", 1, 0.3f, true, 0, -0.75f, 7500, 0, -1, 2},
             Row{"standing, braking, engine off: plain brake", 1, 0.3f, false, 0, -0.75f, 0, 7500, 9, 9},
             Row{"standing, throttle, engine on: drive", 1, 0.0f, true, 0, 0.5f, 5000, 0, 1, 4},
             Row{"moving on, braking", 1, 3.0f, true, 2, -0.5f, 0, 5000, 9, 9},
             Row{"plain mode, rolling back in a forward gear", 0, -1.0f, true, 1, 0.625f, 0, 6250, 9, 9},
             Row{"plain mode, rolling back in reverse: no brake", 0, -1.0f, true, -1, 0.625f, 6250, 0, 9, 9},
             Row{"plain mode, a throttle of 0.1 only", 0, -1.0f, true, 1, 0.1f, 1000, 0, 9, 9},
             Row{"another mode: no pedals", 5, 0.0f, true, 0, 1.0f, 0, 0, 9, 9},
         }) {
        driver.throttleBrakeMode = r.mode;
        SetState(r.speed, r.running, r.gear);
        bus.Set(InputSlot::Gear, 9);
        bus.Set(InputSlot::TransmissionMode, 9);
        Pedal(r.pedal);
        EXPECT_EQ(bus.Get(InputSlot::Throttle), r.throttle) << r.what;
        EXPECT_EQ(bus.Get(InputSlot::Brake), r.brake) << r.what;
        EXPECT_EQ(bus.Get(InputSlot::Gear), r.requestedGear) << r.what;
        EXPECT_EQ(bus.Get(InputSlot::TransmissionMode), r.requestedMode) << r.what;
    }
}

TEST_F(VehicleStandardInputTest, TheParkingBrakeLatchesWithControlAndHoldsWhateverTheAxesSay) {
    SetState(0.0f, true);
    driver.FrameStep(bus, {.handbrakeDown = true});
    Pedal(0.0f);
    EXPECT_FALSE(driver.IsParkingBrakeLatched()) << "the handbrake button alone does not latch";

    // The press comes through FrameStep and Control through the next physics reading, so both
    // calls are needed for a latch.
    driver.FrameStep(bus, {.handbrakeDown = true});
    Reading latch{.control = true};
    driver.PhysicsStep(bus, latch, kStep);
    ASSERT_TRUE(driver.IsParkingBrakeLatched());
    bus.Set(InputSlot::Gear, 9);
    // Alone this pedal would give a brake of 4000; the full 10000 shows the latch overriding it.
    Pedal(-0.4f);
    EXPECT_EQ(bus.Get(InputSlot::Brake), 10000);
    EXPECT_EQ(bus.Get(InputSlot::Handbrake), 10000);
    EXPECT_EQ(bus.Get(InputSlot::Throttle), 0);
    EXPECT_EQ(bus.Get(InputSlot::Gear), 9) << "no reverse while parked";
    EXPECT_EQ(bus.Get(AuxSlot::CentreLock), 0);

    driver.ReleaseParkingBrake();
    Reading pulled{.handbrake = 0.5f};
    driver.PhysicsStep(bus, pulled, kStep);
    EXPECT_EQ(bus.Get(InputSlot::Handbrake), 5000);
    EXPECT_EQ(bus.Get(InputSlot::Clutch), 5000) << "the handbrake also declutches";
    EXPECT_EQ(bus.Get(AuxSlot::CentreLock), VehicleStandardInput::kUnlockedCentre);
}

TEST_F(VehicleStandardInputTest, TheIgnitionKeyTurnsOnThenStartsOnASecondTurnAndSpringsBack) {
    // Key positions on the bus are -1 off, 0 on and 1 start. Each call makes one physics step, so
    // two calls in a row with held set are one long turn, not two.
    auto turn = [&](bool held, bool control = false) {
        driver.PhysicsStep(bus, Reading{.control = control, .ignitionHeld = held}, kStep);
        return bus.Get(InputSlot::Key);
    };
    bus.Set(InputSlot::Key, -1);
    EXPECT_EQ(turn(true), 0) << "off to on";
    EXPECT_EQ(turn(true), 0) << "holding on does not start";
    // Letting go is what arms the next turn; without this step the key would count as still held
    // and stay at 0.
    EXPECT_EQ(turn(false), 0);
    EXPECT_EQ(turn(true), 1) << "turned again: start";
    EXPECT_EQ(turn(true), 1);
    EXPECT_EQ(turn(false), 0) << "let go: back to on";
    EXPECT_EQ(turn(true, true), -1) << "Control and the key: off";
}

TEST_F(VehicleStandardInputTest, KeysRequestGearsModesAndRetarderSteps) {
    bus.Set(InputSlot::TransmissionMode, 2);
    driver.FrameStep(bus, {.numberKey = 1});
    EXPECT_EQ(bus.Get(InputSlot::Gear), 1);
    EXPECT_EQ(bus.Get(InputSlot::TransmissionMode), 4) << "first gear out of reverse drives";
    driver.FrameStep(bus, {.numberKey = 3});
    EXPECT_EQ(bus.Get(InputSlot::Gear), 3);
    driver.FrameStep(bus, {.neutralDown = true});
    EXPECT_EQ(bus.Get(InputSlot::Gear), 0);
    EXPECT_EQ(bus.Get(InputSlot::TransmissionMode), 3);
    driver.FrameStep(bus, {.gearShiftDown = true, .gearShiftValue = 1.0f, .retarderUpDown = true});
    driver.FrameStep(bus, {.retarderUpDown = true});
    driver.FrameStep(bus, {.retarderDownDown = true});
    // Still 1 after two frames without the shift key, so such a frame does not clear the request.
    EXPECT_EQ(bus.Get(InputSlot::GearShift), 1);
    EXPECT_EQ(bus.Get(InputSlot::Retarder), 1);
}

TEST_F(VehicleStandardInputTest, DigitalSteeringMovesAtItsRatesAndCentresSlowly) {
    driver.digitalSteering = true;
    for (int i = 0; i < 50; ++i) {
        driver.PhysicsStep(bus, Reading{.steerRaw = 1.0f}, kStep);
    }
    EXPECT_NEAR(driver.GetDigitalSteerValue(), 0.25f, 1e-5f) << "a second at 0.25 a second";
    for (int i = 0; i < 50; ++i) {
        driver.PhysicsStep(bus, Reading{}, kStep);
    }
    EXPECT_NEAR(driver.GetDigitalSteerValue(), 0.24f, 1e-5f) << "and back at 0.01 a second";
    EXPECT_EQ(bus.Get(InputSlot::Steering), VehicleDataBus::FromAnalogue(driver.GetDigitalSteerValue()));
}

TEST_F(VehicleStandardInputTest, TheCruiseControlHoldsOnlyAboveTwentyInGearWithThePedalsUp) {
    KeyboardCruiseControl& cruise = driver.GetGameObject().AddComponent<KeyboardCruiseControl>();
    SetState(20.0f, true, 3);
    EXPECT_NEAR(cruise.ThrottleFor(bus), 1.0f, 1e-6f) << "far below the target: full";
    SetState(27.5f, true, 3);
    // The throttle is three times the gap to 27.78 m/s (100 km/h), capped at 1: at 27.5 that is
    // about 0.83, while the gap of 7.78 at 20 m/s is far past the cap.
    EXPECT_NEAR(cruise.ThrottleFor(bus), (27.777779f - 27.5f) * 3.0f, 1e-4f);
    SetState(30.0f, true, 3);
    EXPECT_EQ(cruise.ThrottleFor(bus), 0.0f) << "above the target";
    SetState(KeyboardCruiseControl::kEngageSpeed, true, 3);
    EXPECT_EQ(cruise.ThrottleFor(bus), 0.0f) << "20 km/h exactly is not above it";
    SetState(20.0f, false, 3);
    EXPECT_EQ(cruise.ThrottleFor(bus), 0.0f) << "engine off";
    SetState(20.0f, true, 3);
    // Just over a tenth of the scale. This case comes last because the brake stays on the bus and
    // would zero the throttle in a case after it.
    bus.Set(InputSlot::Brake, 1001);
    EXPECT_EQ(cruise.ThrottleFor(bus), 0.0f) << "the brake pressed";
}

TEST_F(VehicleStandardInputTest, TheCruiseControlWithoutAStandardInputSwitchesItselfOff) {
    GameObject& alone = GameObject::Create("Alone");
    KeyboardCruiseControl& cruise = alone.AddComponent<KeyboardCruiseControl>();
    // Nothing is called on the component: running frames alone must make it disable itself.
    RunFrames();
    EXPECT_FALSE(cruise.IsEnabled());
}

} // namespace
} // namespace sitework
