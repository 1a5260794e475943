/*
 * Tests audio at two levels: play state, clip time and mixer gains without a device, and the
 * samples that OpenAL mixes into a loopback device. Playback writes the tones and the mixer that
 * the tests load; Mixing adds the device and a listener at the origin. Game time moves in frames
 * of a thirtieth of a second, and Listen renders just as much sound for each, so both clocks stay
 * together. The test of a missing device runs in a process of its own.
 */
#include "engine/audio/audio_system.h"
#include "engine/audio/synthesis/synthesizer.h"
#include "engine_api/audio/audio_listener.h"
#include "engine_api/audio/audio_source.h"
#include "engine_api/resources/resources.h"
#include "engine_api/time/time.h"
#include "support/allocation_counter.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

namespace sitework::engine {
namespace {

constexpr int kTonePitch = 1000;

class Playback : public test::EngineTest {
protected:
    Playback() {
        SoundRecipe tone{.loop = true, .layers = {{.notes = {{.frequency = kTonePitch}}, .drone = true}}};
        WriteContent("tone.wav", EncodeWave(Synthesize(tone)));
        // The same samples under another name: a change of clip has to be noticed by the clip, not
        // by its sound.
        WriteContent("other.wav", EncodeWave(Synthesize(tone)));
        // Levels are in decibels. Quiet lies inside Main, so its gain takes in both levels, and
        // MainLevel is the name by which the game sets Main.
        WriteContent("test.mixer.yaml", R"(
groups: {Main: {parameter: MainLevel, groups: {Quiet: {level: -6}}}}
snapshots: {Normal: {}, Hushed: {Quiet: -26, Main: -40}})");
    }

    /// A source with a tone of one second.
    AudioSource& AddSource(std::string_view fields = "") {
        // Without fields the text ends in "clip: tone, }", and YAML allows that trailing comma.
        return *Spawn(fmt::format("{{name: Source, AudioSource: {{clip: tone, {}}}}}", fields))
                    .GetComponent<AudioSource>();
    }
};

TEST_F(Playback, ClipsAdvanceAndEndWithoutADeviceEvenWhenPaused) {
    Time::SetTimeScale(0);
    AudioSource& once = AddSource("playOnAwake: true, pitch: 2");
    AudioSource& looped = AddSource("playOnAwake: true, loop: true");
    // The first frame starts the sound without moving it on. At double pitch 14 frames reach 0.93
    // s of the one-second clip, and two more reach 1.07 s, past its end.
    RunFrames(15);
    EXPECT_TRUE(once.IsPlaying());
    RunFrames(2);
    EXPECT_FALSE(once.IsPlaying());
    // That makes 46 frames, 45 of which count: 1.5 s, or 0.5 s into the second round.
    RunFrames(29);
    EXPECT_TRUE(looped.IsPlaying());
    EXPECT_NEAR(looped.PlayTime(), 0.5, 0.001);
}

TEST_F(Playback, OnlyAnotherClipOrDisablingStopsPlay) {
    AudioSource& source = AddSource();
    // Half a second at 44100 samples a second. Play must go on from here, and setting the clip
    // that is already set must not rewind it.
    source.SetTimeSamples(22050);
    source.Play();
    source.SetClip(source.Clip());
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.PlayTime(), 0.5f);

    source.SetClip(Resources::Load<AudioClip>("other"));
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    source.GetGameObject().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());

    source.GetGameObject().SetActive(true);
    source.SetClip(nullptr);
    // With no clip Play is accepted and does nothing.
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(Playback, OneShotsNeverLoopAndGoWithTheirSource) {
    AudioSource& source = AddSource("loop: true");
    source.PlayOneShot(source.Clip());
    // Twenty frames are 0.67 s, inside the tone; forty are 1.33 s, so a one-shot that took over
    // the source's loop would still be playing.
    RunFrames(20);
    EXPECT_TRUE(source.IsPlaying());
    RunFrames(20);
    EXPECT_FALSE(source.IsPlaying());

    source.PlayOneShot(source.Clip());
    Destroy(source.GetGameObject());
    // Nothing is compared here: the frames run past the end of a sound whose source is gone, and
    // have to get through.
    RunFrames(40);
}

TEST_F(Playback, SnapshotsBlendAllButWhatTheGameHasSet) {
    const auto mixer = Resources::Load<AudioMixer>("test");
    EXPECT_FALSE(mixer->SetFloat("Unknown", -3));
    EXPECT_EQ(mixer->GetFloat("Unknown"), 0);
    // From here on the game holds this parameter, and snapshots no longer move it.
    mixer->SetFloat("MainLevel", -9);
    mixer->BlendSnapshots({{*mixer->FindSnapshot("Normal"), 0.75f}, {*mixer->FindSnapshot("Hushed"), 0.25f}});
    EXPECT_EQ(mixer->GetFloat("MainLevel"), -9);
    // Quiet blends to 0.75 * -6 + 0.25 * -26 = -11 dB. With Main held at -9 that is -20 dB, a gain
    // of 0.1; a blended Main would be at -10 and give less.
    EXPECT_NEAR(mixer->FindGroup("Quiet").Gain(), 0.1, 1e-6);
    mixer->SetFloat("MainLevel", -80);
    // A level of -80 counts as silence, so the gain is exactly 0 and not merely very small.
    EXPECT_EQ(mixer->FindGroup("Quiet").Gain(), 0);
}

TEST(MissingSoundDeviceDeathTest, IsReportedOnceAndPlayGoesOn) {
    // The library reads its list of drivers once, so this needs a process of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto run = [] {
        // No driver has this name, so OpenAL finds none to open. It must be set before the library
        // is first used.
        setenv("ALSOFT_DRIVERS", "absent", 1);
        Engine engine;
        AudioSystem::Get().OpenDevice(AudioDevice::Kind::Speakers);
        engine.RunFrame();
        // The exit code carries the number of errors. The expected 0 means that the missing device
        // is reported, but not as an error.
        std::_Exit(Log::ErrorCount());
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(0), "Playing without sound: no sound device could be opened");
}

/// Listens to what OpenAL really mixes.
class Mixing : public Playback {
protected:
    struct Heard {
        double left = 0;
        double right = 0;
        double frequency = 0;
    };

    Mixing() {
        AudioSystem::Get().OpenDevice(AudioDevice::Kind::Loopback);
        GameObject::Create("Ears").AddComponent<AudioListener>();
    }

    /// The loudness and pitch of the last of some frames.
    Heard Listen(int frames = 4) {
        constexpr int kSamplesPerFrame = AudioDevice::kLoopbackSampleRate / 30;
        std::array<float, 2 * kSamplesPerFrame> samples{};
        // Each round overwrites the samples, so what is measured afterwards is the last frame. The
        // earlier ones let a change settle.
        for (int frame = 0; frame < frames; ++frame) {
            RunFrames();
            AudioSystem::Get().Device()->Render(samples);
        }
        Heard heard;
        // Left and right alternate in the buffer. The loop starts at the second pair because it
        // looks back at the left sample before.
        for (std::size_t i = 2; i < samples.size(); i += 2) {
            heard.left = std::max<double>(heard.left, samples[i]);
            heard.right = std::max<double>(heard.right, samples[i + 1]);
            // A cycle crosses zero twice and the frame lasts 1/30 s, so each crossing stands for
            // 15 Hz. A tone of 1000 Hz gives 66 or 67 crossings, 990 or 1005 Hz, hence the
            // tolerance of 20.
            heard.frequency += (samples[i] < 0) != (samples[i - 2] < 0) ? 15 : 0;
        }
        return heard;
    }
};

TEST_F(Mixing, VolumeGroupPitchAndStopAreHeard) {
    AudioSource& source = AddSource("playOnAwake: true, loop: true");
    // Forty frames go past the end of the one-second clip, so the loop has been round once.
    const Heard full = Listen(40);
    EXPECT_GT(full.left, 0.3);
    EXPECT_NEAR(full.left, full.right, 0.001);
    EXPECT_NEAR(full.frequency, kTonePitch, 20);

    // The second source only lends its settings and is not playing. Half the volume and a group at
    // -6 dB, about half again, make 0.25.
    source.settings = AddSource("volume: 0.5, pitch: 1.5, loop: true, outputGroup: test/Quiet").settings;
    const Heard changed = Listen();
    EXPECT_NEAR(changed.left / full.left, 0.25, 0.01);
    EXPECT_NEAR(changed.frequency, 1.5 * kTonePitch, 20);

    source.Stop();
    EXPECT_LT(Listen().left, 1e-4);
}

TEST_F(Mixing, PlacedSoundsRollOffAndPan) {
    // Without the Doppler effect the jumps between the distances below cannot bend the sound.
    AudioSource& source = AddSource("playOnAwake: true, loop: true, spatialBlend: 1, dopplerLevel: 0, minDistance: 2, "
                                    "maxDistance: 42, customRolloff: [[0, 1], [0.5, 0.3], [1, 0]]");
    const double full = Listen().left;
    using enum AudioRolloffMode;
    // Logarithmic is minimum over distance, 2 / 8 = 0.25, and stops falling at the maximum, 2 /
    // 42. Linear falls from 2 to 42: at 12 it is (42 - 12) / 40 = 0.75. The custom curve is read
    // at 21 / 42 = 0.5, where it says 0.3.
    for (const auto& [mode, distance, share] : {std::tuple{Logarithmic, 8.0f, 0.25},
                                                {Logarithmic, 99, 2 / 42.0},
                                                {Linear, 50, 0},
                                                {Linear, 12, 0.75},
                                                {Custom, 21, 0.3}}) {
        source.settings.rolloffMode = mode;
        source.GetTransform().SetPosition({0, 0, distance});
        EXPECT_NEAR(Listen().left / full, share, 0.01) << EnumName(mode) << " at " << distance;
    }
    source.GetTransform().SetPosition({5, 0, 0});
    const Heard atRight = Listen();
    EXPECT_GT(atRight.right, 3 * atRight.left);
}

TEST_F(Mixing, AnApproachingSoundIsHigher) {
    AudioSource& source = AddSource("playOnAwake: true, loop: true, spatialBlend: 1, minDistance: 100");
    Heard heard;
    // One metre a frame is 30 m/s. With sound at 343 m/s the 1000 Hz rise to about 1096. The large
    // minimum distance keeps the loudness the same all the way.
    for (float distance = 60; distance > 30; --distance) {
        source.GetTransform().SetPosition({0, 0, distance});
        heard = Listen(1);
    }
    EXPECT_NEAR(heard.frequency, kTonePitch * 343.0 / (343 - 30), 20);
}

TEST_F(Mixing, AnUnimportantSoundWaitsUnheardForAVoice) {
    GameObject& crowd = GameObject::Create("Crowd");
    for (int i = 0; i < 200; ++i) {
        AddSource("playOnAwake: true, loop: true, volume: 0.001").GetTransform().SetParent(crowd.GetTransform());
    }
    // A higher number is less important, so the crowd keeps the voices although it is almost
    // silent.
    AudioSource& waiting = AddSource("playOnAwake: true, priority: 200");
    EXPECT_LT(Listen().left, 0.05);
    const test::AllocationCounter allocations;
    // Frames with a source waiting for a voice must not allocate memory.
    RunFrames(3);
    EXPECT_EQ(allocations.Count(), 0u);

    crowd.SetActive(false);
    EXPECT_GT(Listen().left, 0.3);
    // The source has now played for 4 + 3 + 4 + 23 = 34 frames, more than its one second. Had it
    // begun when it got its voice, 27 frames would have passed and it would still be heard.
    EXPECT_LT(Listen(23).left, 1e-4) << "it came in where it had got to";
    EXPECT_FALSE(waiting.IsPlaying());
}

} // namespace
} // namespace sitework::engine
