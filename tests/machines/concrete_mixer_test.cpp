#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "machines/content_machine_fixture.h"
#include "machines/core/machine.h"
#include "machines/drive/cruise_control.h"
#include "machines/joints/jointed_machine_part.h"
#include "machines/parts/part_toggle_action.h"
#include "machines/parts/pour_effect.h"
#include "machines/parts/rotating_part.h"
#include "machines/parts/swing_flap.h"
#include "support/outdoor_scene.h"
#include "vehicle/addons/anti_roll_bar.h"
#include "vehicle/controllers/drivetrain_vehicle.h"
#include "vehicle/core/vehicle_wheel_collider.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// The dealer's concrete mixer on flat ground.
class ConcreteMixerTest : public ContentMachineTest {
protected:
    ConcreteMixerTest() { mixer = &SpawnOnGround("Mixer", "machines/concrete_mixer", 60); }

    RotatingPart& Drum() { return *mixer->GetComponentInChildren<RotatingPart>(); }
    JointedMachinePart& Chute() { return *mixer->GetComponentInChildren<PartToggleAction>()->parts.front(); }

    Machine* mixer = nullptr;
};

/// The drum turns on its own while the truck stands idle, and keeps turning while it drives and works.
TEST_F(ConcreteMixerTest, TheDrumTurnsWhateverTheTruckDoes) {
    ASSERT_TRUE(mixer->SetState(Machine::kIdle));
    RunSeconds(10);
    EXPECT_NEAR(Drum().speed, Drum().targetSpeed, 2.0f) << "up to speed after a few seconds";
    const Quaternion before = Drum().GetTransform().LocalRotation();
    RunSeconds(1);
    EXPECT_GT(Quaternion::Angle(before, Drum().GetTransform().LocalRotation()), 20.0f) << "idle";
    for (const int state : {Machine::kDriving, Machine::kWorking}) {
        ASSERT_TRUE(mixer->SetState(state));
        const Quaternion turned = Drum().GetTransform().LocalRotation();
        RunSeconds(1);
        EXPECT_GT(Quaternion::Angle(turned, Drum().GetTransform().LocalRotation()), 20.0f) << state;
    }
}

/// The anti-roll bars across its axles lean the loaded drum less round a bend than the same truck without them: the
/// wheels outside the bend are sprung harder than the ones inside while it turns.
TEST_F(ConcreteMixerTest, ItsAntiRollBarsLeanItLessRoundABend) {
    Spawn("name: Yard\nBoxCollider: {size: [400, 1, 400], center: [0, -0.5, 0]}");
    struct Bend {
        float lean = 0; // degrees out of the bend, for each (20 km/h)^2 of speed
        float outsideSpring = 0;
        float insideSpring = 0;
    };
    // From a stand up to speed, then into a full-lock bend to the right: how far the truck leans once it is round.
    const auto bend = [&](float stiffness) {
        Machine& truck = SpawnMachine("name: Bending\nprefab: machines/concrete_mixer\nposition: [0, 0.5, 0]\n");
        truck.Activate();
        fleet->current = truck;
        for (const Ref<AntiRollBar>& bar : truck.GetComponentsInChildren<AntiRollBar>()) {
            EXPECT_TRUE(bar->IsWorking());
            bar->stiffness = stiffness;
        }
        const Transform& body = *truck.GetTransform().Find("Body");
        Bend result;
        constexpr int kRound = 30 * 7;
        constexpr int kEnd = 30 * 9;
        for (int step = 0; step < kEnd; ++step) {
            const bool bending = step >= 30 * 4;
            mapper.SetVirtualAxis(CruiseControl::kSteerAxis, bending ? 1.0f : 0.0f);
            mapper.SetVirtualAxis(CruiseControl::kPedalAxis, bending ? 0.4f : 1.0f);
            RunSeconds(1.0 / 30);
            if (step >= kRound) {
                result.lean += std::asin(body.Right().y) * Mathf::kRad2Deg / (kEnd - kRound);
            }
        }
        const float speed = truck.GetAbsSpeedKmh() / 20.0f;
        result.lean /= speed * speed;
        const auto wheels = PartOf<DrivetrainVehicle>(truck, "Body").GetWheelStates();
        result.outsideSpring = wheels[0].wheelCollider->springRate;
        result.insideSpring = wheels[1].wheelCollider->springRate;
        Destroy(truck.GetGameObject());
        RunFrames(1);
        return result;
    };
    const float stiffness = mixer->GetComponentInChildren<AntiRollBar>()->stiffness;
    Destroy(mixer->GetGameObject());
    RunFrames(1);
    const Bend unbarred = bend(0);
    const Bend barred = bend(stiffness);
    EXPECT_GT(unbarred.lean, 1.0f) << "the truck leans out of the bend";
    EXPECT_LT(barred.lean, unbarred.lean * 0.75f) << "less with the bars";
    EXPECT_GT(barred.outsideSpring, barred.insideSpring + 20000) << "the outside wheel is sprung harder";
    EXPECT_EQ(unbarred.outsideSpring, unbarred.insideSpring);
}

/// At work the Boom axis, or the menu's entry, swings the chute down to pour; down, the truck may not drive off
/// until it is folded again.
TEST_F(ConcreteMixerTest, TheChuteSwingsDownAtWorkAndMustBeFoldedForTheRoad) {
    ASSERT_TRUE(mixer->SetState(Machine::kWorking));
    const Vector3 pivot = Chute().GetTransform().Position();
    Axis("Boom", 1, 10);
    EXPECT_GT(Chute().MeasurePosition(), 0.95f);
    // The channel runs out backward (-z) from its pivot.
    EXPECT_GT(Chute().GetTransform().Forward().y, 0.3f) << "it leans down, away from the truck";
    EXPECT_LT(Vector3::Distance(Chute().GetTransform().Position(), pivot), 0.05f) << "it turns on its pivot";
    EXPECT_FALSE(mixer->States().CanEnter(Machine::kDriving)) << "the chute is down";
    Axis("Boom", -1, 10);
    EXPECT_LT(Chute().MeasurePosition(), 0.05f);
    EXPECT_TRUE(mixer->States().CanEnter(Machine::kDriving));

    PartToggleAction& entry = *mixer->GetComponentInChildren<PartToggleAction>();
    entry.Execute();
    RunSeconds(10);
    EXPECT_GT(Chute().MeasurePosition(), 0.95f) << "down";
    EXPECT_FALSE(mixer->States().CanEnter(Machine::kDriving));
    entry.Execute();
    RunSeconds(10);
    EXPECT_LT(Chute().MeasurePosition(), 0.05f) << "folded";
    EXPECT_TRUE(mixer->States().CanEnter(Machine::kDriving));
}

/// The concrete runs out past the chute's end gate once the chute is down and the gate hangs open: its stream fades
/// in, and fades away again as the chute folds and the gate shuts.
TEST_F(ConcreteMixerTest, TheConcreteRunsOutOfTheLoweredChuteAndStopsAsItFolds) {
    SwingFlap& gate = *mixer->GetComponentInChildren<SwingFlap>();
    PourEffect& stream = *mixer->GetComponentInChildren<PourEffect>();
    ASSERT_TRUE(mixer->SetState(Machine::kWorking));
    RunSeconds(1);
    EXPECT_FALSE(stream.IsActive()) << "folded, nothing runs";

    Axis("Boom", 1, 10);
    ASSERT_FALSE(gate.IsLocked());
    EXPECT_TRUE(stream.IsActive());
    EXPECT_FALSE(stream.IsStopping());
    EXPECT_GT(stream.FadeIn(), 0.9f) << "faded in while the chute came down";
    // It falls from the chute's mouth straight down to the ground behind the truck.
    const Transform& fall = stream.GetTransform();
    EXPECT_GT(fall.Up().y, 0.99f);
    EXPECT_NEAR(fall.Position().y, 2.0f, 0.3f);

    Axis("Boom", -1, 10);
    EXPECT_TRUE(gate.IsLocked());
    EXPECT_FALSE(stream.IsActive()) << "faded away as the gate shut";
}

/// The chute down at work, from behind the truck's right side, kept as a picture to look at.
TEST_F(ConcreteMixerTest, ShowsTheChuteDown) {
    ASSERT_TRUE(mixer->SetState(Machine::kWorking));
    Axis("Boom", 1, 10);
    Spawn(fmt::format("name: View\nchildren:\n{}  - name: Camera\n    tag: MainCamera\n"
                      "    position: [7.5, 3.2, -11.0]\n    rotation: [10, -30, 0]\n"
                      "    Camera: {{fieldOfView: 40, farClipPlane: 600}}\n",
                      SunYaml("[40, -60, 0]")));
    RunFrames(2);
    CapturePicture("concrete_mixer_pouring");
}

} // namespace
} // namespace sitework::test
