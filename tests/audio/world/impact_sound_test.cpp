/*
 * Checks how the speed of a collision chooses an impact's clip, volume and pitch, and how the
 * sound borrows a source from the audio manager and returns it. ChooseHit is tested alone with a
 * fixed random step, which makes its pitch exact; HandleEnter is tested with made-up collisions
 * and the source it leaves in LastSource. The fixture starts with the wood set, so the expected
 * clips are wood unless a test changes the set.
 */
#include "audio/audio_manager_fixture.h"
#include "audio/core/audio_manager.h"
#include "audio/world/impact_sound.h"
#include "engine_api/audio/audio_source.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/resources.h"

namespace sitework {
namespace {

// Tests compare clips by pointer, which relies on loading a name again giving the same clip
// object.
std::shared_ptr<AudioClip> Clip(const char* name) {
    return Resources::Load<AudioClip>(std::string("audio/world/") + name);
}

class ImpactSoundTest : public test::AudioManagerFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(AudioManagerFixture::SetUp());
        sound = &GameObject::Create("Pallet").AddComponent<ImpactSound>();
        sound->SetSoundSet(1);
    }

    Ref<ImpactSound> sound;
};

TEST_F(ImpactSoundTest, TheSetIdPicksTheClipsAndAnUnknownIdKeepsThem) {
    EXPECT_EQ(sound->soundSetId, 1);
    ASSERT_TRUE(sound->softClip);
    EXPECT_EQ(sound->softClip, Clip("wood_soft"));
    EXPECT_EQ(sound->mediumClip, Clip("wood_medium"));
    EXPECT_EQ(sound->hardClip, Clip("wood_hard"));
    EXPECT_EQ(sound->oneShotClip, Clip("wood_set_down"));
    sound->SetSoundSet(2);
    EXPECT_EQ(sound->hardClip, Clip("metal_hard"));
    // The unknown id is stored all the same; only the clips stay those of the last known set.
    sound->SetSoundSet(99);
    EXPECT_EQ(sound->soundSetId, 99);
    EXPECT_EQ(sound->hardClip, Clip("metal_hard"));
}

TEST_F(ImpactSoundTest, HarderHitsAreLouderAndLowerAndTheRandomPartOnlyLowers) {
    struct Case {
        float speed;
        const char* clip;
        float volume;
        float pitch; // without the random part
    };
    // Between 0.5 and 10 m/s volume rises evenly from 0.1 to 0.85 and pitch falls from 1.1 to 0.7.
    // At 5 m/s that is 4.5 / 9.5 of the way: 0.1 + 0.75 * 0.474 = 0.455. Beyond 10 both stay put,
    // so 40 sounds like 10.
    for (const Case c : {Case{0.51f, "wood_soft", 0.1008f, 1.0996f}, Case{5.0f, "wood_medium", 0.4553f, 0.9105f},
                         Case{10.0f, "wood_hard", 0.85f, 0.7f}, Case{40.0f, "wood_hard", 0.85f, 0.7f}}) {
        // The random part is -0.15 + step / 200: -0.15 at step 0 and -0.005 at step 29, so it
        // stays below zero.
        for (const std::int32_t step : {0, 29}) {
            const std::optional<ImpactSound::Hit> hit = sound->ChooseHit(c.speed, step);
            ASSERT_TRUE(hit) << c.speed;
            EXPECT_EQ(hit->clip, Clip(c.clip)) << c.speed;
            EXPECT_NEAR(hit->volume, c.volume, 1e-3) << c.speed;
            EXPECT_NEAR(hit->pitch, c.pitch - 0.15f + static_cast<float>(step) / 200.0f, 1e-3) << c.speed;
            EXPECT_LT(hit->pitch, c.pitch) << c.speed;
        }
    }
    // The lower limit is exclusive: exactly 0.5 is silent, while 0.51 above is heard.
    EXPECT_FALSE(sound->ChooseHit(0.5f, 0));
    EXPECT_FALSE(sound->ChooseHit(0.0f, 0));
}

TEST_F(ImpactSoundTest, AHitPlaysOnAWorldSourceThatGoesBackWhenDone) {
    Collision quiet;
    // Its length is about 0.42, under the limit, though the components add up to 0.6.
    quiet.relativeVelocity = {0.3f, 0.3f, 0.0f};
    sound->HandleEnter(quiet);
    EXPECT_FALSE(sound->LastSource());

    Collision hit;
    hit.relativeVelocity = {0.0f, -12.0f, 0.0f};
    sound->HandleEnter(hit);
    const Ref<AudioSource> source = sound->LastSource();
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->Clip(), Clip("wood_hard"));
    EXPECT_FLOAT_EQ(source->settings.volume, 0.85f);
    EXPECT_EQ(source->settings.maxDistance, 200);
    EXPECT_EQ(source->settings.rolloffMode, AudioRolloffMode::Custom);
    // The clip lasts its length divided by the pitch, so a lowered hit holds its source longer
    // than the clip's own length.
    RunSeconds(source->Clip()->Length() / source->settings.pitch + 0.1);
    EXPECT_FALSE(source->GetGameObject().IsActiveSelf());

    // A band without a clip borrows a source that plays nothing and still goes back.
    sound->mediumClip = nullptr;
    // 5 m/s falls in the medium band, whose clip was just removed.
    hit.relativeVelocity = {5.0f, 0.0f, 0.0f};
    sound->HandleEnter(hit);
    const Ref<AudioSource> silent = sound->LastSource();
    ASSERT_TRUE(silent);
    EXPECT_FALSE(silent->Clip());
    RunFrames(3);
    EXPECT_FALSE(silent->GetGameObject().IsActiveSelf());
}

TEST_F(ImpactSoundTest, TheSetDownSoundIsFlatAndTheRelayIsAddedOnce) {
    sound->PlayOneShot();
    ASSERT_TRUE(sound->LastSource());
    EXPECT_EQ(sound->LastSource()->Clip(), Clip("wood_set_down"));
    EXPECT_FLOAT_EQ(sound->LastSource()->settings.pitch, 1.0f);

    sound->SetKindHandlerActive(true);
    const Ref<CollisionKindHandler> relay = sound->GetKindHandler();
    ASSERT_TRUE(relay);
    // Switching on what is already on must keep the same relay; a second one would pass each
    // collision on twice.
    sound->SetKindHandlerActive(true);
    EXPECT_EQ(sound->GetKindHandler(), relay);
    EXPECT_EQ(sound->GetGameObject().GetComponents<CollisionEnterHandler>().size(), 1u);
    sound->SetKindHandlerActive(false);
    EXPECT_FALSE(sound->GetKindHandler());
    // The sound forgets the relay at once, but the component is looked for only after a frame,
    // when its removal has taken effect.
    RunFrames(1);
    EXPECT_TRUE(sound->GetGameObject().GetComponents<CollisionEnterHandler>().empty());
}

} // namespace
} // namespace sitework
