/*
 * Checks the figures a career collects and the rows of text built from them. Some tests fill a
 * PlayerStatistics directly and read back its counters or formatted rows. Others go through a
 * profile or the company service, to cover time that is not yet committed and distance added frame
 * by frame. Mission, stage and objective nodes and machine entries come into being on first use,
 * so several tests separate an entry that exists from one that was completed.
 */
#include "career/profile/game_state.h"
#include "career/profile/machine_type_stats.h"
#include "career/profile/player_statistics.h"
#include "career_fixture.h"
#include "data/localization/localization_manager.h"
#include "data/localization/value_text_formatter.h"
#include "machines/core/i_machine_company.h"
#include "machines/core/machine_services.h"
#include "support/engine_test.h"
#include "texts/career.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace sitework {

namespace {

using PlayerStatisticsRows = test::EngineTest;
using MachineOdometer = test::CareerTest;

TEST_F(PlayerStatisticsRows, ThePlayTimeReadsInHoursAndMinutesAsTheCompanysSlotShowsIt) {
    LocalizationManager::LoadTexts(true);
    PlayerStatistics statistics;
    // With the uncommitted 260 seconds this makes 7,260: two hours of 3,600 and one minute of 60.
    // The stored total alone would read 1 h 56 min.
    statistics.totalPlayTime = 7000.0f;
    const auto rows = statistics.BuildStatisticsList(260.0f); // the time of this run that no save has committed yet
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().first, text::kStatPlayTime);
    EXPECT_EQ(rows.front().second, "2 h 1 min");
}

TEST_F(PlayerStatisticsRows, AMachinesRowsReadTimeAtWorkTimeOwnedAndDistanceInTheirUnitsAndAnUnknownMachineHasNone) {
    LocalizationManager::LoadTexts(true);
    PlayerStatistics statistics;
    // Asked before the entry exists, because the subscript below creates it.
    EXPECT_TRUE(statistics.BuildMachineStatisticsList(3).empty());
    statistics.machineTypes[3].operatingTime = 660.0f; // eleven minutes, once shown as "0:11"
    // Exactly 25 hours, to show that hours run on past a day instead of turning into days.
    statistics.machineTypes[3].timeOwned = 90000.0f;
    statistics.machineTypes[3].distance = 12345.0f;
    const std::vector<std::pair<TextId, std::string>> rows{
        {text::kStatMachineOperating, "0 h 11 min"},
        {text::kStatMachineOwned, "25 h 0 min"},
        {text::kStatMachineDistance, "12.3 km"},
    };
    EXPECT_EQ(statistics.BuildMachineStatisticsList(3), rows); // the time at work first, the distance last
}

TEST_F(MachineOdometer, CountsEveryFrameLateInALongCareer) {
    // A kilometre driven a few centimetres a frame, by a type that has hundreds of kilometres behind it already:
    // each step added to so much in a float would be counted long or short, or past 2,000 km not at all.
    constexpr std::int32_t kType = 3;
    GameState& profile = SelectNewSlot();
    for (const float start : {0.0f, 200'000.0f, 3'000'000.0f}) {
        profile.GetMachineTypeStats(kType).distance = start;
        constexpr float kStep = 0.02f; // 10 km/h at 144 frames a second
        for (int frame = 0; frame < 50'000; ++frame) {
            // A float near 200,000 has steps of 1/64, so adding 0.02 directly would count 0.015625
            // and give about 781 m for the kilometre. Near 3,000,000 the steps are 0.25 and 0.02
            // would round away entirely. Small distances must therefore be gathered before they
            // reach the stored figure.
            MachineServices::Company().AddTypeDistance(kType, kStep);
        }
        EXPECT_NEAR(profile.GetMachineTypeStats(kType).distance, start + 1'000.0f, 1.0f) << "from " << start << " m";
    }
}

TEST_F(PlayerStatisticsRows, TheCompanyPageCountsTheTimeOfThisRunOnceAsTheSlotDoes) {
    LocalizationManager::LoadTexts(true);
    GameState profile(true);
    // Ten minutes of this run are committed by a save already: into the total and into the time since the load.
    PlayerStatistics& statistics = profile.GetData().statistics;
    statistics.totalPlayTime = 3000.0f;
    statistics.playTimeSinceLoad = 600.0f;
    // Starts the segment from here, so only the two seconds run below are uncommitted.
    profile.CommitPlayTime(false);
    RunSeconds(2.0);
    profile.UpdatePlayTime();

    // Only the segment is passed in, since the 600 seconds since the load are already part of the
    // 3,000. The sum is about 3,002 seconds, or 50 minutes. Adding the 600 again would show a full
    // hour.
    const auto rows = statistics.BuildStatisticsList(profile.GetSegmentTime());
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().second, ValueTextFormatter::FormatPlayTime(profile.GetTotalPlayTime()));
    EXPECT_EQ(rows.front().second, "0 h 50 min");
}

TEST(PlayerStatistics, ResultsGiveTheExtremesAndTheMean) {
    PlayerStatistics statistics;
    for (float value : {30.0f, 10.0f, 20.0f}) {
        statistics.RecordMissionResult("quarry", value);
    }
    const MissionStats& node = statistics.missions.at("quarry");
    EXPECT_EQ(node.completions, 3u);
    // A minimum that started from 0 would stay there, so the first result has to set it.
    EXPECT_EQ(node.minValue, 10.0f);
    EXPECT_EQ(node.maxValue, 30.0f);
    EXPECT_EQ(node.meanValue, 20.0f);
    EXPECT_EQ(statistics.missionsCompleted, 3u);
    EXPECT_EQ(statistics.CountMissionCompletions(), 3);
}

TEST(PlayerStatistics, AFailureMakesANodeThatIsNotCompleted) {
    PlayerStatistics statistics;
    // A failure creates the mission's node, so finding a name in the map does not mean the mission
    // was completed.
    statistics.RecordMissionFailure("bridge");
    EXPECT_EQ(statistics.missions.at("bridge").failures, 1u);
    EXPECT_FALSE(statistics.HasCompletedMission("bridge"));
    EXPECT_TRUE(statistics.GetCompletedMissions().empty());

    // The first result sets the minimum to -5, but it does not exceed the maximum a new node
    // starts with.
    statistics.RecordMissionResult("bridge", -5.0f);
    const MissionStats& node = statistics.missions.at("bridge");
    EXPECT_EQ(node.completions, 1u);
    EXPECT_EQ(node.minValue, -5.0f);
    EXPECT_EQ(node.maxValue, 0.0f) << "a new node's maximum is 0";
    EXPECT_EQ(statistics.GetCompletedMissions(), std::vector<std::string>{"bridge"});
}

TEST(PlayerStatistics, ObjectiveKindsCountInTheirGroups) {
    PlayerStatistics statistics;
    // Ten kinds are recorded and the four groups add up to 9, so one of them belongs to no group
    // and still counts in the total.
    for (std::int32_t kind : {2, 8, 16, 32, 1024, 64, 2048, 8192, 4096, 5}) {
        statistics.RecordObjectiveResult("m", "s", "o", kind, 1.0f);
    }
    EXPECT_EQ(statistics.objectivesKindA, 4u);
    EXPECT_EQ(statistics.objectivesKindB, 1u);
    EXPECT_EQ(statistics.objectivesKindC, 1u);
    EXPECT_EQ(statistics.objectivesKindD, 3u);
    EXPECT_EQ(statistics.objectivesCompleted, 10u);
    EXPECT_EQ(statistics.missions.at("m").stages.at("s").objectives.at("o").completions, 10u);
    EXPECT_EQ(statistics.missions.at("m").completions, 0u) << "ensured, not completed";
}

TEST(PlayerStatistics, NameListsAddOnce) {
    PlayerStatistics statistics;
    EXPECT_TRUE(statistics.AddDeliveredMachineType(12));
    // The result tells whether the type was new, so a repeated delivery can be told from a first
    // one.
    EXPECT_FALSE(statistics.AddDeliveredMachineType(12));
    statistics.AddFlagName("tutorial");
    statistics.AddFlagName("tutorial");
    EXPECT_EQ(statistics.flagNames.size(), 1u);
    statistics.RemoveFlagName("tutorial");
    EXPECT_FALSE(statistics.HasFlagName("tutorial"));
}

TEST(PlayerStatistics, EachCounterSumsOverEveryMachineType) {
    PlayerStatistics statistics;
    EXPECT_EQ(statistics.SumCounterA(), 0) << "no types, no sum";
    // The three counters differ in size, so a sum over the wrong one would show at once: 4 + 5, 20
    // + 60 and 300 + 700.
    statistics.machineTypes[3].counterA = 4;
    statistics.machineTypes[3].counterB = 20;
    statistics.machineTypes[3].counterC = 300;
    statistics.machineTypes[8].counterA = 5;
    statistics.machineTypes[8].counterB = 60;
    statistics.machineTypes[8].counterC = 700;
    EXPECT_EQ(statistics.SumCounterA(), 9);
    EXPECT_EQ(statistics.SumCounterB(), 80);
    EXPECT_EQ(statistics.SumCounterC(), 1000);
}

} // namespace

} // namespace sitework
