/*
 * Drives a GameState through gains, charges, ownership changes, perks and play time, then checks
 * both the stored values and the notifications sent out. The fixture listens to the level channel
 * and to three profile events and records what arrives, so a test can tell a change made once from
 * one announced twice. Most checks use the fixture's own profile, which is not a save slot; the
 * booking test selects a slot because bookings go to the selected company. Experience is traced
 * through thresholds, with the surplus after the last level feeding bonus levels.
 */
#include "career/profile/player_level_config.h"
#include "career/sites/site_record.h"
#include "career_fixture.h"
#include "foundation/events/event_channel_registry.h"

#include <limits>

namespace sitework {

namespace {

struct ProfileTest : test::CareerTest {
    GameState profile{true};
    std::vector<std::int32_t> levelUps;
    std::vector<std::int32_t> moneyChanges;
    int offerRefreshes = 0;
    int bonusLevels = 0;
    // Declared after the lists and counters its callbacks write to, so it is destroyed before
    // them.
    std::vector<Subscription> subscriptions;
    Delegate<void(const LevelChangedArgs&)> levelHandler{
        [this](const LevelChangedArgs& args) { levelUps.push_back(args.level); }};

    // The channel is reached statically and outlives the fixture, while the handler captures this.
    // Without the removal, a level change in a later test would write into a destroyed list.
    ~ProfileTest() override { EventChannelRegistry::LevelChanged -= levelHandler; }

    ProfileTest() {
        ProfileEvents& events = ProfileEvents::Get();
        EventChannelRegistry::LevelChanged += levelHandler;
        subscriptions.push_back(
            events.moneyChanged.Subscribe([this](std::int32_t change) { moneyChanges.push_back(change); }));
        subscriptions.push_back(events.levelsGained.Subscribe([this] { ++offerRefreshes; }));
        subscriptions.push_back(events.bonusLevelUp.Subscribe([this](std::int32_t) { ++bonusLevels; }));
    }

    // Writes both fields directly, so no level events are recorded on the way and the counters
    // still start from zero. They are set together because a level and its experience must agree.
    void ReachMaxLevel() {
        profile.GetData().level = PlayerLevelConfig::Settings().GetMaxLevel();
        profile.GetData().experience = PlayerLevelConfig::Settings().GetMaxExperience();
    }
};

TEST_F(ProfileTest, ANewCompanyStartsWithItsCapital) {
    EXPECT_EQ(profile.GetMoney(), 50'000);
    EXPECT_EQ(profile.GetLevel(), 0);
    EXPECT_EQ(profile.GetStatistics().highestMoney, 50'000);
    EXPECT_EQ(profile.GetStatistics().lowestMoney, 50'000);
    EXPECT_EQ(GameState().GetStatistics().highestMoney, 0) << "only a new game starts the extremes";
}

TEST_F(ProfileTest, ANewCompanysLevelBarIsEmptyUntilItsFirstExperience) {
    const LevelBar start = profile.GetData().GetLevelBar();
    EXPECT_FALSE(start.bonus);
    EXPECT_EQ(start.level, 0);
    EXPECT_EQ(start.progress, 0.0f) << "not the full bar of a level already complete";
    // The gain crosses the threshold of 0 and reaches level 1, whose bar runs from 0 to 1,000, so
    // 500 fills half of it.
    profile.AddExperience(500);
    EXPECT_EQ(profile.GetData().GetLevelBar().level, 1);
    EXPECT_FLOAT_EQ(profile.GetData().GetLevelBar().progress, 0.5f) << "half of the 1,000 to level 2";
}

TEST_F(ProfileTest, LevelsRiseOneAtATimeAndOffersAreDrawnOnce) {
    profile.AddExperience(1);
    EXPECT_EQ(levelUps, std::vector<std::int32_t>{1}) << "the first threshold is 0";
    profile.AddExperience(998);
    EXPECT_EQ(profile.GetLevel(), 1) << "one short of the 1,000 of level 2";
    profile.AddExperience(1);
    EXPECT_EQ(profile.GetLevel(), 2) << "reached on the threshold itself";
    // The total goes from 1,000 to 4,501 and crosses two thresholds in one call. Each level is
    // announced separately, but the offers are drawn once per gain: three gains raised the level,
    // so there are three refreshes for four levels.
    profile.AddExperience(3'501);
    EXPECT_EQ(levelUps, (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(offerRefreshes, 3);
    EXPECT_EQ(profile.GetData().levelUps, 4);
    profile.AddExperience(0);
    profile.AddExperience(-10);
    EXPECT_EQ(profile.GetExperience(), 4'501) << "amounts below 1 change nothing";
}

TEST_F(ProfileTest, BeyondTheLastLevelExperienceFeedsBonusLevels) {
    ReachMaxLevel();
    // The two gains make 1,200. The first bonus level takes 1,000, and the 200 left over counts
    // towards the next one, which needs 1,050.
    profile.AddExperience(600);
    profile.AddExperience(600);
    EXPECT_EQ(bonusLevels, 1);
    EXPECT_EQ(profile.GetData().bonusXp, 200u);
    EXPECT_FLOAT_EQ(profile.GetData().bonusProgress, 200.0f / 1050.0f);

    // The 200 carried over plus 3,309 makes 3,509. Taking off 1,050, 1,102 and 1,157 in turn
    // leaves 200 again, so one gain must be able to pass several bonus levels, each dearer than
    // the last by about 5%.
    profile.AddExperience(1'050 + 1'102 + 1'157);
    EXPECT_EQ(bonusLevels, 4) << "1050, 1102 and 1157 in one gain";
    EXPECT_EQ(profile.GetData().bonusXp, 200u);
    EXPECT_EQ(profile.GetExperience(), PlayerLevelConfig::Settings().GetMaxExperience());
}

TEST_F(ProfileTest, ExperienceNeverLagsBehindTheLevel) {
    profile.GetData().level = 5;
    profile.GetData().experience = 10;
    // Reading through the getter raises the experience to the threshold of level 5 and stores it,
    // so the field is checked only after this call.
    EXPECT_EQ(profile.GetExperience(), 7'000);
    EXPECT_EQ(profile.GetData().experience, 7'000);
}

TEST_F(ProfileTest, MoneyStaysBetweenZeroAndTheLargestAmount) {
    // The charge exceeds the 50,000 held. The balance stops at 0, while the statistics and the
    // event carry the whole 80,000.
    profile.AddMoney(-80'000);
    EXPECT_EQ(profile.GetMoney(), 0);
    EXPECT_EQ(profile.GetStatistics().moneySpent, 80'000) << "the full charge counts";
    EXPECT_EQ(profile.GetStatistics().lowestMoney, 0);
    // Unlike experience, a money change of zero is still announced.
    profile.AddMoney(0);
    EXPECT_EQ(moneyChanges, (std::vector<std::int32_t>{-80'000, 0}));

    constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
    // The balance is 0 here, so this fills it to the limit exactly. The next 1,000 would overflow
    // both the balance and the earned total, and both stay at the limit.
    profile.AddMoney(kLargest);
    profile.AddMoney(1'000);
    EXPECT_EQ(profile.GetMoney(), kLargest) << "a large reward must not wrap to nothing";
    EXPECT_EQ(profile.GetStatistics().moneyEarned, kLargest);
    EXPECT_EQ(profile.GetStatistics().highestMoney, kLargest);
}

TEST_F(ProfileTest, ABookingGoesToTheSelectedCompanyAndIsRefusedWithoutOne) {
    // Slot 0 stands for no selection, so the booking returns false and raises no money event.
    SaveSlotManager::SelectSlot(0);
    EXPECT_FALSE(SaveSlotManager::BookToCurrent(500, LedgerKind::Income, LedgerCategory::MaterialSale));
    EXPECT_TRUE(moneyChanges.empty());

    GameState& current = SelectNewSlot();
    const std::int32_t before = current.GetMoney();
    EXPECT_TRUE(SaveSlotManager::BookToCurrent(-300, LedgerKind::Expense, LedgerCategory::Fine));
    EXPECT_EQ(current.GetMoney(), before - 300);
    // The ledger keeps the sign of an expense, so the total is negative.
    EXPECT_EQ(current.GetData().GetLedger().GetExpenseTotal(), -300);
    // The selection is static and would otherwise carry over into the next test.
    SaveSlotManager::SelectSlot(0);
}

TEST_F(ProfileTest, SiteOwnershipIsCountedAndShownOnce) {
    int shown = 0;
    Subscription subscription =
        ProfileEvents::Get().siteOwnershipChanged.Subscribe([&](SiteKind, std::int32_t, bool) { ++shown; });
    GameStateData& data = profile.GetData();
    data.SetWorkshopOwned(2, true);
    // Repeating the same state is no change, so it raises no event and leaves the count alone.
    data.SetWorkshopOwned(2, true);
    // Gas station number 0 is neither counted nor announced, which is why the event count stays at
    // the one workshop.
    data.SetGasStationOwned(0, true);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(data.GetWorkshopCount(), 1);
    EXPECT_EQ(data.GetGasStationCount(), 0);
    EXPECT_TRUE(data.FindSite(SiteKind::Workshop, 2)->IsOwned());
    EXPECT_EQ(data.FindSite(SiteKind::Workshop, 2)->GetKind(), SiteKind::Workshop);
    EXPECT_EQ(data.FindSite(SiteKind::GasStation, 2)->GetKind(), SiteKind::GasStation);
    EXPECT_FALSE(data.FindSite(SiteKind::GasStation, 2)->IsOwned()) << "the other kind of the same number";
    EXPECT_FALSE(data.IsWorkshopOwned(0));
}

TEST_F(ProfileTest, PerkPointsComeOneALevel) {
    GameStateData& data = profile.GetData();
    data.level = 3;
    // Each level gives one point and each perk level costs one: 3 earned, less 2 for perk 2 and 1
    // for perk 7, leaves none.
    data.SetPerkLevel(2, 2, true);
    data.SetPerkLevel(7, 1, true);
    EXPECT_EQ(data.GetFreePerkPoints(), 0);
    EXPECT_EQ(data.GetPerkLevels().back(), (std::pair<std::int32_t, std::int32_t>{7, 1}));
}

TEST_F(ProfileTest, PlayTimeIsCommittedBySegments) {
    // Starts the segment here, so time that passed during set-up is not measured.
    profile.CommitPlayTime(false);
    RunSeconds(2.0);
    profile.UpdatePlayTime();
    EXPECT_NEAR(profile.GetSegmentTime(), 2.0f, 0.05f);
    // The segment is moved into the total and starts again from 0. The total must still read 2
    // seconds, neither losing the segment nor counting it twice.
    profile.CommitPlayTime(true);
    EXPECT_EQ(profile.GetSegmentTime(), 0.0f);
    EXPECT_NEAR(profile.GetTotalPlayTime(), 2.0f, 0.05f);
}

} // namespace

} // namespace sitework
