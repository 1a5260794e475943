#include "career/achievements/achievement_catalogue.h"
#include "career/finance/loan_catalogue.h"
#include "data/localization/localization_manager.h"
#include "data/localization/value_text_formatter.h"
#include "engine/resources/resource_store.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/content_node.h"
#include "engine_api/resources/resources.h"
#include "locations/core/location_manager.h"
#include "missions/data/mission_data.h"
#include "missions/mission_fixture.h"
#include "missions/objectives/mission_objective.h"
#include "missions/runtime/mission_stage.h"
#include "screens/career/level_panel.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

namespace sitework::test {
namespace {

/// The first expansion stage, the company yard's, and the last.
constexpr std::int32_t kFirstStage = 1;
constexpr std::int32_t kLastStage = 4;
/// The last level, whose jobs are all open.
constexpr std::int32_t kLastLevel = 20;
/// The kinds of mission that the board offers as work: jobs and site projects, not the machine trainings.
constexpr std::int32_t kJobKind = 1;
constexpr std::int32_t kProjectKind = 2;

/// What a mission of the content pays when it is done whole.
struct JobPay {
    std::string name;
    std::int32_t experience = 0;
    bool oneTime = false;
};

/// A machine of the dealer's catalogue and what opens it.
struct DealerMachine {
    std::string name;
    std::int32_t level = 0;
    std::int32_t stage = kFirstStage;
};

/// The pace of a career, read from the game's content: what each job on offer pays in experience, and the levels'
/// thresholds. docs/economy.md turns the counts of jobs into hours with the minutes that the replays take for them.
class CareerPaceTest : public MissionTest {
protected:
    CareerPaceTest() {
        // The jobs' cargo is priced by the cargo manager, and the price of what the company buys is taken off their
        // experience.
        Instantiate(Resources::LoadPrefab("cargo/cargo_manager"));
        const ContentNode* scene = engine::ResourceStore::Get().FindDocument("scenes/game.scene.yaml");
        for (const ContentNode& object : scene ? (*scene)["objects"].Items() : std::span<const ContentNode>()) {
            if (const ContentNode* levels = object.Find("PlayerLevelConfig")) {
                for (const ContentNode& threshold : (*levels)["experienceThresholds"].Items()) {
                    thresholds.push_back(threshold.As<std::int32_t>());
                }
            }
            if (const ContentNode* fleet = object.Find("FleetManager")) {
                for (const ContentNode& record : (*fleet)["records"].Items()) {
                    dealer.push_back({record.Get<std::string>("modelName", ""),
                                      record.Get<std::int32_t>("requiredLevel", 0),
                                      record.Get<std::int32_t>("requiredStage", kFirstStage)});
                }
            }
            if (const ContentNode* manager = object.Find("MissionManager")) {
                for (const ContentNode& name : (*manager)["missionNames"].Items()) {
                    missionNames.push_back(name.As<std::string>());
                }
            }
        }
    }

    /// The jobs and projects that the board can draw at the stage for a company of the level; a mission that names
    /// no stage is the yard's, whose dig sites it is played on.
    std::vector<JobPay> Offered(std::int32_t stage, std::int32_t level) {
        std::vector<JobPay> jobs;
        for (const std::string& name : missionNames) {
            const Ref<Mission> mission = LoadMission("missions/" + name);
            const MissionData& data = *mission->GetData();
            const bool inStage = data.evoStages.empty()
                                     ? stage == kFirstStage
                                     : std::ranges::find(data.evoStages, stage) != data.evoStages.end();
            if (inStage && !data.extraFlag1 && !mission->IsIntroMission() && data.requiredLevel <= level &&
                (data.missionKind == kJobKind || data.missionKind == kProjectKind)) {
                jobs.push_back({name, Experience(*mission), data.oneTime});
            }
            Destroy(&mission->GetGameObject());
        }
        return jobs;
    }

    /// The experience that the mission pays when every task of every stage is done, as its stages count it.
    static std::int32_t Experience(const Mission& mission) {
        const CargoCounts& broughtAlong = mission.GetData()->cargoBroughtAlong;
        std::int32_t total = 0;
        for (const Ref<MissionStage>& stage : mission.stages) {
            std::vector<Ref<MissionObjective>> tasks;
            for (const Ref<MissionObjective>& top : stage->topObjectives) {
                Collect(top, tasks);
            }
            std::int32_t earned = 0;
            for (const Ref<MissionObjective>& task : tasks) {
                earned += static_cast<std::int32_t>(std::ceil(task->data->GetXpShare(broughtAlong)));
            }
            total += std::max(earned, 0);
        }
        return total;
    }

    static void Collect(const Ref<MissionObjective>& objective, std::vector<Ref<MissionObjective>>& into) {
        if (!objective || std::ranges::find(into, objective) != into.end()) {
            return;
        }
        into.push_back(objective);
        for (const Ref<MissionObjective>& child : objective->children) {
            Collect(child, into);
        }
    }

    /// How many jobs of the board gain `experience`: the one-time ones first, then the others taken in turn.
    static std::int32_t JobsFor(std::int32_t experience, const std::vector<JobPay>& jobs) {
        std::int32_t count = 0;
        std::vector<std::int32_t> repeated;
        for (const JobPay& job : jobs) {
            if (job.oneTime) {
                experience -= job.experience;
                ++count;
            } else {
                repeated.push_back(job.experience);
            }
        }
        if (experience <= 0 || repeated.empty()) {
            return count;
        }
        const double mean =
            std::accumulate(repeated.begin(), repeated.end(), 0.0) / static_cast<double>(repeated.size());
        return count + static_cast<std::int32_t>(std::ceil(experience / mean));
    }

    /// What the company's first finished mission earns it: the first tier of the missions' achievement.
    static std::int32_t FirstMissionsExperience() {
        for (const Achievement& achievement : AchievementCatalogue::Defaults()) {
            if (achievement.GetId() == AchievementId::Missions) {
                return achievement.GetPaidExperience(1);
            }
        }
        return 0;
    }

    std::vector<std::int32_t> thresholds;
    std::vector<std::string> missionNames;
    std::vector<DealerMachine> dealer;
};

// The second stage opens on the building's slab, which asks for level 2. A new company comes to the yard's jobs with
// the experience of its first finished mission, the introduction, and reaches level 2 with the yard's drain and about
// five of its other jobs. The replays play a yard job in about six minutes (the crane's lift in two, the beams in six,
// the pit in nine), so that is 30 to 45 minutes at their pace, and longer for a player new to the game. Level
// 2 once asked for 1,000 experience: eleven of the yard's jobs, over an hour at the replays' pace.
TEST_F(CareerPaceTest, ANewCompanyReachesLevelTwoWithTheDrainAndAboutFiveOfTheYardsOtherJobs) {
    constexpr double kMinutesPerYardJob = 6.2;
    ASSERT_GE(thresholds.size(), 20u);
    const std::vector<JobPay> yard = Offered(kFirstStage, 1);
    ASSERT_GE(yard.size(), 6u);
    const std::int32_t jobs = JobsFor(thresholds[1] - FirstMissionsExperience(), yard);
    EXPECT_GE(jobs * kMinutesPerYardJob, 30.0) << "level 2 is earned, not handed out";
    EXPECT_LE(jobs * kMinutesPerYardJob, 45.0);
    for (const JobPay& job : yard) {
        EXPECT_GE(job.experience, 25) << job.name << ": a yard job pays experience for the time it takes";
    }
}

// Level 20 is the last, and a long career's goal: the last stage's jobs reach it in a few hundred, not in an evening
// and not never. The replays play one in about four minutes, so 160 of them are ten hours and more of play.
TEST_F(CareerPaceTest, TheLastStagesJobsReachLevelTwentyInALongCareer) {
    ASSERT_GE(thresholds.size(), 20u);
    const std::vector<JobPay> last = Offered(kLastStage, kLastLevel);
    ASSERT_GE(last.size(), 6u);
    const std::int32_t jobs = JobsFor(thresholds[19] - thresholds[1], last);
    EXPECT_GE(jobs, 100);
    EXPECT_LE(jobs, 250);
}

// Each building job opens the next stage of the town, from the level it asks for; a company that builds as soon as it
// may meets a machine it has not seen at the dealer every few levels, up to the last, every machine opens by then, and
// every stage past the first opens machines of its own.
TEST_F(CareerPaceTest, TheDealerOffersSomethingNewEveryFewLevelsUpToTheLast) {
    constexpr std::int32_t kMostLevelsWithNothingNew = 3;
    // The building's slab, shell and roof, each of which lets the company expand onto the next stage's plot.
    std::vector<std::int32_t> stageLevels{1};
    for (const char* building : {"building_foundations", "building_shell", "building_roof"}) {
        const Ref<Mission> mission = LoadMission(std::string("missions/") + building);
        stageLevels.push_back(std::max(mission->GetData()->requiredLevel, stageLevels.back()));
        Destroy(&mission->GetGameObject());
    }
    ASSERT_EQ(stageLevels.size(), static_cast<std::size_t>(kLastStage));
    ASSERT_GE(dealer.size(), 15u);
    std::int32_t lastNew = 1;
    for (std::int32_t level = 1; level <= kLastLevel; ++level) {
        const auto stageOpen = static_cast<std::int32_t>(
            std::ranges::count_if(stageLevels, [level](std::int32_t opens) { return opens <= level; }));
        const bool somethingNew = std::ranges::any_of(dealer, [&](const DealerMachine& machine) {
            const std::int32_t opens =
                std::max(machine.level, stageLevels[static_cast<std::size_t>(machine.stage - 1)]);
            return opens == level && machine.stage <= stageOpen;
        });
        if (somethingNew) {
            lastNew = level;
        }
        EXPECT_LE(level - lastNew, kMostLevelsWithNothingNew) << "nothing new at the dealer from level " << lastNew;
    }
    EXPECT_EQ(lastNew, kLastLevel) << "the last level opens a machine too";
    // Each stage that the company expands onto has machines of its own at the dealer.
    for (std::int32_t stage = kFirstStage + 1; stage <= kLastStage; ++stage) {
        EXPECT_TRUE(
            std::ranges::any_of(dealer, [stage](const DealerMachine& machine) { return machine.stage == stage; }))
            << "stage " << stage << " opens nothing at the dealer";
    }
    for (const DealerMachine& machine : dealer) {
        EXPECT_LE(machine.level, kLastLevel) << machine.name;
        EXPECT_LE(machine.stage, kLastStage) << machine.name;
    }
}

TEST_F(CareerPaceTest, EachLevelsDescriptionSaysWhatReachingItOpens) {
    const auto description = [](std::int32_t level) {
        return LocalizationManager::GetTextByName(fmt::format("{}{:02}", LevelPanel::kDescriptionPrefix, level));
    };
    // A machine of the dealer by the last word of its name, as "KM9 Kernow mixer" is the mixer.
    for (const DealerMachine& machine : dealer) {
        if (machine.level <= 1) {
            continue;
        }
        const std::string name = LocalizationManager::GetTextByName(machine.name);
        const std::string kind = name.substr(name.rfind(' ') + 1);
        EXPECT_NE(description(machine.level).find(kind), std::string::npos)
            << "level " << machine.level << " opens the " << name;
        // A machine of a later stage is sold only to a company on that stage's plot, as the dealer's lock says.
        if (machine.stage > kFirstStage) {
            const std::string plot =
                LocalizationManager::GetTextByName(LocationManager::GetLocationNameForKind(machine.stage));
            EXPECT_NE(description(machine.level).find(plot), std::string::npos)
                << "level " << machine.level << " opens the " << name << " on the " << plot;
        }
    }
    for (const LoanOffer& loan : LoanCatalogue::Get().GetOffers(kLastLevel)) {
        EXPECT_NE(description(loan.GetRequiredLevel()).find(ValueTextFormatter::FormatMoney(loan.GetAmount())),
                  std::string::npos)
            << "level " << loan.GetRequiredLevel() << " opens a loan";
    }
    // The building's slab, shell and roof each open the plot of the next stage.
    const std::pair<const char*, const char*> buildings[] = {
        {"building_foundations", "WestPlot"}, {"building_shell", "SouthPlot"}, {"building_roof", "FarSouthPlot"}};
    for (const auto& [building, plot] : buildings) {
        const Ref<Mission> mission = LoadMission(std::string("missions/") + building);
        const std::int32_t level = mission->GetData()->requiredLevel;
        Destroy(&mission->GetGameObject());
        EXPECT_NE(description(level).find(LocalizationManager::GetTextByName(plot)), std::string::npos)
            << "level " << level << " offers the job that opens the " << plot;
    }
}

} // namespace
} // namespace sitework::test
