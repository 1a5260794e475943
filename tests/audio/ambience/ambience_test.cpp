/*
 * Plays the town's and sites' background sound through a prepared audio manager and checks what it
 * reports. Clip changes come either straight from a test, as when the camera enters another cell,
 * or from the environment's day phase while the game flag is set. Crowd loudness is pulled from a
 * callback at each ambience update. Sound zones add themselves to the manager's list and are asked
 * directly for points and answers. Time moves only when a test runs frames or seconds, or passes a
 * step itself.
 */
#include "audio/ambience/ambient_sound_zone.h"
#include "audio/audio_manager_fixture.h"
#include "audio/core/audio_manager.h"
#include "audio/core/audio_source_handle.h"
#include "data/config/game_flags.h"
#include "engine_api/audio/audio_clip.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "world/environment/environment_controller.h"

#include <gmock/gmock.h>

namespace sitework {
namespace {

class AmbienceTest : public test::AudioManagerFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(AudioManagerFixture::SetUp());
        PrepareForPlay();
    }
    // The flags are global, so a test that enters the game must not leave that state to the next
    // one.
    void TearDown() override { GameFlags::Set(0); }

    static std::string ClipOf(const Ref<AudioSourceHandle>& handle) {
        return handle && handle->GetClip() ? handle->GetClip()->File().stem().string() : "";
    }
};

TEST_F(AmbienceTest, ACellOfAnotherSoundCrossfadesAndASecondSwapMirrorsThePosition) {
    EXPECT_EQ(manager->GetAmbienceClipName(), "town_day") << "the defaults, by day without an environment";
    EXPECT_EQ(ClipOf(manager->GetCurrentAmbience()), "town_day");

    RunSeconds(10);
    ASSERT_EQ(manager->GetCrossfadePosition(), 1.0f);
    manager->SetAmbienceClips("site_day", "site_night");
    EXPECT_EQ(ClipOf(manager->GetCurrentAmbience()), "site_day");
    EXPECT_EQ(ClipOf(manager->GetPreviousAmbience()), "town_day") << "the town fades out under the site";
    EXPECT_EQ(manager->GetCrossfadePosition(), 0.0f);

    RunSeconds(3);
    const float reached = manager->GetCrossfadePosition();
    // The fade runs at a tenth per second, so a full crossfade takes ten seconds.
    EXPECT_NEAR(reached, 0.3f, 0.01f);
    manager->SetAmbienceClips("town_day", "town_night");
    // At 0.3 the town is still heard at 0.7. Returning to it swaps the two roles and goes on from
    // 0.7, so neither sound jumps in loudness.
    EXPECT_NEAR(manager->GetCrossfadePosition(), 1 - reached, 1e-5f);
    EXPECT_EQ(ClipOf(manager->GetCurrentAmbience()), "town_day");

    manager->SetAmbienceClips("no_such_sound", "");
    EXPECT_EQ(manager->GetAmbienceClipName(), "town_day") << "a name that loads nothing is ignored";
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(AmbienceTest, NightfallSwapsToTheNightSoundOfTheCellAndOutsideTheGameTheWorldIsSilent) {
    EnvironmentController& environment =
        *Instantiate(Resources::LoadPrefab("world/environment"))->GetComponent<EnvironmentController>();
    RunFrames(3);
    GameFlags::SetInGame(true);
    environment.SetReady(true);
    environment.SetTimeOfDay(0.95f);
    RunFrames(2);
    EXPECT_EQ(environment.GetDayPhase(), DayPhase::Night);
    EXPECT_EQ(manager->GetAmbienceClipName(), "town_night") << "the manager listens to the day phase in game";

    // No game camera: nobody hears the world, however long the loops run.
    RunSeconds(3);
    EXPECT_LT(manager->GetGroundLevel(), 0.01f);
    EXPECT_LT(manager->GetWindLevel(), 0.01f);
}

TEST_F(AmbienceTest, ThePeopleLayerRisesWithTheCrowdNearTheCameraUpToItsFullCount) {
    int near = 0;
    AudioManager::SetCharacterSource([&near] { return near; });
    // Fifteen people make the full count: 6 / 15 gives 0.4, and 40 is held at 1.
    for (const auto& [people, level] : {std::pair{0, 0.0f}, {6, 0.4f}, {15, 1.0f}, {40, 1.0f}}) {
        near = people;
        manager->UpdateAmbience(false, 0.1f);
        EXPECT_FLOAT_EQ(manager->GetCharacterLevel(), level) << people;
    }
    // The callback refers to the local count, so it must be taken out before that variable goes.
    AudioManager::SetCharacterSource({});
    manager->UpdateAmbience(false, 0.1f);
    EXPECT_EQ(manager->GetCharacterLevel(), 0) << "without a crowd nobody is heard";
}

TEST_F(AmbienceTest, AZoneRegistersOnceAndPlaysItsSoundsAtTheirDistanceRoundTheMachine) {
    AmbientSoundZone& zone = *Spawn("name: Zone\nAmbientSoundZone: {polygonPoints: [[0, 0, 0], [10, 0, 0], [10, 0, "
                                    "10], [0, 0, 10]], minRadius: 10, maxRadius: 10.9}")
                                  .GetComponent<AmbientSoundZone>();
    zone.Init();
    // Counted after the first Init, so the zone itself is included; the last check relies on that
    // when it expects one fewer.
    const std::size_t listed = manager->GetZoneCount();
    zone.Init();
    EXPECT_EQ(manager->GetZoneCount(), listed);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("twice")));
    // Only the ground position counts: a point 40 up is still inside the polygon.
    EXPECT_TRUE(zone.Contains({5, 40, 5}));
    EXPECT_FALSE(zone.Contains({15, 0, 5}));

    for (int i = 0; i < 20; ++i) {
        const Vector3 point = zone.PickPoint({100, 30, 100});
        EXPECT_FLOAT_EQ(point.y, 35) << "five above the machine";
        // The span of 0.9 between the radii becomes 0, which leaves exactly 10 for each pick.
        EXPECT_NEAR(std::hypot(point.x - 100, point.z - 100), 10, 1e-3f) << "the span truncates to whole metres";
    }
    zone.minRadius = 10;
    zone.maxRadius = 50;
    for (int i = 0; i < 50; ++i) {
        const Vector3 point = zone.PickPoint({0, 0, 0});
        const float distance = std::hypot(point.x, point.z);
        // The small allowance is for rounding in the distance; the outer radius itself is never
        // picked.
        EXPECT_GE(distance, 10 - 1e-3f);
        EXPECT_LT(distance, 50);
    }

    // Without clips a timed zone logs once and falls silent; a day-start zone without a machine answers outside.
    zone.Tick(0.1f);
    EXPECT_TRUE(TakeErrors().empty()) << "no machine, nothing to play round";
    zone.zoneMode = 4;
    EXPECT_FALSE(zone.OnDayPhaseChanged(1));
    zone.Unregister();
    EXPECT_EQ(manager->GetZoneCount(), listed - 1);
}

} // namespace
} // namespace sitework
