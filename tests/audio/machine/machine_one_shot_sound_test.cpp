/*
 * Checks which clip a value triggers, how loud and how high it plays, and when the borrowed audio
 * source goes back. The fixture sets up three bands and simple curves, so expected volumes and
 * pitches can be read straight from the trigger value. The tests drive Trigger and
 * OnMachineFixedUpdate by hand and look at the result through the held source.
 */
#include "audio/audio_manager_fixture.h"
#include "audio/core/audio_manager.h"
#include "audio/machine/machine_one_shot_sound.h"
#include "engine_api/audio/audio_source.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/resources.h"

namespace sitework {
namespace {

class MachineOneShotSoundTest : public test::AudioManagerFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(AudioManagerFixture::SetUp());
        sound = &GameObject::Create("Bucket").AddComponent<MachineOneShotSound>();
        sound->intensityBands = {{{Clip("air_brake")}, 0}, {{Clip("hydraulic_stop")}, 0.5f}, {{Clip("horn")}, 0.8f}};
        // With this line volume equals the value, and with the constant curve below pitch is 1
        // before any spread.
        sound->volumeCurve = AnimationCurve::Linear(0, 0, 1, 1);
        sound->pitchCurve = AnimationCurve::Constant(0, 1, 1);
    }

    static std::shared_ptr<AudioClip> Clip(const char* name) {
        return Resources::Load<AudioClip>(std::string("audio/machines/") + name);
    }

    Ref<MachineOneShotSound> sound;
};

TEST_F(MachineOneShotSoundTest, TheBandOfTheValuePicksTheClip) {
    struct Case {
        float value;
        const char* clip; // nothing when null
    };
    // A band's threshold is exclusive: 0.8 still plays the 0.5 band's clip and 0.9 the horn. For
    // the same reason 0 does not reach the band that starts at 0.
    for (const Case c : {Case{0.3f, "air_brake"}, Case{0.7f, "hydraulic_stop"}, Case{0.8f, "hydraulic_stop"},
                         Case{0.9f, "horn"}, Case{0, nullptr}, Case{-0.2f, nullptr}}) {
        sound->Trigger(c.value);
        if (c.clip) {
            ASSERT_TRUE(sound->IsPlaying()) << c.value;
            EXPECT_EQ(sound->Source()->Clip(), Clip(c.clip)) << c.value;
            EXPECT_NEAR(sound->GetVolume(), c.value, 1e-6);
            EXPECT_EQ(sound->Source()->settings.maxDistance, 200);
        } else {
            EXPECT_FALSE(sound->Source()) << c.value;
        }
        // A source still held would keep its old clip, as the next test shows, so each case lets
        // go before the next trigger.
        sound->Release();
        sound->OnMachineFixedUpdate();
    }
}

TEST_F(MachineOneShotSoundTest, OnePlaysAtATimeAndGoesBackWhenDone) {
    sound->pitchSpread = 0.2f;
    sound->Trigger(0.9f);
    const Ref<AudioSource> source = sound->Source();
    ASSERT_TRUE(source);
    // The spread is the whole width about the curve's pitch: 0.2 about 1 gives 0.9 up to, but not
    // including, 1.1.
    EXPECT_GE(sound->GetPitch(), 0.9f - 1e-6);
    EXPECT_LT(sound->GetPitch(), 1.1f);
    sound->OnMachineFixedUpdate();
    // While the horn still plays, a second trigger neither changes the clip nor takes another
    // source.
    sound->Trigger(0.3f);
    EXPECT_EQ(sound->Source(), source);
    EXPECT_EQ(source->Clip(), Clip("horn"));

    sound->SetPosition(3, 0, 4);
    EXPECT_EQ(source->GetTransform().Position(), (Vector3{3, 0, 4}));
    RunSeconds(source->Clip()->Length() / sound->GetPitch() + 0.1); // a lower pitch plays longer
    EXPECT_FALSE(sound->Source());
    EXPECT_FALSE(source->GetGameObject().IsActiveSelf());
    // With nothing held, a position moves nothing and is no fault.
    sound->SetPosition(1, 2, 3);
    EXPECT_EQ(sound->GetVolume(), 0);
}

} // namespace
} // namespace sitework
