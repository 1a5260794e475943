/*
 * Drives a company's profile through experience gains, perk changes and site trades, and checks
 * what ProfileReporter makes of them: analytics events, autosave requests and popups. The fixture
 * puts a recording sink and a counting autosave action in place; a test then changes the profile
 * and takes the events recorded so far. Events and autosaves are checked straight after the
 * change, popups only after half a second of game time. The InGame flag is raised before a popup
 * is expected, since a level gained in the menus opens none.
 */
#include "career/profile/game_state.h"
#include "career/profile/game_state_data.h"
#include "career/profile/player_level_config.h"
#include "career/profile/profile_reporter.h"
#include "career/save/save_slot_manager.h"
#include "career/sites/site_prices.h"
#include "career/sites/site_record.h"
#include "data/config/game_flags.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "services/analytics/analytics_events.h"
#include "support/company_test.h"
#include "support/recording_analytics_sink.h"
#include "ui/popups/level_up_view.h"
#include "ui/popups/popup_manager.h"
#include "ui/popups/rank_up_view.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sitework {
namespace {

using RecordingSink = test::RecordingAnalyticsSink;

using Events = std::vector<std::string>;

/// A new company in the game scene's reporter, with the game's popups and the autosaves counted.
class ProfileReporterTest : public test::CompanyTest {
protected:
    ProfileReporterTest() {
        // Not owned: the slot manager holds the company. A slot must be selected by now, as asking
        // with none selected throws.
        profile = &SaveSlotManager::GetCurrentGameState();
        AnalyticsEvents::SetSink(sink);
        Instantiate(Resources::LoadPrefab("ui/popups/popups"));
        GameObject::Create("Career").AddComponent<ProfileReporter>();
        *ProfileReporter::autoSaveRequest = Action([this] { ++autoSaves; });
        // Gives the popups and the reporter their first frames before a test changes the profile.
        RunFrames();
    }
    // The price source is global, so a price set by one test must not outlive it.
    ~ProfileReporterTest() override { SitePrices::SetSource(nullptr); }

    // Hands over the events and leaves the list empty, so each check sees only what came since the
    // last one.
    Events Take() { return std::exchange(sink->events, {}); }
    RankUpView& LevelPopup() { return *PopupManager::Instance()->levelUpView.As<RankUpView>(); }

    // Shared with AnalyticsEvents; the test keeps its own reference to read the events back.
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    GameState* profile = nullptr;
    int autoSaves = 0;
};

TEST_F(ProfileReporterTest, EachLevelGainedIsReportedSavedAndShownWhilePlaying) {
    profile->AddExperience(1); // level 1 in the menus: reported and saved, not shown
    EXPECT_EQ(Take(), (Events{"design Level:1 = 0", "resource 1 PerkPoints 1 Reward LevelReward"}));
    EXPECT_EQ(autoSaves, 1);
    RunSeconds(0.5);
    EXPECT_FALSE(LevelPopup().IsOpen());

    GameFlags::Set(static_cast<std::int32_t>(GameFlag::InGame));
    profile->AddExperience(2'500); // one gain, two levels: each reported and saved, one popup of the level reached
    EXPECT_EQ(Take(), (Events{"design Level:2 = 0", "resource 1 PerkPoints 1 Reward LevelReward", "design Level:3 = 0",
                              "resource 1 PerkPoints 1 Reward LevelReward"}));
    // One save from level 1 and one each for levels 2 and 3.
    EXPECT_EQ(autoSaves, 3);
    RunSeconds(0.5);
    ASSERT_TRUE(LevelPopup().IsOpen());
    EXPECT_EQ(LevelPopup().levelText->GetText(), "3");
    profile->AddExperience(2'500); // a level more while it is on screen: the same popup says it
    RunSeconds(0.5);
    EXPECT_EQ(LevelPopup().levelText->GetText(), "4");
    LevelPopup().Hide();
    RunSeconds(0.5);
    EXPECT_FALSE(LevelPopup().IsOpen()) << "no popup of a level passed on the way";
}

/// A large reward passes many levels and then bonus levels at once: every one is reported with its reward, and the
/// player closes one popup of the last level and one of the last bonus level.
TEST_F(ProfileReporterTest, ALargeRewardShowsOnePopupOfTheLevelReachedAndOneOfTheBonusLevel) {
    GameFlags::Set(static_cast<std::int32_t>(GameFlag::InGame));
    const std::int32_t top = PlayerLevelConfig::Settings().GetMaxLevel();
    // Four times the experience of the top level, so that the surplus runs on into bonus levels.
    profile->AddExperience(PlayerLevelConfig::Settings().GetMaxExperience() * 4);
    const Events events = Take();
    const auto count = [&events](std::string_view prefix) {
        // The prefix "design Level:" does not match "design BonusLevel:", so the two kinds are
        // counted apart.
        return std::count_if(events.begin(), events.end(), [&](const std::string& e) { return e.starts_with(prefix); });
    };
    EXPECT_EQ(count("design Level:"), top);
    EXPECT_EQ(count("resource 1 PerkPoints 1 Reward LevelReward"), top) << "each level's reward";
    const std::int32_t bonus = profile->GetData().bonusLevel;
    // With a single bonus level the test could not tell one popup for all from one popup for each.
    ASSERT_GT(bonus, 1);
    EXPECT_EQ(count("design BonusLevel:"), bonus);

    RunSeconds(0.5);
    ASSERT_TRUE(LevelPopup().IsOpen());
    EXPECT_EQ(LevelPopup().levelText->GetText(), std::to_string(top));
    EXPECT_EQ(LevelPopup().Queue().size(), 1u);
    LevelUpView& bonusPopup = *PopupManager::Instance()->bonusLevelView;
    EXPECT_EQ(bonusPopup.Queue().size(), 1u);
    // The bonus popup waits its turn: closing the level popup lets it open.
    LevelPopup().Hide();
    RunSeconds(0.5);
    ASSERT_TRUE(bonusPopup.IsOpen());
    EXPECT_EQ(bonusPopup.levelText->GetText(), std::to_string(bonus));
    bonusPopup.Hide();
    RunSeconds(0.5);
    EXPECT_FALSE(bonusPopup.IsOpen());
    EXPECT_FALSE(LevelPopup().IsOpen());
}

TEST_F(ProfileReporterTest, BonusLevelsPerksAndSitesAreReported) {
    GameFlags::Set(static_cast<std::int32_t>(GameFlag::InGame));
    // Written straight into the data, which reports nothing, so the gain below yields the bonus
    // level alone.
    profile->GetData().level = PlayerLevelConfig::Settings().GetMaxLevel();
    profile->GetData().experience = PlayerLevelConfig::Settings().GetMaxExperience();
    profile->AddExperience(1'000);
    EXPECT_EQ(Take(), Events{"design BonusLevel:1 = 0"});
    EXPECT_EQ(autoSaves, 0) << "a bonus level is kept with the next save";
    RunSeconds(0.5);
    EXPECT_TRUE(PopupManager::Instance()->bonusLevelView->IsOpen());
    EXPECT_FALSE(LevelPopup().IsOpen());

    // The third argument marks a replay. The level is not reported, yet its point counts in the
    // total checked below.
    profile->GetData().SetPerkLevel(2, 1, true);
    EXPECT_EQ(Take(), Events{}) << "a level replayed from the save was reported when bought";
    profile->GetData().SetPerkLevel(3, 2, false);
    // The value is one more than the points allocated after the change: 1 + 2.
    EXPECT_EQ(Take(), (Events{"design Perk:3_2 = 4", "resource 2 PerkPoints 1 Perk 3_2"}));

    SitePrices::SetSource([](SiteKind) { return 20'000.0f; });
    SiteRecord& station = *profile->GetData().GetSites()[3];
    // Only the purchase has a money event; the sale reports the site alone.
    station.Buy(*profile);
    station.Sell(*profile);
    EXPECT_EQ(Take(), (Events{"design SiteBought:GasStation2 = 0", "design Economy:MoneySpent = 20000",
                              "design SiteSold:GasStation2 = 0"}));
}

} // namespace
} // namespace sitework
