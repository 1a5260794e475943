/*
 * Exercises the achievement manager from a progress report to its effects: tiers completed, money
 * paid and booked, listeners told, reports queued for the service, records saved and restored. The
 * fixture swaps the real catalogue for five small achievements with round targets, so the expected
 * tiers and payments can be worked out by hand. The manager, the event channels and the profile
 * are reached through static access and outlast a single test, so the fixture sets up the manager
 * afresh each time and unhooks its listener afterwards. Payments flow back into the profile's
 * money, which itself feeds one of the achievements.
 */
#include "career/achievements/achievement_catalogue.h"
#include "career/achievements/achievement_manager.h"
#include "career/notifications/reward_notices.h"
#include "career/profile/profile_events.h"
#include "career/save/save_file_store.h"
#include "data/datafile/data_file_section.h"
#include "data/save/save_section_writers.h"
#include "data/serializer/binary_serializer.h"
#include "economy_fixture.h"
#include "foundation/events/event_channel_registry.h"

#include <gtest/gtest.h>

namespace sitework::test {

namespace {

constexpr AchievementId kTiered = AchievementId::Objectives;
constexpr AchievementId kSteps = AchievementId::MachineJobs;
constexpr AchievementId kRepeatable = AchievementId::NightWithoutLights;
constexpr std::int32_t kPays = static_cast<std::int32_t>(AchievementReward::Money);

// Numbers the service names from 1 in the order of the targets, so {10, 20, 50} gives tier1, tier2
// and tier3. Every achievement built here reuses these names, so a test that looks at names should
// move only one of them.
std::vector<AchievementTier> Tiers(std::initializer_list<float> targets, std::int32_t money = 0) {
    std::vector<AchievementTier> tiers;
    int n = 0;
    for (const float target : targets) {
        tiers.push_back({target, money, 0, "tier" + std::to_string(++n)});
    }
    return tiers;
}

// Keeps one id for each event heard, repeats included, so the length of the list tells how many
// tiers were announced and its order tells when.
struct TierListener : Trackable {
    std::vector<AchievementId> ids;
    void Hear(const AchievementTierReachedArgs& args) { ids.push_back(AchievementId{args.achievementId}); }
};

// The base class has already selected a new slot when this constructor runs, so the profile exists
// before a payment can reach it.
class AchievementManagerTest : public EconomyTest {
protected:
    AchievementManagerTest() {
        std::vector<Achievement> definitions;
        definitions.emplace_back(AchievementId::AllDone, 0, Tiers({1}));
        // The fourth argument is true for this achievement alone, and it is the one whose partial
        // progress the tests find in the service reports. Each of its three tiers pays 1,000.
        definitions.emplace_back(kTiered, kPays, Tiers({10, 20, 50}, 1'000), true);
        // Equal targets make the difference between counting within a tier and counting in total
        // visible: a running total of 1 would satisfy all three at once.
        definitions.emplace_back(kSteps, 0, Tiers({1, 1, 1}));
        definitions.emplace_back(kRepeatable, kPays, Tiers({2}, 500), false, true);
        // A new slot holds 50,000, and the other achievements together pay at most 3 x 1,000 +
        // 500, which ends at 53,500. Raising those rewards past 60,000 would trigger this tier as
        // well and add 10,000 to the sums that other tests expect.
        definitions.emplace_back(AchievementId::MoneyMark, kPays, Tiers({60'000, 200'000}, 10'000));
        manager().Initialise(std::move(definitions));
        // The channel stores a pointer to the listener member, so the destructor has to take it
        // out before the fixture is gone.
        EventChannelRegistry::AchievementTierReached.Add({&listener, &TierListener::Hear});
    }
    ~AchievementManagerTest() override {
        EventChannelRegistry::AchievementTierReached.Remove({&listener, &TierListener::Hear});
    }

    static AchievementManager& manager() { return AchievementManager::Get(); }
    // Returns the amount of the first Bonus entry. The ledger lists a category once and adds its
    // bookings up there, so this is the sum of all tier payments, or 0 when nothing was paid.
    std::int32_t Bonus() {
        for (const LedgerEntry& entry : profile.GetData().GetLedger().GetEntries()) {
            if (entry.GetCategory() == LedgerCategory::Bonus) {
                return entry.GetAmount();
            }
        }
        return 0;
    }

    TierListener listener;
};

TEST_F(AchievementManagerTest, OneReportCanCompleteSeveralTiersEachPayingOnce) {
    const std::int32_t before = profile.GetMoney();
    manager().AddProgress(kTiered, 25.0f);
    const Achievement& achievement = *manager().Find(kTiered);
    // 25 passes the targets 10 and 20 but not 50, so the third tier is now under way and two
    // payments of 1,000 were made.
    EXPECT_EQ(achievement.GetTier(), 3);
    EXPECT_FLOAT_EQ(achievement.GetProgress(), 25.0f);
    EXPECT_EQ(profile.GetMoney(), before + 2'000);
    EXPECT_EQ(Bonus(), 2'000);
    EXPECT_EQ(listener.ids, (std::vector<AchievementId>{kTiered, kTiered}));
    EXPECT_EQ(manager().GetPendingUnlocks().size(), 2u) << "the offline service refused both; they wait";
    // The waiting progress is a whole percentage of the current tier's target: 25 of 50 gives 50.
    EXPECT_EQ(manager().GetPendingProgress().at(kTiered), 50);
    EXPECT_EQ(manager().CountCompletedTiers(), 2);

    // Progress only grows through this call. Zero, a negative step and an id without a definition
    // leave the achievement as it was, and the unknown id must not create an entry.
    manager().AddProgress(kTiered, 0.0f);
    manager().AddProgress(kTiered, -5.0f);
    manager().AddProgress(AchievementId{99}, 5.0f);
    EXPECT_FLOAT_EQ(achievement.GetProgress(), 25.0f) << "nothing for no progress or an unknown id";
}

TEST_F(AchievementManagerTest, TheServiceHearsOfReachedTiersAndProgressUnderWay) {
    manager().AddProgress(kTiered, 15.0f);
    EXPECT_EQ(manager().GetUnlockedServiceNames(), (std::vector<std::string>{"tier1"}));
    // Only one line is expected although the money achievement also stands at 51,000 of 60,000
    // after the first payment. The value is a percentage of the target under way, 15 of 20, and
    // the key carries a prefix that the unlocked names lack.
    const std::map<std::string, float> report = manager().GetProgressReport();
    ASSERT_EQ(report.size(), 1u);
    EXPECT_FLOAT_EQ(report.at("sitework.tier2"), 75.0f);

    // A flush that can't deliver must leave the queue alone, otherwise a tier reached while
    // offline would be lost to the service.
    manager().FlushServiceReports();
    EXPECT_EQ(manager().GetPendingUnlocks().size(), 1u) << "kept while the player is not signed in";
}

// Progress starts again with each of these tiers. One report of 1 completes exactly one tier, and
// the final value is 1 rather than 3.
TEST_F(AchievementManagerTest, OneStepTiersTakeOneEventEach) {
    for (int call = 1; call <= 3; ++call) {
        manager().AddProgress(kSteps, 1.0f);
        EXPECT_EQ(manager().Find(kSteps)->IsTierDone(call), true) << call;
        EXPECT_EQ(manager().Find(kSteps)->IsTierDone(call + 1), false) << call;
    }
    EXPECT_TRUE(manager().IsCompleted(kSteps));
    EXPECT_FLOAT_EQ(manager().GetProgress(kSteps), 1.0f);
}

TEST_F(AchievementManagerTest, ACompletedAchievementPaysNoMore) {
    manager().AddProgress(kSteps, 1.0f);
    manager().AddProgress(kSteps, 1.0f);
    manager().AddProgress(kSteps, 1.0f);
    manager().AddProgress(kSteps, 1.0f);
    EXPECT_FLOAT_EQ(manager().GetProgress(kSteps), 1.0f) << "ignored once completed";

    const std::int32_t before = profile.GetMoney();
    // The first report meets the target of 2 and pays 500. The second arrives after completion and
    // still counts, since this achievement was defined with its last argument true, giving 2 + 3 =
    // 5 without a second payment.
    manager().AddProgress(kRepeatable, 2.0f);
    manager().AddProgress(kRepeatable, 3.0f);
    EXPECT_FLOAT_EQ(manager().GetProgress(kRepeatable), 5.0f) << "a repeatable one keeps counting";
    EXPECT_EQ(profile.GetMoney(), before + 500) << "but pays once";
}

TEST_F(AchievementManagerTest, AMoneyTierThatRaisesTheMoneyMarkPaysOnce) {
    // The tier's payment raises the highest money, which feeds the same achievement again from inside the tier.
    profile.AddMoney(15'000);
    // 50,000 + 15,000 makes 65,000, which passes the first target of 60,000 and pays 10,000.
    // Paying before the tier is marked as done would let the nested report pay again and end at
    // 85,000.
    EXPECT_EQ(profile.GetMoney(), 75'000);
    EXPECT_EQ(Bonus(), 10'000);
    EXPECT_EQ(manager().Find(AchievementId::MoneyMark)->GetTier(), 2);
    EXPECT_FLOAT_EQ(manager().GetProgress(AchievementId::MoneyMark), 75'000.0f);
}

// Reaches the last tier of each other achievement in turn. The check before the final one shows
// that AllDone waits for all of them and isn't satisfied by its own target of 1 after the first
// completion.
TEST_F(AchievementManagerTest, CompletingEveryOtherAchievementCompletesTheFirst) {
    manager().AddProgress(kTiered, 50.0f);
    manager().AddProgress(kSteps, 1.0f);
    manager().AddProgress(kSteps, 1.0f);
    manager().AddProgress(kSteps, 1.0f);
    manager().AddProgress(kRepeatable, 2.0f);
    EXPECT_FALSE(manager().IsCompleted(AchievementId::AllDone));
    // Sets a level to reach instead of adding to one: 250,000 passes both 60,000 and 200,000, so a
    // single call completes the achievement.
    manager().SetProgressAtLeast(AchievementId::MoneyMark, 250'000.0f);
    EXPECT_TRUE(manager().IsCompleted(AchievementId::AllDone));
    EXPECT_EQ(manager().CountCompleted(), manager().Count());
}

TEST_F(AchievementManagerTest, RecordsRestoreTheirTiersAndBoundThemToTheAchievement) {
    // Three cases in one load: a valid record, a tier number above the three that exist, and an id
    // without a definition. The load has to get through all of them and leave a single warning.
    manager().Load(
        {{static_cast<std::int32_t>(kTiered), 2, 30.0f}, {static_cast<std::int32_t>(kSteps), 9, 0.0f}, {77, 1, 1.0f}});
    const Achievement& tiered = *manager().Find(kTiered);
    EXPECT_TRUE(tiered.IsTierDone(1));
    EXPECT_TRUE(tiered.IsTierDone(2)) << "30 reaches the second target";
    EXPECT_FALSE(tiered.IsTierDone(3));
    // Loading marks the second tier as done because 30 is at least 20, yet the stored tier number
    // is kept. A report of 30 during play would have moved on to tier 3.
    EXPECT_EQ(tiered.GetTier(), 2);
    EXPECT_EQ(manager().Find(kSteps)->GetTier(), 3) << "a tier beyond the last is cut to it";
    EXPECT_EQ(TakeWarnings().size(), 1u);
}

TEST_F(AchievementManagerTest, AStageCanMarkTiersReachedDirectly) {
    Achievement& tiered = *manager().Find(kTiered);
    // Marks a tier without any progress having been reported: the next tier becomes current and
    // its progress stays at 0.
    tiered.SetTierReached(2, true);
    EXPECT_TRUE(tiered.IsTierDone(2));
    EXPECT_EQ(tiered.GetTier(), 3);
    EXPECT_FLOAT_EQ(tiered.GetProgress(), 0.0f);
    tiered.SetTierReached(1, false);
    EXPECT_EQ(tiered.GetTier(), 3) << "an earlier tier changes no tier";
    // There are three tiers, so 5 means completion, and progress is set to the last target of 50.
    tiered.SetTierReached(5, false);
    EXPECT_TRUE(tiered.IsCompleted());
    EXPECT_FLOAT_EQ(tiered.GetProgress(), 50.0f);
}

TEST_F(AchievementManagerTest, TheSectionHoldsIdTierAndProgressOfEach) {
    manager().AddProgress(kTiered, 12.5f);
    DataFileSection section;
    SaveSectionWriters::Write(SaveSection::Achievements, section);
    // All records travel as one value of the section, a single list, and not as one value for each
    // achievement.
    ASSERT_EQ(section.Count(), 1u);
    const std::vector<AchievementRecord> records = section.Values<std::vector<AchievementRecord>>().front();
    // Comparing the bytes as well as the restored values fixes the order and width of the stored
    // fields. A change that reads back its own output correctly but no longer matches earlier
    // saves fails here.
    const Bytes bytes = BinarySerializer::ToBytes(records);
    // The first tier's 1,000 raised the money mark to 51,000, the progress of the money achievement.
    // clang-format off
    const Bytes expected = {5, 0, 0, 0,
                            1, 0, 0, 0,  1, 0, 0, 0,  0, 0, 0, 0,
                            14, 0, 0, 0,  2, 0, 0, 0,  0, 0, 0x48, 0x41,
                            13, 0, 0, 0,  1, 0, 0, 0,  0, 0, 0, 0,
                            35, 0, 0, 0,  1, 0, 0, 0,  0, 0, 0, 0,
                            7, 0, 0, 0,  1, 0, 0, 0,  0, 0x38, 0x47, 0x47};
    // clang-format on
    EXPECT_EQ(bytes, expected);

    // Clearing first makes sure that the values checked below come from the records and not from
    // the progress made above.
    manager().ResetAll();
    manager().Load(BinarySerializer::Deserialize<std::vector<AchievementRecord>>(bytes));
    EXPECT_EQ(manager().Find(kTiered)->GetTier(), 2);
    EXPECT_FLOAT_EQ(manager().GetProgress(kTiered), 12.5f);
}

TEST_F(AchievementManagerTest, ASavedGameRestoresTheAchievements) {
    // Uses the real catalogue here, because the path under test runs through the save file and
    // back. The total of 60 tiers changes whenever a tier is added to or taken from the defaults.
    manager().Initialise(AchievementCatalogue::Defaults());
    manager().AddProgress(AchievementId::Locations, 6.0f);
    SaveFileStore::SaveGame();
    manager().ResetAll();
    manager().LoadFromSave();
    EXPECT_EQ(manager().Find(AchievementId::Locations)->GetTier(), 3);
    EXPECT_FLOAT_EQ(manager().GetProgress(AchievementId::Locations), 6.0f);
    EXPECT_TRUE(manager().Find(AchievementId::Locations)->IsTierDone(2));
    EXPECT_EQ(manager().CountTiers(), 60);
}

TEST_F(AchievementManagerTest, PlayTimeCountsEveryFrameLateInALongCareer) {
    // An hour played at the screen's rate, from a start on the way to the last tier: a frame's step added to so
    // much time in a float would be counted short, or at 144 frames a second past 36 hours not at all.
    struct Case {
        float start;
        int framesPerSecond;
    };
    // At 140,000 a float moves in steps of 1/64 s. A frame of 1/144 s is less than half of that
    // and would vanish. At 100,000 the step is 1/128 s, so 1/60 s would be rounded to 1/64 s and
    // the hour would come out as 3,375 s.
    for (const Case c : {Case{0.0f, 30}, Case{100'000.0f, 60}, Case{140'000.0f, 144}, Case{140'000.0f, 500}}) {
        std::vector<Achievement> definitions;
        definitions.emplace_back(AchievementId::PlayTime, 0, Tiers({3'600, 36'000, 180'000}));
        manager().Initialise(std::move(definitions));
        // Loading puts the start value in place directly. No case gets to 180,000, since the
        // highest ends at 143,600, so the counting isn't cut short by completion.
        manager().Load({{static_cast<std::int32_t>(AchievementId::PlayTime), 1, c.start}});
        const float step = 1.0f / static_cast<float>(c.framesPerSecond);
        for (int frame = 0; frame < 3'600 * c.framesPerSecond; ++frame) {
            // Goes through the profile's event, as play does. The manager has been initialised
            // before in the fixture and in earlier rounds, and a handler left hooked twice would
            // show up as two hours instead of one.
            ProfileEvents::Get().playTimeAdvanced.Raise(step);
        }
        EXPECT_NEAR(manager().GetProgress(AchievementId::PlayTime), c.start + 3'600.0f, 1.0f)
            << "from " << c.start << " s at " << c.framesPerSecond << " frames a second";
    }
}

TEST_F(AchievementManagerTest, MedalsByTier) {
    EXPECT_EQ(AchievementManager::GetMedalIcon(kTiered, 1), IconId::MedalFirstTier);
    EXPECT_EQ(AchievementManager::GetMedalIcon(kTiered, 3), IconId::MedalThirdTier);
    // A tier number past the third falls back to the single medal.
    EXPECT_EQ(AchievementManager::GetMedalIcon(kTiered, 4), IconId::MedalSingle);
    EXPECT_EQ(AchievementManager::GetMedalIcon(kRepeatable, 1), IconId::MedalSingle) << "a one-tier achievement";
}

/// Takes the reward notifications that the interface would show.
class RewardNoticeLog : public Trackable, public IRewardNotices {
public:
    void ShowRewardPopup(Location& /*location*/) override {}
    // Records only achievement notices. The other two overloads are empty, so site and message
    // popups can't disturb the expected list.
    void ShowRewardPopup(const Achievement& achievement, std::int32_t tier) override {
        shown.emplace_back(achievement.GetId(), tier);
    }
    void ShowRewardPopup(std::int32_t /*messageId*/, std::int32_t /*value*/) override {}

    std::vector<std::pair<AchievementId, std::int32_t>> shown;
};

TEST_F(AchievementManagerTest, ATierCompletedInPlayIsAnnouncedWithItsTier) {
    RewardNoticeLog notices;
    RewardNotices::SetView(Ref<IRewardNotices>(notices));
    AchievementManager& achievements = AchievementManager::Get();
    achievements.Find(kTiered)->SetNameText(3988);
    achievements.AddProgress(kTiered, 10.0f);
    // The tier is completed and paid all the same; only the notice depends on the in-game flag.
    EXPECT_TRUE(notices.shown.empty()) << "not outside play";

    GameFlags::SetInGame(true);
    achievements.AddProgress(kTiered, 10.0f);
    ASSERT_EQ(notices.shown.size(), 1u);
    // The notice names the tier just completed, 2, although the achievement has moved on to tier 3
    // by then.
    EXPECT_EQ(notices.shown[0], std::pair(kTiered, 2));
    GameFlags::Set(0);
    // The view refers to a local object, so it is withdrawn before that object goes out of scope.
    RewardNotices::SetView({});
}

} // namespace

} // namespace sitework::test
