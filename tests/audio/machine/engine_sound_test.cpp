#include "audio/audio_manager_fixture.h"
#include "audio/core/audio_manager.h"
#include "audio/core/audio_source_handle.h"
#include "audio/machine/engine_sound.h"
#include "engine_api/audio/audio_source.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"

namespace sitework {
namespace {

std::shared_ptr<AudioClip> Clip(const char* name) {
    return Resources::Load<AudioClip>(std::string("audio/machines/") + name);
}

class EngineSoundTest : public test::AudioManagerFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(AudioManagerFixture::SetUp());
        engine = &GameObject::Create("Engine").AddComponent<EngineSound>();
        engine->idleClip = Clip("engine_idle");
        engine->maxLoad = 1000;
        engine->pairs = {{800, Clip("engine_900_low"), Clip("engine_900_high"), 0.3},
                         {1600, Clip("engine_1500_low"), Clip("engine_1500_high"), 0.2}};
        engine->Init();
    }

    Ref<EngineSound> engine;
};

TEST_F(EngineSoundTest, CrossfadesByRpmAndLoad) {
    struct Case {
        float rpm;
        float load;
        // Volumes of the idle, lower low, upper low, lower high and upper high handles; -1 where it is not refreshed.
        float idle, lowerLow, upperLow, lowerHigh, upperHigh;
        // Pitches of the lower and upper low-load handles; -1 where not set.
        float lowerPitch, upperPitch;
    };
    const Case cases[] = {
        // Between the rows: t = 0.5, both rpm weights 0.75, and at half load both load weights 0.75.
        {1200, 500, -1, 0.5625f, 0.5625f, 0.5625f, 0.5625f, 1.15f, 0.9f},
        // At the first row the bottom rule holds, with the load fraction squared: 0.9375 and 0.4375.
        {800, 500, 0, -1, 0.9375f, -1, 0.4375f, -1, 1},
        // Half way down to the lowest rpm: the idle clip and the first row share.
        {700, 500, 0.75f, -1, 0.9375f * 0.75f, -1, 0.4375f * 0.75f, -1, 0.85f},
        // At the last row, all on the upper pair; no load is all low-load clip.
        {1600, 0, -1, 0, 1, 0, 0, 1.3f, 1},
        // Above the table only the load counts, and the pitch rises toward the top speed.
        {1900, 1000, -1, -1, 0, -1, 1, -1, 1.1f},
    };
    for (const Case& c : cases) {
        engine->UpdateSound(c.rpm, 1, c.load);
        EXPECT_EQ(engine->SmoothedRpm(), c.rpm); // the default smoothing follows within one step
        const std::pair<Ref<AudioSourceHandle>, float> volumes[] = {{engine->idle, c.idle},
                                                                    {engine->lowerLowLoad, c.lowerLow},
                                                                    {engine->upperLowLoad, c.upperLow},
                                                                    {engine->lowerHighLoad, c.lowerHigh},
                                                                    {engine->upperHighLoad, c.upperHigh}};
        for (const auto& [handle, volume] : volumes) {
            if (volume >= 0) {
                EXPECT_NEAR(handle->GetVolume(), volume, 1e-5) << c.rpm;
            }
        }
        if (c.lowerPitch >= 0) {
            EXPECT_NEAR(engine->lowerLowLoad->GetPitch(), c.lowerPitch, 1e-5) << c.rpm;
        }
        EXPECT_NEAR(engine->upperLowLoad->GetPitch(), c.upperPitch, 1e-5) << c.rpm;
    }
}

TEST_F(EngineSoundTest, ARisingRpmHandsTheUpperRowOverWithoutARestart) {
    engine->maxRpm = 3000;
    engine->pairs.push_back({2400, Clip("engine_1500_low"), Clip("engine_1500_high"), 0.2});
    engine->pairs[1].lowLoadClip = Clip("engine_900_high");
    engine->UpdateSound(1500, 0, 0);
    RunFrames(3);
    engine->UpdateSound(1500, 0, 0);
    const Ref<AudioSourceHandle> upper = engine->upperLowLoad;
    const Ref<AudioSource> source = upper->Source();
    ASSERT_TRUE(source && source->IsPlaying());
    const int playedTo = source->TimeSamples();

    engine->UpdateSound(1700, 0, 0);
    EXPECT_EQ(engine->CurrentBand(), 1);
    EXPECT_EQ(engine->lowerLowLoad, upper);
    EXPECT_EQ(upper->Source(), source);
    EXPECT_GE(source->TimeSamples(), playedTo);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(EngineSoundTest, ARateLimitBoundsTheRpmStepAndAResetGoesToIdle) {
    engine->useRateLimit = true;
    engine->ResetRpm();
    engine->UpdateSound(2000, 0, 0);
    EXPECT_NEAR(engine->SmoothedRpm(), 610, 1e-3);
    engine->UpdateSound(2000, 0, 0);
    EXPECT_NEAR(engine->SmoothedRpm(), 620, 1e-3);
    engine->UpdateSound(2000, 0, 900);
    engine->ResetRpm();
    EXPECT_EQ(engine->SmoothedRpm(), 600);
    EXPECT_EQ(engine->SmoothedLoad(), 0);
}

TEST_F(EngineSoundTest, WithoutATableNothingSounds) {
    engine->pairs.clear();
    engine->UpdateSound(1200, 0, 500);
    RunFrames(2);
    EXPECT_FALSE(engine->idle->IsHeld());
    EXPECT_FALSE(engine->upperLowLoad->IsHeld());
}

TEST_F(EngineSoundTest, TheDieselOfTheContentIdlesOnItsIdleClipAndPullsOnTheUpperRow) {
    const Ref<EngineSound> diesel =
        Instantiate(Resources::LoadPrefab("audio/machines/diesel_engine"))->GetComponent<EngineSound>();
    RunFrames(2);
    diesel->ResetRpm();
    diesel->UpdateSound(600, 0, 0);
    ASSERT_TRUE(diesel->idle->IsHeld());
    EXPECT_EQ(diesel->idle->Source()->Clip(), Clip("engine_idle"));
    EXPECT_EQ(diesel->idle->Source()->settings.outputGroup, AudioManager::GetMixerGroup(AudioMixerGroupId::Machines));
    diesel->UpdateSound(2100, 0, 1700);
    EXPECT_EQ(diesel->upperHighLoad->Source()->Clip(), Clip("engine_1500_high"));
    EXPECT_NEAR(diesel->upperHighLoad->GetVolume(), 1, 1e-6);
    EXPECT_TRUE(TakeErrors().empty());
}

} // namespace
} // namespace sitework
