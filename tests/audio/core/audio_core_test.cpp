/*
 * Checks the mixer's level arithmetic and the reuse of pooled sources, without an audio manager.
 * The level tests write through MixerLevels and read back either its decibels or the gain of the
 * mixer's groups.
 */
#include "audio/core/audio_source_pool.h"
#include "audio/core/mixer_levels.h"
#include "engine_api/resources/resources.h"
#include "support/engine_test.h"

namespace sitework {
namespace {

class AudioCore : public test::EngineTest {
protected:
    std::shared_ptr<AudioMixer> mixer = Resources::Load<AudioMixer>("audio/game");
};

TEST_F(AudioCore, LevelsFollowTheCurve) {
    MixerLevels levels(mixer);
    // The values follow -80 * (1 - level / 10)^3: level 6 gives -80 * 0.064 = -5.12. Past 10 the
    // level drops again instead of staying at the top, so 15 sounds like 5.
    for (const auto& [level, decibels] : {std::pair{0.0f, -80.0}, {1, -58.32}, {6, -5.12}, {10, 0}, {15, -10}}) {
        levels.SetMusicVolume(level);
        EXPECT_NEAR(levels.GetMixerValue(MixerParameter::Music), decibels, 1e-4) << level;
    }
}

TEST_F(AudioCore, APauseSilencesTheWorldButNotTheInterface) {
    MixerLevels levels(mixer);
    const float normal = levels.GetMixerValue(MixerParameter::Machines);
    levels.ApplyPauseFade(true, 0.5f);
    // Halfway through the fade the level is midway between normal and -90 decibels.
    EXPECT_FLOAT_EQ(levels.GetMixerValue(MixerParameter::Machines), (normal - 90) / 2);
    levels.ApplyPauseFade(true, 1);
    for (const char* group : {"Machines", "World", "Surroundings"}) {
        EXPECT_EQ(mixer->FindGroup(group).Gain(), 0) << group;
    }
    EXPECT_EQ(mixer->FindGroup("Interface").Gain(), 1);
    // On the way back the normal level is already reached at 0.2.
    levels.ApplyPauseFade(false, 0.2f);
    EXPECT_FLOAT_EQ(levels.GetMixerValue(MixerParameter::Machines), normal);
}

TEST_F(AudioCore, ThePoolResetsSourcesAndReplacesDestroyedOnes) {
    const Ref<Transform> home = GameObject::Create("Sources").GetTransform();
    AudioSourcePool pool(home, Resources::LoadPrefab("audio/pooled_source")->GetComponent<AudioSource>(),
                         mixer->FindGroup("Effects"));
    const Ref<AudioSource> source = pool.GetSource(GameObject::Create("Truck").GetTransform(), {1, 2, 3});
    EXPECT_EQ(source->GetTransform().Position(), (Vector3{1, 2, 3}));
    // Leaves marks that must not show when the source is handed out next.
    source->settings = {.pitch = 2, .loop = true};
    pool.ReleaseSource(source);

    ASSERT_EQ(pool.GetSource({}, {}), source);
    // With no parent asked for, the source goes back under the pool's own home.
    EXPECT_EQ(source->GetTransform().Parent(), home);
    EXPECT_EQ(source->settings.pitch, 1);
    EXPECT_FALSE(source->settings.loop);

    pool.ReleaseSource(source);
    // The pool still lists this source, so the next request has to notice that it is gone and make
    // a new one.
    DestroyImmediate(source->GetGameObject());
    EXPECT_EQ(pool.GetSource({}, {})->settings.volume, 0);
}

} // namespace
} // namespace sitework
