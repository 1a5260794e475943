/*
 * Checks the level settings taken from a scene, the features that depend on them and the bonus
 * from owned gas stations.
 */
#include "career/profile/player_level_config.h"
#include "career_fixture.h"

namespace sitework {

namespace {

struct LevelConfigTest : test::CareerTest {};

TEST_F(LevelConfigTest, TheSceneValuesAreCheckedOnceAtStart) {
    Spawn("PlayerLevelConfig: {}");
    RunFrames(3);
    EXPECT_TRUE(TakeErrors().empty()) << "the defaults have a threshold for each level";

    // Three thresholds cannot serve 20 levels, which gives one error. The values still come into
    // force, so the greatest experience is the last threshold, 300.
    Spawn("PlayerLevelConfig: {maxLevel: 20, experienceThresholds: [0, 100, 300], roadFine: 900}");
    RunFrames(3);
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_EQ(PlayerLevelConfig::Settings().GetMaxExperience(), 300);
    EXPECT_EQ(PlayerLevelConfig::Settings().GetRoadFine(), 900);
}

TEST_F(LevelConfigTest, FeaturesUnlockOnlyInGameFromTheirLevel) {
    GameState& profile = SelectNewSlot();
    profile.GetData().level = 10;
    EXPECT_FALSE(PlayerLevelConfig::IsFeatureUnlockedA());
    // Level 10 alone is not enough, because the game flag must be set as well. Flags are global,
    // so they are cleared at the end.
    GameFlags::SetInGame(true);
    EXPECT_TRUE(PlayerLevelConfig::IsFeatureUnlockedA());
    EXPECT_FALSE(PlayerLevelConfig::IsFeatureUnlockedB());
    GameFlags::Set(0);
}

TEST_F(LevelConfigTest, OwnedGasStationsRaiseMachineValues) {
    GameState& profile = SelectNewSlot();
    for (std::int32_t station : {1, 2, 4}) {
        profile.GetData().SetGasStationOwned(station, true);
    }
    // Three stations at 0.05 each give the bonus of 0.15.
    const auto [bonus, share] = PlayerLevelConfig::GetGasStationBonus();
    EXPECT_FLOAT_EQ(bonus, 0.15f);
    EXPECT_FLOAT_EQ(share, 0.05f);
}

} // namespace

} // namespace sitework
