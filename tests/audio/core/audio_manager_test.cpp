/*
 * Runs the audio manager as the game does: interface sounds, mixer groups and levels, muting by
 * game state, zones and source handles. Sounds borrow a source from the manager's pool and give it
 * back when done or no longer needed. Game flags, options and the machine position reach the
 * manager from outside, and it acts on flags and zones as frames pass, so those tests change a
 * value, run time and then look. The last two tests use a bare engine instead, because they
 * examine set-up itself and a manager that lacks its parts.
 */
#include "audio/audio_manager_fixture.h"
#include "audio/core/audio_manager.h"
#include "audio/core/audio_source_handle.h"
#include "audio/core/i_ambient_sound_zone.h"
#include "data/config/game_flags.h"
#include "data/config/game_options.h"
#include "engine_api/math/random.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"

namespace sitework {
namespace {

class AudioManagerTest : public test::AudioManagerFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(AudioManagerFixture::SetUp());
        PrepareForPlay();
    }
    // Flags and the position callback outlive a test. The callback refers to a test's local
    // variable, so it must be gone before another manager could ask it.
    void TearDown() override {
        GameFlags::Set(0);
        AudioManager::SetMachinePositionSource({});
    }

    // Returns the first playing source found, or an empty reference. The answer is clear only
    // while a single source is sounding.
    Ref<AudioSource> FindPlaying() const {
        for (const Ref<AudioSource>& source : FindObjectsOfType<AudioSource>()) {
            if (source->IsPlaying()) {
                return source;
            }
        }
        return {};
    }
};

TEST_F(AudioManagerTest, InterfaceSoundsPlayFlatOnAPooledSourceThatComesBack) {
    PlayUISound(UISoundId::Click);
    const Ref<AudioSource> source = FindPlaying();
    ASSERT_TRUE(source);
    EXPECT_EQ(source->settings.outputGroup, AudioManager::GetMixerGroup(AudioMixerGroupId::Interface));
    EXPECT_EQ(source->settings.spatialBlend, 0);
    EXPECT_EQ(source->settings.volume, 0.5f);
    EXPECT_EQ(source->Clip()->File().stem(), "click");

    // The extra 0.2 seconds gives the manager time to notice the end and release the source.
    RunSeconds(source->Clip()->Length() + 0.2);
    EXPECT_FALSE(source->GetGameObject().IsActiveSelf());
    // Release also undoes the group, so the next user does not inherit the interface's.
    EXPECT_EQ(source->settings.outputGroup, AudioManager::GetMixerGroup(AudioMixerGroupId::Default));
    // Steady play makes no new sources.
    PlayUISound(UISoundId::Toast);
    EXPECT_EQ(FindPlaying(), source);

    manager->PlayUISound(4); // no such sound
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(AudioManagerTest, AnUnknownGroupIdFallsBackWithAWarning) {
    for (const int id : {0, 7}) {
        EXPECT_EQ(AudioManager::GetMixerGroup(static_cast<AudioMixerGroupId>(id)),
                  AudioManager::GetMixerGroup(AudioMixerGroupId::Default));
        // Taking the warnings empties the list, so each id is counted alone. The lookup of the
        // default group adds none.
        EXPECT_EQ(TakeWarnings().size(), 1u) << id;
    }
    EXPECT_EQ(AudioManager::GetMixerGroup(AudioMixerGroupId::Music).Name(), "Tracks");
}

TEST_F(AudioManagerTest, ReleaseWhenDoneReleasesASilentSourceAtOnceThenCallsBack) {
    const Ref<AudioSource> source = manager->GetPooledSource({}, Vector3::Zero());
    bool done = false;
    manager->ReleaseWhenDone(source, [&done] { done = true; });
    // No frame has run, so the callback was made inside the call; a caller must be ready for that.
    EXPECT_TRUE(done);
    EXPECT_FALSE(source->GetGameObject().IsActiveSelf());
}

TEST_F(AudioManagerTest, TheOptionsReachTheMixerThroughTheLevelCurve) {
    GameOptions::SetAudioLevelA(5);
    // Level 5 is half of the scale, and -80 * 0.5^3 = -10 decibels.
    EXPECT_NEAR(manager->GetMixerValue(MixerParameter::Effects), -10, 1e-4);
    GameOptions::SetAudioLevelA(10);
    EXPECT_NEAR(manager->GetMixerValue(MixerParameter::Effects), 0, 1e-4);
}

TEST_F(AudioManagerTest, PausingOrLeavingMutesTheWorldUnlessAViewIsShown) {
    GameFlags::SetInGame(true);
    RunSeconds(2);
    // The level of undisturbed play, against which each case and the final return are measured.
    const float normal = manager->GetMixerValue(MixerParameter::Machines);
    struct Case {
        std::int32_t flags;
        bool muted;
    };
    const auto bits = [](std::initializer_list<GameFlag> flags) {
        std::int32_t all = 0;
        for (const GameFlag flag : flags) {
            all |= static_cast<std::int32_t>(flag);
        }
        return all;
    };
    // Out of the game (the slot screen, with the game's scene still loaded behind it) the world is not heard.
    for (const Case& c :
         {Case{bits({GameFlag::InGame, GameFlag::Paused}), true}, Case{bits({GameFlag::InGame, GameFlag::Busy}), true},
          Case{0, true}, Case{bits({GameFlag::InGame, GameFlag::Paused, GameFlag::MapView}), false},
          Case{bits({GameFlag::InGame, GameFlag::Paused, GameFlag::Showroom}), false},
          Case{bits({GameFlag::InGame, GameFlag::Busy, GameFlag::CameraFocus}), false}}) {
        // Each case starts from the normal level; otherwise one that should stay audible could
        // begin muted by the case before it.
        manager->SetMixerValue(MixerParameter::Machines, normal);
        GameFlags::Set(c.flags);
        RunSeconds(8);
        // Eight seconds lets the fade settle. A muted world ends below -80, while one left alone
        // stays at its normal level.
        EXPECT_EQ(manager->GetMixerValue(MixerParameter::Machines) < -80, c.muted) << c.flags;
    }
    GameFlags::Set(bits({GameFlag::InGame}));
    RunSeconds(2);
    EXPECT_NEAR(manager->GetMixerValue(MixerParameter::Machines), normal, 0.01);
}

// A zone covering everything with x below 10, which counts how often the manager ticks it.
class CountingZone final : public Behaviour, public IAmbientSoundZone {
public:
    bool Contains(const Vector3& position) const override { return position.x < 10; }
    void Tick(float) override { ++ticks; }
    int ticks = 0;
};

TEST_F(AudioManagerTest, ZonesWaitForAMachineInGame) {
    const Ref<CountingZone> zone = &GameObject::Create("Zone").AddComponent<CountingZone>();
    manager->RegisterZone(zone);
    GameFlags::Set(static_cast<std::int32_t>(GameFlag::InGame));
    RunFrames(3);
    // In the game but with no position source, there is no machine to test against the zone, and
    // that is not an error.
    EXPECT_EQ(zone->ticks, 0);
    EXPECT_TRUE(TakeErrors().empty());

    std::optional<Vector3> machine = Vector3{50, 0, 0};
    // The callback reads the local variable at each request, so assigning to it below moves the
    // machine or takes it away.
    AudioManager::SetMachinePositionSource([&machine] { return machine; });
    RunFrames(3);
    EXPECT_EQ(zone->ticks, 0);
    machine = Vector3{1, 0, 0};
    RunFrames(3);
    // Three frames were run; asking for two leaves room for one in which the zone is not yet
    // ticked.
    EXPECT_GE(zone->ticks, 2);
    // A source that answers with no position must count the same as having no source.
    machine.reset();
    const int before = zone->ticks;
    RunFrames(3);
    EXPECT_EQ(zone->ticks, before);
}

TEST_F(AudioManagerTest, AHandleHoldsASourceOnlyWhileKeptAudible) {
    GameObject& truck = GameObject::Create("Truck");
    truck.AddComponent<AudioSource>().settings = {.volume = 0.8f, .pitch = 1.5f, .loop = true, .spatialBlend = 1};
    const Ref<AudioSourceHandle> handle = &truck.AddComponent<AudioSourceHandle>();
    handle->Init();
    // Init takes over the component's settings and removes it, so from here the truck has a source
    // only when the handle borrows one.
    EXPECT_FALSE(truck.GetComponent<AudioSource>());
    handle->SetClip(Resources::Load<AudioClip>("audio/ui/click"));

    handle->SetVolume(0.01f);
    handle->Refresh();
    // A volume of 0.01 is too quiet to be worth a pooled source, even though a clip is set and
    // Refresh was called.
    EXPECT_FALSE(handle->IsHeld());

    handle->SetVolume(0.6f);
    handle->Refresh();
    ASSERT_TRUE(handle->IsHeld());
    const Ref<AudioSource> source = handle->Source();
    EXPECT_EQ(source->GetTransform().Parent().Get(), &truck.GetTransform());
    // The volume is the one set on the handle, while pitch and loop still come from the component
    // that was removed.
    EXPECT_EQ(source->settings.volume, 0.6f);
    EXPECT_EQ(source->settings.pitch, 1.5f);
    EXPECT_TRUE(source->settings.loop);
    // Refreshing each frame renews the hold, so the same source stays and the sound is not
    // restarted.
    for (int frame = 0; frame < 10; ++frame) {
        handle->Refresh();
        RunFrames();
        EXPECT_EQ(handle->Source(), source);
    }
    // Left alone, it gives the source back after the hold time.
    RunSeconds(0.15);
    // Measured from the last Refresh, the source is still held after about 0.15 seconds and is
    // gone by about 0.25.
    EXPECT_TRUE(handle->IsHeld());
    RunSeconds(0.1);
    EXPECT_FALSE(handle->IsHeld());
    EXPECT_FALSE(source->GetGameObject().IsActiveSelf());
}

TEST_F(AudioManagerTest, AHandleKeepsItsPlaceForTheSameClipAndJumpsForAnother) {
    GameObject& loader = GameObject::Create("Loader");
    const Ref<AudioSourceHandle> handle = &loader.AddComponent<AudioSourceHandle>();
    handle->Init();
    handle->SetClip(Resources::Load<AudioClip>("audio/music/title"));
    handle->Refresh();
    RunFrames(5);
    // Renews the hold, so that the source and its position can still be read.
    handle->Refresh();
    const int playedTo = handle->Source()->TimeSamples();
    handle->SetClip(handle->GetClip());
    // No frame runs in between, so an exact match shows that setting the same clip did not rewind
    // it.
    EXPECT_EQ(handle->Source()->TimeSamples(), playedTo);
    EXPECT_TRUE(handle->Source()->IsPlaying());

    handle->SetClip(Resources::Load<AudioClip>("audio/music/menu"));
    handle->Refresh();
    EXPECT_TRUE(handle->Source()->IsPlaying());
    EXPECT_EQ(handle->Source()->Clip(), handle->GetClip());

    // Out of range is told, and used all the same.
    handle->SetPitch(12);
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_EQ(handle->Source()->settings.pitch, 12);
}

// Starts without the manager fixture, whose set-up would already have run what these tests
// examine.
class BareAudioManagerTest : public test::EngineTest {};

// The managers are set up one after another, so a frame waited by the sound would start a seeded game a frame later
// with sound than without; nor may the music's picks move the game's random sequence.
TEST_F(BareAudioManagerTest, SetUpAndStopTakeNoFrameAndLeaveTheGameSequenceAlone) {
    Random::Seed(6);
    // A copy of the generator in its seeded state. It stays behind if anything draws from the
    // game's own sequence.
    RandomGenerator untouched = Random::Generator();
    const Ref<AudioManager> manager =
        Instantiate(Resources::LoadPrefab("audio/audio_manager"))->GetComponent<AudioManager>();
    ASSERT_FALSE(manager->IsReady());
    ManagerBase& base = *manager;
    const Coroutine setUp = manager->StartCoroutine(base.Initialize());
    // A coroutine that is finished as soon as it has been started never waited for a frame.
    EXPECT_FALSE(setUp.IsRunning());
    EXPECT_TRUE(manager->IsReady());
    const Coroutine stop = manager->StartCoroutine(base.Deactivate());
    EXPECT_FALSE(stop.IsRunning());
    // Both generators give the same next value only if set-up and stop drew nothing from the
    // shared sequence.
    EXPECT_EQ(Random::Generator().NextBits(), untouched.NextBits());
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(BareAudioManagerTest, WithoutItsPartsItSaysSoOnceAndStaysSilent) {
    // Added as a plain component and not from the prefab, so the parts that the prefab would
    // supply are absent.
    const Ref<AudioManager> manager = &GameObject::Create("Audio").AddComponent<AudioManager>();
    RunFrames(3);
    // Three frames yield one error, and taking it clears the list, so the last check sees only
    // what the two calls below might log.
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_FALSE(manager->IsReady());
    PlayUISound(UISoundId::Click);
    manager->SetEffectsVolume(3);
    EXPECT_TRUE(TakeErrors().empty());
}

} // namespace
} // namespace sitework
