#include "audio/core/audio_source_handle.h"
#include "audio/vehicle/vehicle_audio.h"
#include "engine_api/audio/audio_source.h"
#include "engine_api/objects/game_object.h"
#include "machines/content_machine_fixture.h"
#include "machines/drive/cruise_control.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace sitework::test {

/// A wheeled machine of the game's content, driven on the pedal alone on a flat yard.
class ReverseBeeperTest : public ContentMachineTest, public ::testing::WithParamInterface<const char*> {
protected:
    ReverseBeeperTest() {
        machine = &SpawnOnGround("Machine", std::string("machines/") + GetParam(), 400);
        audio = machine->GetGameObject().GetComponentInChildren<VehicleAudio>();
    }

    Machine* machine = nullptr;
    Ref<VehicleAudio> audio;
};

INSTANTIATE_TEST_SUITE_P(Machines, ReverseBeeperTest,
                         ::testing::Values("flatbed_truck", "tipper_truck", "concrete_mixer", "crane_truck",
                                           "mobile_crane", "articulated_hauler", "motor_grader", "forklift"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::erase(name, '_');
                             return name;
                         });

/// Backing up on the brake pedal sounds the beeper as long as the drive is in reverse; braked to a stand and let go,
/// the drive falls out of reverse and the beeper stops.
TEST_P(ReverseBeeperTest, TheBeeperSoundsWhileTheMachineBacksUp) {
    ASSERT_TRUE(audio);
    const Ref<AudioSourceHandle> beeper = audio->engine.reverseBeeper;
    ASSERT_TRUE(beeper) << "the machine has a beeper";
    ASSERT_TRUE(beeper->GetClip());
    EXPECT_EQ(beeper->GetClip()->File().stem(), "reverse_beeper");
    RunSeconds(1);
    EXPECT_FALSE(beeper->IsHeld()) << "standing, it is silent";

    mapper.SetVirtualAxis(CruiseControl::kPedalAxis, -1.0f);
    RunSeconds(3);
    EXPECT_LT(machine->GetSpeedKmh(), -1.0f) << "it backs up";
    ASSERT_TRUE(beeper->IsHeld()) << "and beeps";
    EXPECT_TRUE(beeper->Source()->IsPlaying());
    EXPECT_TRUE(beeper->GetLoop());

    mapper.SetVirtualAxis(CruiseControl::kPedalAxis, 1.0f);
    for (int frame = 0; frame < 300 && machine->GetSpeedKmh() < -0.3f; ++frame) {
        RunFrames(1);
    }
    mapper.SetVirtualAxis(CruiseControl::kPedalAxis, 0.0f);
    RunSeconds(2);
    EXPECT_LT(std::fabs(machine->GetSpeedKmh()), 1.0f) << "it stands";
    EXPECT_FALSE(beeper->IsHeld()) << "and is silent again";
}

} // namespace sitework::test
