#include "audio/core/audio_source_handle.h"
#include "audio/machine/engine_sound.h"
#include "audio/vehicle/vehicle_audio.h"
#include "engine_api/audio/audio_source.h"
#include "engine_api/objects/game_object.h"
#include "machines/content_machine_fixture.h"
#include "machines/drive/cruise_control.h"
#include "machines/parts/track_input_relay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace sitework::test {

struct DrivenMachine {
    const char* prefab;
    /// Driven on its two tracks, as the keys drive them; otherwise on the pedal.
    bool tracked;
};

/// A machine of the game's content, driven by the player on a flat yard, and what it sounds like.
class MachineDriveSoundTest : public ContentMachineTest, public ::testing::WithParamInterface<DrivenMachine> {
protected:
    MachineDriveSoundTest() {
        machine = &SpawnOnGround("Machine", std::string("machines/") + GetParam().prefab, 400);
        audio = machine->GetGameObject().GetComponentInChildren<VehicleAudio>();
    }

    /// Forward at 1, backward at -1, let go at 0.
    void Drive(float pedal) {
        if (GetParam().tracked) {
            mapper.SetVirtualAxis(TrackInputRelay::kLeftAxis, pedal);
            mapper.SetVirtualAxis(TrackInputRelay::kRightAxis, pedal);
        } else {
            mapper.SetVirtualAxis(CruiseControl::kPedalAxis, pedal);
        }
    }

    Machine* machine = nullptr;
    Ref<VehicleAudio> audio;
};

constexpr DrivenMachine kMachines[] = {
    {"flatbed_truck", false},       {"tipper_truck", false},        {"concrete_mixer", false}, {"crane_truck", false},
    {"mobile_crane", false},        {"articulated_hauler", false},  {"motor_grader", false},   {"forklift", false},
    {"wheel_loader", false},        {"tool_loader", false},         {"road_roller", false},    {"tandem_roller", false},
    {"tracked_excavator", true},    {"heavy_excavator", true},      {"crawler_dozer", true},   {"asphalt_paver", true},
    {"base_course_spreader", true}, {"cold_milling_machine", true},
};

INSTANTIATE_TEST_SUITE_P(Machines, MachineDriveSoundTest, ::testing::ValuesIn(kMachines),
                         [](const ::testing::TestParamInfo<DrivenMachine>& info) {
                             std::string name = info.param.prefab;
                             std::erase(name, '_');
                             return name;
                         });

/// Its diesel idles while it stands and revs up as it is driven off.
TEST_P(MachineDriveSoundTest, ItsEngineIdlesAndRevsAsItDrivesOff) {
    ASSERT_TRUE(audio) << "the machine has its sounds";
    const Ref<EngineSound> engine = audio->engine.engineSound;
    ASSERT_TRUE(engine) << "and an engine to hear";
    RunSeconds(1);
    const float idle = engine->SmoothedRpm();
    EXPECT_NEAR(idle, audio->engine.idleRpm, 50.0f) << "standing, it idles";

    Drive(1);
    RunSeconds(3);
    EXPECT_GT(machine->GetSpeedKmh(), 1.0f) << "it drives off";
    EXPECT_GT(engine->SmoothedRpm(), idle + 100.0f) << "and its engine revs";
}

/// Backing up sounds the beeper as long as the drive is in reverse; braked to a stand and let go, the drive falls out
/// of reverse and the beeper stops.
TEST_P(MachineDriveSoundTest, TheBeeperSoundsWhileTheMachineBacksUp) {
    ASSERT_TRUE(audio);
    const Ref<AudioSourceHandle> beeper = audio->engine.reverseBeeper;
    ASSERT_TRUE(beeper) << "the machine has a beeper";
    ASSERT_TRUE(beeper->GetClip());
    EXPECT_EQ(beeper->GetClip()->File().stem(), "reverse_beeper");
    RunSeconds(1);
    EXPECT_FALSE(beeper->IsHeld()) << "standing, it is silent";

    Drive(-1);
    RunSeconds(3);
    EXPECT_LT(machine->GetSpeedKmh(), -1.0f) << "it backs up";
    ASSERT_TRUE(beeper->IsHeld()) << "and beeps";
    EXPECT_TRUE(beeper->Source()->IsPlaying());
    EXPECT_TRUE(beeper->GetLoop());

    Drive(1);
    for (int frame = 0; frame < 300 && machine->GetSpeedKmh() < -0.3f; ++frame) {
        RunFrames(1);
    }
    Drive(0);
    RunSeconds(2);
    EXPECT_LT(std::fabs(machine->GetSpeedKmh()), 1.0f) << "it stands";
    EXPECT_FALSE(beeper->IsHeld()) << "and is silent again";
}

} // namespace sitework::test
