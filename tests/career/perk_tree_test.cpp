/*
 * Buys perk levels through the shared perk tree and checks what each purchase does to the global
 * modifiers, the achievements and the mission bonus. A purchase goes through the node, whose step
 * changes the modifiers, and the last level of a perk also moves its achievements forward.
 * Restoring from a profile takes another path: it applies the stored levels again without counting
 * achievements. The modifiers and achievements are reached through static accessors, so a change
 * made in one place is seen by the others.
 */
#include "career/achievements/achievement_manager.h"
#include "career/perks/mission_bonus.h"
#include "career/perks/perk_modifiers.h"
#include "career/perks/perk_tree.h"
#include "economy_fixture.h"

#include <gtest/gtest.h>

namespace sitework::test {

namespace {

class PerkTreeTest : public EconomyTest {
protected:
    // Defines just the three achievements the tests read, with one tier each. PerkMaxed needs 5,
    // one for each perk in the tree, and AllPerks needs 1. The MissionMoney goal is far above what
    // a test pays, so its progress can be read before it completes.
    PerkTreeTest() {
        std::vector<Achievement> definitions;
        definitions.emplace_back(AchievementId::PerkMaxed, 0, std::vector<AchievementTier>{{5.0f}});
        definitions.emplace_back(AchievementId::AllPerks, 0, std::vector<AchievementTier>{{1.0f}});
        definitions.emplace_back(AchievementId::MissionMoney, 0, std::vector<AchievementTier>{{1'000'000.0f}});
        AchievementManager::Get().Initialise(std::move(definitions));
    }

    // Buys through the node itself, so modifiers and achievements follow as they would in play.
    // The perk must exist, because the result of the lookup is used without a check.
    static void Buy(std::int32_t perk, int levels) {
        for (int i = 0; i < levels; ++i) {
            PerkTree::FindNode(perk)->LevelUp();
        }
    }
    static const PerkModifiers& modifiers() { return PerkModifiers::Get(); }
};

TEST_F(PerkTreeTest, WithoutPerksEveryFactorIsOneAndTheCapacityFourFifths) {
    EXPECT_FLOAT_EQ(modifiers().GetRewardMoneyModifier(), 1.0f);
    EXPECT_FLOAT_EQ(modifiers().GetUpkeepModifier(), 1.0f);
    EXPECT_FALSE(modifiers().GetActionMenuFlag());
    EXPECT_FLOAT_EQ(modifiers().GetCapacityFactor(), 0.8f);
    ASSERT_EQ(PerkTree::GetNodes().size(), 5u);
    for (const PerkNode& node : PerkTree::GetNodes()) {
        EXPECT_EQ(node.GetStepCount(), 4);
        EXPECT_EQ(node.GetLevel(), 0);
    }
    EXPECT_EQ(PerkTree::GetPerkTitleText(4), 227);
}

TEST_F(PerkTreeTest, EachLevelChangesItsModifier) {
    // Two levels give a bonus of 0.1 on the starting factor of 0.8. If the bonuses of both levels
    // were added up, the factor would come out higher.
    Buy(2, 2);
    EXPECT_NEAR(modifiers().GetCapacityFactor(), 0.9f, 1e-6f) << "a level replaces the bonus before it";
    Buy(2, 2);
    // The bonus is added to 0.8, not multiplied with it: 0.8 plus 0.2 gives the full 1.0, where
    // 0.8 times 1.2 would give 0.96.
    EXPECT_NEAR(modifiers().GetCapacityModifier(), 1.2f, 1e-6f);
    EXPECT_NEAR(modifiers().GetCapacityFactor(), 1.0f, 1e-6f);

    Buy(0, 3);
    EXPECT_NEAR(modifiers().GetRewardMoneyModifier(), 1.15f, 1e-6f);
    // A float holds 1.15 slightly off, so the product can fall just short of 1,500. Rounding gives
    // the whole amount, where a plain cast could give 1,499.
    EXPECT_EQ(static_cast<int>(std::lround(10'000 * (modifiers().GetRewardMoneyModifier() - 1.0f))), 1'500);
    EXPECT_EQ(static_cast<int>(std::lround(500 * (modifiers().GetRewardXpModifier() - 1.0f))), 75);

    Buy(1, 4);
    EXPECT_NEAR(modifiers().GetCargoPriceModifier(), 0.8f, 1e-6f);
    EXPECT_NEAR(modifiers().GetMaterialSaleModifier(), 1.25f, 1e-6f);
    EXPECT_NEAR(modifiers().GetLeasingModifier(), 0.9f, 1e-6f);
    EXPECT_NEAR(modifiers().GetMachinePriceModifier(), 0.9f, 1e-6f);

    Buy(3, 4);
    EXPECT_TRUE(modifiers().GetActionMenuFlag());
    EXPECT_TRUE(modifiers().GetCareerButtonFlagA());
    EXPECT_TRUE(modifiers().GetCareerButtonFlagB());
    EXPECT_NEAR(modifiers().GetTransportModifier(), 0.5f, 1e-6f);

    Buy(4, 4);
    EXPECT_NEAR(modifiers().GetRepairCostModifier(), 0.75f, 1e-6f);
    EXPECT_NEAR(modifiers().GetSiteModifier(), 0.75f, 1e-6f);
    EXPECT_NEAR(modifiers().GetRepairRateModifier(), 1.3f, 1e-6f);
    EXPECT_NEAR(modifiers().GetUpkeepModifier(), 0.75f, 1e-6f);
}

TEST_F(PerkTreeTest, MaxingPerksProgressesTheirAchievementsOnceEach) {
    // Four maxed perks bring PerkMaxed to 4 of 5 and leave AllPerks open. The fifth perk then
    // completes both.
    for (std::int32_t perk = 0; perk < 4; ++perk) {
        Buy(perk, 4);
    }
    AchievementManager& achievements = AchievementManager::Get();
    EXPECT_FLOAT_EQ(achievements.GetProgress(AchievementId::PerkMaxed), 4.0f);
    EXPECT_FALSE(achievements.IsCompleted(AchievementId::AllPerks));
    Buy(4, 4);
    EXPECT_TRUE(achievements.IsCompleted(AchievementId::PerkMaxed));
    EXPECT_TRUE(achievements.IsCompleted(AchievementId::AllPerks));

    PerkTree::FindNode(4)->LevelUp();
    EXPECT_EQ(PerkTree::FindNode(4)->GetLevel(), 4) << "a maxed perk has no further level";
}

TEST_F(PerkTreeTest, StepsApplyOnceAndNodesHoldFour) {
    // A copy of the tree's step with its own applied count, although applying it still changes the
    // shared modifiers.
    PerkStep step = PerkTree::GetStep(1, 1);
    PerkNode& node = *PerkTree::FindNode(1);
    EXPECT_FALSE(node.AddStep(step)) << "a fifth level";
    const float before = modifiers().GetCargoPriceModifier();
    step.Apply();
    // The second call has no effect: the price factor drops by 0.2 once, not by 0.4, and the
    // applied count stays at 1.
    step.Apply();
    EXPECT_NEAR(modifiers().GetCargoPriceModifier(), before - 0.2f, 1e-6f);
    EXPECT_EQ(step.GetApplied(), 1);
    TakeErrors(); // the refusal names the level's title, and no texts are loaded here
}

TEST_F(PerkTreeTest, ALoadReplaysTheStoredLevelsSilentlyAndBoundsThem) {
    GameStateData& data = profile.GetData();
    data.level = 30;
    for (std::int32_t perk = 0; perk < PerkTree::kPerkCount; ++perk) {
        data.SetPerkLevel(perk, 4, true);
    }
    // Both bad entries are written straight into the list: perk 9 is not in the tree, and level 7
    // is beyond the four steps a node holds. The first is skipped and the second is limited to 4,
    // each with a warning.
    data.perkLevels.emplace_back(9, 2);
    data.perkLevels[0].second = 7;

    // Applies the stored levels to the nodes and modifiers. The points were spent when the levels
    // were bought, so neither achievement may move here.
    PerkTree::RestoreFrom(profile);
    EXPECT_NEAR(modifiers().GetCapacityFactor(), 1.0f, 1e-6f);
    EXPECT_NEAR(modifiers().GetUpkeepModifier(), 0.75f, 1e-6f);
    for (const PerkNode& node : PerkTree::GetNodes()) {
        EXPECT_EQ(node.GetLevel(), 4) << "perk " << node.GetIndex();
    }
    EXPECT_FLOAT_EQ(AchievementManager::Get().GetProgress(AchievementId::PerkMaxed), 0.0f)
        << "counted when the levels were bought, not again on each load";
    EXPECT_FALSE(AchievementManager::Get().IsCompleted(AchievementId::AllPerks));
    EXPECT_EQ(TakeWarnings().size(), 2u) << "the unknown perk and the level beyond four";
    EXPECT_TRUE(PerkTree::GetReminderTask());

    // The restore must start from the unmodified factors. Applied on top of the first load, the
    // upkeep factor would fall below 0.75.
    PerkTree::RestoreFrom(profile);
    EXPECT_NEAR(modifiers().GetUpkeepModifier(), 0.75f, 1e-6f) << "a second load does not stack the perks";
    TakeWarnings();
}

TEST_F(PerkTreeTest, TheReminderIsDueOnlyWithPointsToSpend) {
    GameStateData& data = profile.GetData();
    data.level = 2;
    EXPECT_TRUE(PerkTree::ReminderDue());
    // Level 2 gives two points, and two levels of one perk use both, so nothing is left to remind
    // the player of.
    data.SetPerkLevel(0, 2, true);
    EXPECT_FALSE(PerkTree::ReminderDue());
}

TEST_F(PerkTreeTest, ClosingAMissionsResultPaysTheRewardPerksBonusOnWhatItPaid) {
    const std::int32_t money = profile.GetMoney();
    MissionBonus::Claim(profile, "pit", 10'000, 500);
    EXPECT_EQ(profile.GetMoney(), money) << "no perk, no bonus";

    Buy(0, 3);
    const std::int32_t experience = profile.GetData().GetExperience();
    // Three levels of perk 0 give 15%: 1,500 on the 10,000 paid and 75 on the 500 experience. Only
    // the bonus is added, since the mission's own reward is passed in as already paid.
    MissionBonus::Claim(profile, "pit", 10'000, 500);
    EXPECT_EQ(profile.GetMoney(), money + 1'500);
    EXPECT_EQ(profile.GetData().GetExperience(), experience + 75);
    EXPECT_FLOAT_EQ(AchievementManager::Get().GetProgress(AchievementId::MissionMoney), 1'500.0f);
    // Collects the reward entries of both claims. The claim without a perk must leave no entry at
    // all, not even one of 0.
    std::vector<std::int32_t> booked;
    for (const LedgerEntry& entry : profile.GetData().GetLedger().GetEntries()) {
        if (entry.GetCategory() == LedgerCategory::MissionReward) {
            booked.push_back(entry.GetAmount());
        }
    }
    EXPECT_EQ(booked, (std::vector<std::int32_t>{1'500}));
}

} // namespace

} // namespace sitework::test
