// The career's achievements as the game ships them: ids, tiers, targets, rewards and service names.
#include "career/achievements/achievement_catalogue.h"

#include "texts/career.h"

#include <fmt/format.h>

namespace sitework {

namespace {

constexpr std::int32_t kMoney = static_cast<std::int32_t>(AchievementReward::Money);
constexpr std::int32_t kBoth = kMoney | static_cast<std::int32_t>(AchievementReward::Experience);

struct Definition {
    AchievementId id;
    /// The text of the name that the player reads.
    std::int32_t nameText;
    const char* name;
    std::int32_t rewards;
    std::vector<float> targets;
    /// One goal text for every tier, or one for them all.
    std::vector<TextId> goals;
    std::vector<std::int32_t> money;
    std::vector<std::int32_t> experience;
    bool reportsProgress = true;
    /// Shown as undiscovered until it has progress: a surprise of play rather than a goal to work towards.
    bool hidden = false;
};

/// Three tiers of rising goals and rewards, unless the goal is a single event.
const std::vector<Definition>& Table() {
    using namespace text;
    static const std::vector<Definition> table{
        {AchievementId::AllDone, 3982, "all_done", kMoney, {1}, {kGoalAllDone}, {100'000}, {0}, false},
        // Counted at every place that opens while the whole town is open, from the one that opens the last of it.
        {AchievementId::Locations,
         3983,
         "locations",
         kBoth,
         {1, 5, 12},
         {kGoalLocationsAll, kGoalLocationsFour, kGoalLocationsEleven},
         {1'000, 5'000, 15'000},
         {50, 200, 500}},
        {AchievementId::PlayTime,
         3984,
         "play_time",
         kBoth,
         {3'600, 36'000, 180'000},
         {kGoalPlayHour, kGoalPlayTenHours, kGoalPlayFiftyHours},
         {2'000, 10'000, 40'000},
         {100, 400, 1'000}},
        {AchievementId::MissionMoney,
         3985,
         "mission_money",
         kBoth,
         {50'000, 500'000, 5'000'000},
         {kGoalMissionMoney},
         {2'500, 20'000, 100'000},
         {100, 500, 1'500}},
        {AchievementId::MoneyMark,
         3986,
         "money_mark",
         kMoney,
         {100'000, 1'000'000, 10'000'000},
         {kGoalMoneyMark},
         {5'000, 25'000, 150'000},
         {0, 0, 0}},
        {AchievementId::Depot,
         3987,
         "depot",
         kBoth,
         {1, 10, 50},
         {kGoalDepotOnce, kGoalDepot, kGoalDepot},
         {500, 2'500, 10'000},
         {25, 100, 300}},
        {AchievementId::MachineJobs,
         4002,
         "machine_jobs",
         kBoth,
         {1, 10, 50},
         {kGoalTrainingOnce, kGoalTraining, kGoalTraining},
         {1'000, 7'500, 30'000},
         {50, 300, 900}},
        {AchievementId::Objectives,
         3988,
         "objectives",
         kBoth,
         {10, 100, 1'000},
         {kGoalDeliveredPieces},
         {1'000, 7'500, 30'000},
         {50, 300, 900}},
        // A finished job or site project counts twice, once as a finished mission and once as a job of the company,
        // and a training once: the targets count halves of jobs, so that the goals' numbers are the jobs to finish.
        {AchievementId::Missions,
         4003,
         "missions",
         kBoth,
         {2, 20, 100},
         {kGoalJobOnce, kGoalJobsTen, kGoalJobsFifty},
         {2'000, 10'000, 40'000},
         {100, 400, 1'200}},
        {AchievementId::BiggestFine,
         3989,
         "biggest_fine",
         0,
         {500, 2'000, 10'000},
         {kGoalBiggestFine},
         {0, 0, 0},
         {0, 0, 0}},
        {AchievementId::Fines, 3990, "fines", 0, {1'000, 10'000, 50'000}, {kGoalFines}, {0, 0, 0}, {0, 0, 0}},
        {AchievementId::Collectibles,
         3991,
         "collectibles",
         kBoth,
         {1, 10, 25},
         {kGoalHardHatOnce, kGoalHardHats, kGoalHardHats},
         {1'000, 5'000, 20'000},
         {50, 250, 750}},
        {AchievementId::FirstSteps, 4004, "first_steps", kMoney, {1}, {kGoalIntroduction}, {5'000}, {0}, false},
        {AchievementId::CalledOff, 4005, "called_off", 0, {1}, {kGoalCallOff}, {0}, {0}, false, true},
        {AchievementId::PerkMaxed,
         3992,
         "perk_maxed",
         kBoth,
         {1, 3, 5},
         {kGoalPerkMaxedOnce, kGoalPerksMaxed, kGoalPerksMaxed},
         {5'000, 15'000, 30'000},
         {200, 500, 1'000}},
        {AchievementId::AllPerks, 3993, "all_perks", kBoth, {1}, {kGoalAllPerks}, {50'000}, {2'000}, false},
        {AchievementId::Loading,
         3994,
         "loading",
         kBoth,
         {1, 25, 250},
         {kGoalLoadingOnce, kGoalLoading, kGoalLoading},
         {500, 5'000, 25'000},
         {25, 250, 800}},
        {AchievementId::Map, 3995, "map", 0, {1}, {kGoalTravel}, {0}, {0}, false},
        {AchievementId::Stages,
         3996,
         "stages",
         kBoth,
         {1, 2, 3},
         {kGoalStageOnce, kGoalStages, kGoalStages},
         {10'000, 25'000, 50'000},
         {500, 1'000, 2'000},
         false},
        // A level gained counts one, from the level 0 of a new company; the last level is 20.
        {AchievementId::Levels, 3997, "levels", kMoney, {5, 10, 20}, {kGoalLevel}, {5'000, 20'000, 60'000}, {0, 0, 0}},
        {AchievementId::ThreeFines, 3998, "three_fines", 0, {1}, {kGoalThreeFines}, {0}, {0}, false, true},
        {AchievementId::TopSpeed, 3999, "top_speed", kBoth, {60}, {kGoalTopSpeed}, {2'500}, {100}, false},
        {AchievementId::OutsideArea, 4000, "outside_area", 0, {1}, {kGoalOutsideArea}, {0}, {0}, false, true},
        // The longest jump of a machine on its wheels, in metres from take-off to landing.
        {AchievementId::GroundWork,
         4001,
         "ground_work",
         kBoth,
         {10, 25, 50},
         {kGoalJump},
         {1'000, 10'000, 50'000},
         {50, 500, 1'500}},
        // The town's landmark projects: the bridge, the tower and the harbour, then the stadium, the last of them.
        {AchievementId::SpecialMission,
         4006,
         "landmarks",
         kBoth,
         {1, 2, 3},
         {kGoalLandmarkOne, kGoalLandmarkTwo, kGoalLandmarkAll},
         {10'000, 25'000, 50'000},
         {500, 1'000, 2'000}},
        {AchievementId::LastSpecialMission, 4007, "stadium", kBoth, {1}, {kGoalStadium}, {75'000}, {3'000}, false},
    };
    return table;
}

} // namespace

std::vector<Achievement> AchievementCatalogue::Defaults() {
    std::vector<Achievement> achievements;
    for (const Definition& definition : Table()) {
        std::vector<AchievementTier> tiers;
        for (std::size_t tier = 0; tier < definition.targets.size(); ++tier) {
            const TextId goal = definition.goals.size() == 1 ? definition.goals.front() : definition.goals.at(tier);
            tiers.push_back({definition.targets[tier], definition.money[tier], definition.experience[tier],
                             fmt::format("{}_{}", definition.name, tier + 1), goal});
        }
        Achievement& achievement =
            achievements.emplace_back(definition.id, definition.rewards, std::move(tiers), definition.reportsProgress);
        achievement.SetNameText(definition.nameText);
        achievement.SetHidden(definition.hidden);
    }
    return achievements;
}

} // namespace sitework
