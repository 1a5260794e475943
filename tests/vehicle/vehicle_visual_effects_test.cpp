/*
 * Checks how a vehicle's steering wheel, needles and lamps follow its data bus, on a small spawned
 * hierarchy whose parts are wired to VehicleVisualEffects by hand. Sample takes the bus values of
 * one physics step, and Show turns the wheel and needles to a point between the last two samples.
 * The tests write the bus, sample, show, and then read the transforms and active flags. Lamps are
 * expected to follow the bus at Show itself, without a new sample.
 */
#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "support/engine_test.h"
#include "vehicle/core/vehicle_controller.h"
#include "vehicle/effects/fixed_step_value.h"
#include "vehicle/effects/vehicle_visual_effects.h"

#include <gtest/gtest.h>

#include <array>

namespace sitework {
namespace {

// The result is previous + (current - previous) * fraction, with the fraction held between 0 and
// 1: from 2 to 6 at 0.25 gives 3. A new value has no earlier step, so it reads 2 even at 0.7 until
// the first Push.
TEST(FixedStepValueTest, InterpolatesFromTheLastStepToThisOneAndHoldsItsFactor) {
    FixedStepValue value(2);
    EXPECT_EQ(value.Interpolate(0.7f), 2);
    value.Push(6);
    EXPECT_EQ(value.GetPrevious(), 2);
    EXPECT_EQ(value.Interpolate(0), 2) << "right after the step";
    EXPECT_EQ(value.Interpolate(0.25f), 3);
    EXPECT_EQ(value.Interpolate(1.5f), 6) << "held to the step";
    EXPECT_EQ(value.Interpolate(-1), 2);
    // Reset replaces both ends of the pair, so 1 comes back at 0.5 instead of a blend with 6.
    value.Reset(1);
    EXPECT_EQ(value.Interpolate(0.5f), 1);
}

class VehicleVisualEffectsTest : public test::EngineTest {
protected:
    VehicleVisualEffectsTest() {
        GameObject& object = Spawn(R"(name: Truck
Rigidbody: {isKinematic: true}
VehicleController: {}
children:
  - {name: Wheel, rotation: [35, 0, 0]}
  - name: Speed Needle
  - name: Rev Needle
  - name: Brake
  - name: Reverse
  - name: Lamps
    children: [{name: Ignition}, {name: Dark}, {name: Stalled}, {name: Running}, {name: Handbrake}, {name: Free}]
  - name: Head
)");
        vehicle = object.GetComponent<VehicleController>();
        effects = &object.AddComponent<VehicleVisualEffects>();
        effects->vehicle = vehicle;
        effects->steeringWheel = Find("Wheel");
        effects->speedNeedle = Find("Speed Needle");
        effects->rpmNeedle = Find("Rev Needle");
        // In km/h, while the bus carries m/s; hence the divisions by 3.6 in the tests.
        effects->maxSpeed = 120;
        effects->maxRpm = 3000;
        // The empty entry checks that Show passes over gaps in a lamp list.
        effects->brakeLightsOn = {&Find("Brake")->GetGameObject(), nullptr};
        effects->reverseLightsOn = {&Find("Reverse")->GetGameObject()};
        effects->headLights = {&Find("Head")->GetGameObject()};
        effects->ignitionOn = {&Find("Lamps/Ignition")->GetGameObject()};
        effects->ignitionOff = {&Find("Lamps/Dark")->GetGameObject()};
        effects->stalledOn = &Find("Lamps/Stalled")->GetGameObject();
        effects->stalledOff = &Find("Lamps/Running")->GetGameObject();
        effects->handbrakeOn = &Find("Lamps/Handbrake")->GetGameObject();
        effects->handbrakeOff = &Find("Lamps/Free")->GetGameObject();
        RunFrames(1);
        // A bare controller finds no wheels to drive; here only its bus matters.
        TakeErrors();
    }

    Ref<Transform> Find(std::string_view path) const { return vehicle->GetTransform().Find(path); }
    bool Active(std::string_view path) const { return Find(path)->GetGameObject().IsActiveSelf(); }

    /// Two physics steps of the same bus, so that the frame shows it whatever its place in the step.
    void Settle() {
        // The second sample moves the first into the previous place, so both ends are equal and
        // the fraction no longer matters.
        effects->Sample();
        effects->Sample();
    }

    Ref<VehicleController> vehicle;
    VehicleVisualEffects* effects = nullptr;
};

TEST_F(VehicleVisualEffectsTest, TheWheelAndTheNeedlesFollowTheSampledSteeringSpeedAndRevs) {
    const float fraction = FixedStepValue::GetFraction();
    EXPECT_GE(fraction, 0);
    EXPECT_LE(fraction, 1);
    VehicleDataBus& bus = vehicle->dataBus;
    bus.Set(InputSlot::Key, 0);
    bus.Set(StateSlot::SteeringPosition, 10000);
    // 60 of 120 km/h is half the scale, and half of the 270 degree sweep is -135.
    bus.Set(StateSlot::Speed, VehicleDataBus::FromPhysical(60 / 3.6f));
    bus.Set(StateSlot::EngineRpm, VehicleDataBus::FromPhysical(1500));
    Settle();
    effects->Show(1, false);
    const Vector3 wheel = Find("Wheel")->LocalEulerAngles();
    EXPECT_NEAR(wheel.x, 35, 1e-3f) << "the column's tilt stays";
    // DeltaAngle compares around the circle, since -210 may be read back as 150.
    EXPECT_NEAR(Mathf::DeltaAngle(wheel.z, -210), 0, 1e-3f) << "full right turns it 210 degrees";
    EXPECT_NEAR(Mathf::DeltaAngle(Find("Speed Needle")->LocalEulerAngles().z, -135), 0, 1e-2f) << "half the scale";
    EXPECT_NEAR(Mathf::DeltaAngle(Find("Rev Needle")->LocalEulerAngles().z, -135), 0, 1e-2f);

    // Between two physics steps the needle lies between their values; past the scale it stops at its end.
    bus.Set(StateSlot::Speed, VehicleDataBus::FromPhysical(120 / 3.6f));
    // A single sample leaves the pair at 60 and 120 km/h; halfway is 90, and 90 / 120 * 270 gives
    // 202.5 degrees.
    effects->Sample();
    effects->Show(0.5f, false);
    EXPECT_NEAR(Mathf::DeltaAngle(Find("Speed Needle")->LocalEulerAngles().z, -202.5f), 0, 1e-2f);
    bus.Set(StateSlot::Speed, VehicleDataBus::FromPhysical(200));
    Settle();
    effects->Show(1, false);
    EXPECT_NEAR(Mathf::DeltaAngle(Find("Speed Needle")->LocalEulerAngles().z, -270), 0, 1e-2f);
}

TEST_F(VehicleVisualEffectsTest, AStandingVehicleWritesItsWheelAndNeedlesOnlyWhenTheyMove) {
    VehicleDataBus& bus = vehicle->dataBus;
    bus.Set(InputSlot::Key, 0);
    bus.Set(StateSlot::Speed, VehicleDataBus::FromPhysical(30 / 3.6f));
    Settle();
    effects->Show(1, false);
    // The revisions reveal a needless write, which comparing angles would miss because the angle
    // stays the same.
    const auto revisions = [&] {
        return std::array{Find("Wheel")->Revision(), Find("Speed Needle")->Revision(), Find("Rev Needle")->Revision()};
    };
    const auto shown = revisions();
    Settle();
    effects->Show(1, false);
    // With both samples equal, another fraction gives the same angle, so this call must not write
    // either.
    effects->Show(0.5f, false);
    EXPECT_EQ(revisions(), shown) << "the same bus: nothing is written again";

    bus.Set(StateSlot::Speed, VehicleDataBus::FromPhysical(60 / 3.6f));
    Settle();
    effects->Show(1, false);
    const auto moved = revisions();
    EXPECT_EQ(moved[0], shown[0]);
    EXPECT_NE(moved[1], shown[1]) << "the speed needle turns";
    EXPECT_NEAR(Mathf::DeltaAngle(Find("Speed Needle")->LocalEulerAngles().z, -135), 0, 1e-2f);
    EXPECT_EQ(moved[2], shown[2]);
}

TEST_F(VehicleVisualEffectsTest, TheLampsShowTheControlsWhileTheIgnitionIsOnAndTheLightKeyToggles) {
    VehicleDataBus& bus = vehicle->dataBus;
    bus.Set(InputSlot::Brake, 5000);
    bus.Set(InputSlot::Gear, -1);
    bus.Set(InputSlot::Handbrake, 10000);
    bus.Set(StateSlot::EngineStalled, 1);
    struct Case {
        int key;
        bool lit;
    };
    // The controls on the bus stay as set and the key alone changes. Going lit, dark, lit makes
    // the lamps switch in both directions.
    for (const Case& c : {Case{0, true}, Case{-1, false}, Case{1, true}}) {
        bus.Set(InputSlot::Key, c.key);
        Settle();
        effects->Show(1, false);
        EXPECT_EQ(Active("Brake"), c.lit) << c.key;
        EXPECT_EQ(Active("Reverse"), c.lit) << c.key;
        EXPECT_EQ(Active("Lamps/Handbrake"), c.lit) << c.key;
        EXPECT_EQ(Active("Lamps/Free"), !c.lit) << c.key;
        EXPECT_EQ(Active("Lamps/Stalled"), c.lit) << c.key;
        EXPECT_EQ(Active("Lamps/Running"), !c.lit) << c.key;
        EXPECT_EQ(Active("Lamps/Ignition"), c.lit) << c.key;
        EXPECT_EQ(Active("Lamps/Dark"), !c.lit) << c.key;
    }
    // No Settle here: the last sample was taken with the brake at 5000, so the lamp goes dark only
    // if Show reads the bus directly. The key stays on so that the pedal is the sole cause.
    bus.Set(InputSlot::Brake, 900);
    bus.Set(InputSlot::Key, 0);
    effects->Show(1, false);
    EXPECT_FALSE(Active("Brake")) << "a touch of the pedal under a tenth";

    // The head lamps follow their key with the ignition off too.
    bus.Set(InputSlot::Key, -1);
    effects->Show(1, false);
    EXPECT_FALSE(Active("Head"));
    // The flag is a key press, not a state: true flips the lamps, false leaves them as they are.
    effects->Show(1, true);
    EXPECT_TRUE(Active("Head"));
    effects->Show(1, false);
    EXPECT_TRUE(Active("Head"));
    effects->Show(1, true);
    EXPECT_FALSE(Active("Head"));
}

} // namespace
} // namespace sitework
