/*
 * Plays short missions to their end or aborts them, then checks what is left in the profile, the
 * result popup, the achievements and the ledger. A mission is started from a prefab written for
 * the test; its first objective is completed by hand, and frames are played until the mission
 * object is gone. Its reference then turns false, which is how the tests see that it has ended.
 * Achievements and objective booking have to be set up before the mission runs, because they
 * gather their counts while it is played.
 */
#include "career/achievements/achievement_catalogue.h"
#include "career/achievements/achievement_manager.h"
#include "career/finance/finance_ledger.h"
#include "career/finance/ledger_category.h"
#include "career/save/save_slot_manager.h"
#include "data/config/app_config.h"
#include "engine_api/canvas/text.h"
#include "missions/data/mission_manager.h"
#include "missions/mission_fixture.h"
#include "missions/objectives/objective_booking.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_stage.h"
#include "missions/test_nodes.h"
#include "ui/popups/mission_result_view.h"
#include "ui/popups/popup_manager.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// A machine's own job of two stages, which opens two kinds of entries when it is completed.
constexpr std::string_view kJob = R"(
Mission:
  data: {name: %s, needsArea: false, missionKind: %k, completionAreaKinds: [6, 6, 9]}
  stages: [S0, S1]
children:
  - name: S0
    MissionStage: {data: {name: stage0}, topObjectives: [A]}
    children: [{name: A, ScriptedObjective: {data: {quantity: 2, unitPrice: 150}}}]
  - name: S1
    MissionStage: {data: {name: stage1}, topObjectives: [B]}
    children: [{name: B, ScriptedObjective: {target: 1}}]
)";

class MissionEndTest : public MissionTest {
protected:
    /// The result popup as it shows: its stage rows, and its totals.
    static Ref<MissionResultView> Result() { return PopupManager::Instance()->missionResultView; }

    Ref<Mission> Start(std::string_view name, std::int32_t missionKind = 0) {
        std::string prefab(kJob);
        // The text is full of braces, which a format call would read as its own fields, so the two
        // marks are replaced by hand. Each mark stands in the text once and is two characters
        // long.
        prefab.replace(prefab.find("%s"), 2, name);
        prefab.replace(prefab.find("%k"), 2, std::to_string(missionKind));
        WriteContent(fmt::format("missions/{}.prefab.yaml", name), prefab);
        const Ref<Mission> mission = LoadMission(fmt::format("missions/{}", name));
        mission->StartCoroutine(mission->CreateStartRoutine(std::nullopt));
        // The start is a coroutine, so frames have to pass before a test may ask for the current
        // stage.
        PlayFrames(mission, 2);
        return mission;
    }

    /// The introductory mission, started as the game starts it and played through its first objective to its end.
    Ref<Mission> CompleteIntroduction(std::int32_t missionKind = 0) {
        const Ref<Mission> mission = Start(Mission::kIntroMissionName, missionKind);
        // Set by hand because the mission is started directly here; a test later checks that the
        // mission's end clears it.
        MissionManager::SetIntroMissionActive(true);
        mission->GetCurrentStage()->topObjectives[0]->CompleteNow();
        // Only the first stage was completed by hand; the second finishes by itself as frames
        // pass. The limit of 20 frames turns a mission that does not end into a failed expectation
        // instead of an endless loop.
        for (int frame = 0; frame < 20 && mission; ++frame) {
            PlayFrames(mission, 1);
        }
        return mission;
    }
};

TEST_F(MissionEndTest, AnAbortedMissionLeavesACopyOfItsRowsAndCountsAsFailed) {
    const Ref<Mission> mission = Start("digger_job");
    // Leaves the first objective half done, so the zero total below shows that partial work is not
    // paid on an abort.
    mission->GetCurrentStage()->topObjectives[0].As<ScriptedObjective>()->target = 0.5f;
    PlayFrames(mission, 1);
    mission->StartCoroutine(mission->CreateAbortRoutine(false, {}));
    RunFrames(2);
    EXPECT_FALSE(mission); // the popup shows a copy of what it was
    // One row for each of the two stages, though the second was not reached.
    EXPECT_EQ(Result()->GetRows().size(), 2u);
    EXPECT_EQ(Result()->moneyTotal->GetText(), "$0"); // an aborted stage pays nothing
    EXPECT_EQ(Profile().GetStatistics().missionsFailed, 1u);
    EXPECT_FALSE(Profile().GetStatistics().HasCompletedMission("digger_job"));
}

TEST_F(MissionEndTest, ACompletedMissionRecordsItselfAndItsEntriesOnce) {
    const Ref<Mission> mission = Start("digger_job");
    mission->GetCurrentStage()->topObjectives[0]->CompleteNow();
    for (int frame = 0; frame < 20 && mission; ++frame) {
        PlayFrames(mission, 1);
    }
    EXPECT_FALSE(mission);
    // The first objective has a quantity of 2 at a unit price of 150, which makes 300; the second
    // has no price and adds nothing.
    EXPECT_EQ(Result()->moneyTotal->GetText(), "$300");
    EXPECT_TRUE(Profile().GetStatistics().HasCompletedMission("digger_job"));
    // The definition lists 6, 6 and 9, and the repeated 6 is entered once.
    EXPECT_EQ(Profile().GetCompletedEntries(), (std::vector<std::int32_t>{6, 9}));
}

TEST_F(MissionEndTest, EachObjectiveBooksItsResultOrItsFailureAsItEnds) {
    SaveSlotManager::Init(); // as the game starts: the slots, and the booking of objectives
    ObjectiveBooking::Listen();
    SaveSlotManager::SelectSlot(1);
    // Taken after the slot is selected, since the profile is that of the current slot. It is a
    // reference, so the later expectations read the counts as they change.
    const PlayerStatistics& statistics = Profile().GetStatistics();
    Ref<Mission> mission = Start("digger_job");
    mission->GetCurrentStage()->topObjectives[0]->CompleteNow();
    PlayFrames(mission, 1);
    // The count has risen one frame after the objective was completed, while the second stage is
    // still to come.
    EXPECT_EQ(statistics.objectivesCompleted, 1u);
    for (int frame = 0; frame < 20 && mission; ++frame) {
        PlayFrames(mission, 1);
    }
    EXPECT_EQ(statistics.objectivesCompleted, 2u) << "the second stage's too, and none twice at the mission's end";

    // The second run uses the same mission name, so its failure is added to the same objective's
    // record as the first run's success.
    mission = Start("digger_job");
    mission->StartCoroutine(mission->CreateAbortRoutine(false, {}));
    RunFrames(2);
    EXPECT_EQ(statistics.objectivesCompleted, 2u);
    const std::string first = "obj0"; // the name that the first stage's objective is given
    EXPECT_EQ(Profile().EnsureObjectiveStats("digger_job", "stage0", first).failures, 1u);
    EXPECT_EQ(Profile().EnsureObjectiveStats("digger_job", "stage0", first).completions, 1u) << "its earlier success";
}

TEST_F(MissionEndTest, TheIntroductoryMissionPaysNoStageExperienceButRaisesTheFirstLevel) {
    ASSERT_EQ(Profile().GetLevel(), 0);
    const Ref<Mission> mission = CompleteIntroduction();
    EXPECT_FALSE(mission);
    EXPECT_FALSE(MissionManager::IsIntroMissionActive());
    // The level goes from 0 to 1 without experience, so the level is raised directly and not
    // earned through points.
    EXPECT_EQ(Profile().GetData().experience, 0);
    EXPECT_EQ(Profile().GetLevel(), 1);
}

TEST_F(MissionEndTest, FinishingTheIntroductionWinsFirstStepsThoughItIsNoMachineJob) {
    AchievementManager& achievements = AchievementManager::Get();
    // The catalogue has to be in place before the mission is played, so that its end is counted.
    achievements.Initialise(AchievementCatalogue::Defaults());
    ASSERT_FALSE(CompleteIntroduction(1)); // a mission, as the game ships it
    EXPECT_TRUE(achievements.IsCompleted(AchievementId::FirstSteps));
    EXPECT_EQ(achievements.GetProgress(AchievementId::MachineJobs), 0.0f);
    // A single finished mission of kind 1 counts twice, hence 2 after one job.
    EXPECT_EQ(achievements.GetProgress(AchievementId::Missions), 2.0f);
}

// "Contractor" counts a finished job or site project twice and a training once; its tiers ask for as many jobs as
// their goals say: the introduction is the first job, and the tenth job, not the fifth, reaches the second tier.
TEST_F(MissionEndTest, ContractorsTiersComeWithAsManyJobsAsTheirGoalsSay) {
    AchievementManager& achievements = AchievementManager::Get();
    achievements.Initialise(AchievementCatalogue::Defaults());
    // A reference into the manager's own list, so the checks below see the progress made after
    // this line.
    const Achievement& contractor = *achievements.Find(AchievementId::Missions);
    const auto finish = [this](std::int32_t missionKind) {
        // The name depends only on the kind, so the same job is finished several times under one
        // name, and each repetition must count.
        Ref<Mission> mission = Start(fmt::format("yard_job_{}", missionKind), missionKind);
        mission->GetCurrentStage()->topObjectives[0]->CompleteNow();
        for (int frame = 0; frame < 20 && mission; ++frame) {
            PlayFrames(mission, 1);
        }
    };
    ASSERT_FALSE(CompleteIntroduction(1));
    EXPECT_TRUE(contractor.IsTierDone(1));
    // Jobs 2 to 9 are eight, alternating between kinds 1 and 2. With the introduction that makes
    // nine jobs, or 18 points.
    for (int job = 2; job < 10; ++job) {
        finish(job % 2 == 0 ? 1 : 2);
    }
    // The training brings 19 points, which is not enough for the second tier; the tenth job brings
    // 21, which is.
    finish(0); // a training: half a job
    EXPECT_FALSE(contractor.IsTierDone(2)) << "nine jobs and a training";
    finish(1);
    EXPECT_TRUE(contractor.IsTierDone(2)) << "the tenth job";
    EXPECT_EQ(contractor.GetProgress(), 21.0f);
}

TEST_F(MissionEndTest, TheDeveloperBonusOfTheIntroductionIsBookedAsAGrantedReward) {
    AppConfig::SetDeveloperBonusEnabled(true);
    // Read before the mission starts, so that the difference at the end covers both the stage's
    // pay and the bonus.
    const std::int32_t before = Profile().GetMoney();
    const Ref<Mission> mission = CompleteIntroduction();
    ASSERT_FALSE(mission);
    std::int32_t granted = 0;
    std::int32_t stageMoney = 0;
    // Sums the two categories separately; entries of other categories add nothing. Cash that
    // changed without an entry in one of the two would make the final balance differ from the sum.
    for (const LedgerEntry& entry : Profile().GetData().GetLedger().GetEntries()) {
        granted += entry.GetCategory() == LedgerCategory::GrantedReward ? entry.GetAmount() : 0;
        stageMoney += entry.GetCategory() == LedgerCategory::MissionReward ? entry.GetAmount() : 0;
    }
    EXPECT_EQ(granted, 5'000'000);
    EXPECT_EQ(Profile().GetMoney(), before + stageMoney + granted) << "every change of the cash is in the ledger";
}

TEST_F(MissionEndTest, AQuietAbortLeavesNoResultAndNoRecord) {
    const Ref<Mission> mission = Start("digger_job");
    // The first argument makes the abort quiet: the mission disappears, but no popup rows are
    // filled and no failure is counted, unlike the abort with false above.
    mission->StartCoroutine(mission->CreateAbortRoutine(true, {}));
    RunFrames(1);
    EXPECT_FALSE(mission);
    EXPECT_TRUE(Result()->GetRows().empty());
    EXPECT_EQ(Profile().GetStatistics().missionsFailed, 0u);
}

} // namespace
} // namespace sitework::test
