/*
 * Drives a machine part's loop sound through its states (start clip, loop, stop clip, off) in
 * simulated physics steps, and checks the state, the clip and the source after them. The fixture
 * builds a fresh sound with three clips, and the tests then change its options before the first
 * step. An input has to be given before the part's fixed update, and time runs only after it, so a
 * state read after a step was decided on the playback position from before that step. Triggers,
 * sound sets and state changes are checked without a step, since they act at once.
 */
#include "audio/audio_manager_fixture.h"
#include "audio/core/audio_manager.h"
#include "audio/machine/machine_loop_sound.h"
#include "engine_api/audio/audio_source.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/resources.h"
#include "engine_api/time/time.h"

namespace sitework {
namespace {

class MachineLoopSoundTest : public test::AudioManagerFixture {
protected:
    void SetUp() override {
        // A fatal failure in the base set-up returns from here, so no sound is built without its
        // manager.
        ASSERT_NO_FATAL_FAILURE(AudioManagerFixture::SetUp());
        sound = &GameObject::Create("Arm").AddComponent<MachineLoopSound>();
        sound->startClip = start;
        sound->loopClip = loop;
        sound->stopClip = stop;
        sound->loopLoopClip = true;
    }

    /// One physics step of the part, with or without an input.
    void Step(std::optional<float> input) {
        // No input means SetInput is not called at all, which is not the same as an input of 0.
        if (input) {
            sound->SetInput(0, *input);
        }
        sound->OnMachineFixedUpdate();
        RunSeconds(Time::FixedDeltaTime());
    }

    // Null when there is no source or it has stopped, so a match with a clip also proves that it
    // is playing. Clips are compared by pointer, not by content.
    std::shared_ptr<AudioClip> ClipPlaying() const {
        return sound->Source() && sound->Source()->IsPlaying() ? sound->Source()->Clip() : nullptr;
    }

    std::shared_ptr<AudioClip> start = Resources::Load<AudioClip>("audio/machines/hydraulic_start");
    std::shared_ptr<AudioClip> loop = Resources::Load<AudioClip>("audio/machines/hydraulic_loop");
    std::shared_ptr<AudioClip> stop = Resources::Load<AudioClip>("audio/machines/hydraulic_stop");
    Ref<MachineLoopSound> sound;
};

TEST_F(MachineLoopSoundTest, StartsLoopsAndStopsInOrderOnOneSource) {
    Step(0.5f);
    EXPECT_EQ(sound->GetState(), LoopSoundState::Starting);
    EXPECT_EQ(ClipPlaying(), start);
    // Kept by the test because the sound lets go of its own reference once it is off.
    const Ref<AudioSource> source = sound->Source();
    // The loop takes over once 95% of the start clip has played, with no fade-in.
    float played = 0;
    for (int step = 0; step < 100 && sound->GetState() == LoopSoundState::Starting; ++step) {
        // Read before the step, as this is the position the step's update decides on. When the
        // loop ends, it holds the value that caused the switch.
        played = source->PlayTime() / start->Length();
        Step(0.5f);
        EXPECT_TRUE(sound->GetState() == LoopSoundState::Looping || played < 0.95f) << played;
    }
    EXPECT_GE(played, 0.95f);
    EXPECT_EQ(sound->GetState(), LoopSoundState::Looping);
    EXPECT_EQ(ClipPlaying(), loop);
    EXPECT_EQ(sound->Source(), source);
    EXPECT_NEAR(sound->GetVolume(), 0.9f, 1e-6);
    EXPECT_NEAR(sound->GetPitch(), 0.9f, 1e-6);

    // A hold time of 0: the first step without input stops it.
    Step(std::nullopt);
    EXPECT_EQ(sound->GetState(), LoopSoundState::Stopping);
    EXPECT_EQ(ClipPlaying(), stop);
    EXPECT_EQ(sound->Source(), source);

    // Input while the stop clip plays starts over on the same source.
    Step(0.2f);
    EXPECT_EQ(ClipPlaying(), start);
    EXPECT_EQ(sound->Source(), source);

    Step(std::nullopt);
    for (int step = 0; step < 50 && sound->IsActive(); ++step) {
        Step(std::nullopt);
    }
    EXPECT_EQ(sound->GetState(), LoopSoundState::Off);
    EXPECT_FALSE(sound->Source());
    EXPECT_FALSE(source->GetGameObject().IsActiveSelf()); // back in the pool
}

TEST_F(MachineLoopSoundTest, WithoutAnAudioManagerItStaysSilent) {
    Destroy(Ref<Object>(manager.Get()));
    RunFrames(1);
    Step(0.5f);
    sound->Trigger(1.0f);
    Step(std::nullopt);
    EXPECT_EQ(sound->GetState(), LoopSoundState::Off);
    EXPECT_FALSE(sound->Source());
}

TEST_F(MachineLoopSoundTest, FadesInFromTheCurrentLevelWithoutAStartClip) {
    sound->startClip = nullptr;
    sound->useFades = true;
    Step(1.0f);
    EXPECT_EQ(sound->GetState(), LoopSoundState::FadingIn);
    EXPECT_EQ(ClipPlaying(), loop);
    // The step above already counts as the first.
    int steps = 1;
    while (sound->GetState() == LoopSoundState::FadingIn && steps < 100) {
        Step(1.0f);
        ++steps;
    }
    // 0.2 s of 0.02 s steps to reach full, and one more to hand over.
    EXPECT_NEAR(steps, 11, 1);
    EXPECT_NEAR(sound->GetVolume(), 1.0f, 1e-5);

    // Stopping with fades: the stop clip plays while the level falls to nothing.
    Step(std::nullopt);
    EXPECT_EQ(sound->GetState(), LoopSoundState::FadingOut);
    EXPECT_EQ(ClipPlaying(), stop);
    for (int step = 0; step < 20 && sound->IsActive(); ++step) {
        Step(std::nullopt);
    }
    EXPECT_EQ(sound->GetState(), LoopSoundState::Off);
}

TEST_F(MachineLoopSoundTest, ClampsCurveValuesAndSaysSo) {
    sound->useVolumeCurve = true;
    // The curve gives 1.3 for any input, so the volume is cut to exactly 1, while the pitch keeps
    // its own flag.
    sound->volumeCurve = AnimationCurve::Constant(0, 1, 1.3f);
    Step(0.5f);
    EXPECT_EQ(sound->GetVolume(), 1.0f);
    EXPECT_TRUE(sound->IsVolumeClamped());
    EXPECT_FALSE(sound->IsPitchClamped());
}

TEST_F(MachineLoopSoundTest, ATriggerRestartsAndAHoldTimeKeepsTheSoundBetweenInputs) {
    sound->stopHoldTime = 0.1f;
    for (int step = 0; step < 30; ++step) {
        Step(0.5f);
    }
    // Without this, the Starting state below would not prove a restart.
    ASSERT_EQ(sound->GetState(), LoopSoundState::Looping);
    sound->Trigger(1.0f);
    EXPECT_EQ(sound->GetState(), LoopSoundState::Starting);
    EXPECT_EQ(ClipPlaying(), start);
    // Triggered, it does not stop for want of input until the trigger is cleared by switching off.
    Step(std::nullopt);
    EXPECT_EQ(sound->GetState(), LoopSoundState::Starting);
}

TEST_F(MachineLoopSoundTest, ASoundSetThatTheChannelDoesNotNameStopsAtOnce) {
    sound->useSoundSets = true;
    sound->loopSoundSets = {{.id = 2, .startClip = start, .loopClip = loop, .stopClip = stop}};
    // No set has id 1, and the sound does not fall back on its own clips from the set-up.
    sound->SetInput(1, 0.5f);
    EXPECT_EQ(sound->GetState(), LoopSoundState::Off);
    EXPECT_FALSE(sound->Source());
    sound->SetInput(2, 0.5f);
    EXPECT_EQ(sound->GetState(), LoopSoundState::Starting);
    EXPECT_EQ(ClipPlaying(), start);
}

TEST_F(MachineLoopSoundTest, LeavingThePartsStatesSwitchesItOff) {
    // States are single bits: 2 and 4 are both in the mask 6, so moving between them keeps the
    // sound, while 1 is outside and drops the source with no stop clip.
    sound->stateMask = 0b0110;
    Step(0.5f);
    ASSERT_TRUE(sound->IsActive());
    sound->OnMachineStateChanged(2, 4);
    EXPECT_TRUE(sound->IsActive());
    sound->OnMachineStateChanged(4, 1);
    EXPECT_FALSE(sound->IsActive());
    EXPECT_FALSE(sound->Source());
}

} // namespace
} // namespace sitework
