/*
 * Runs missions tied to a named job site through the mission manager and checks what the site, its
 * ground and the profile look like afterwards. Each mission names its site by fixedLocationName,
 * which has to equal the name in the JobSite fields. Content is written first, then the scene and
 * the manager are spawned, and the registry's StartGame is called before a mission is loaded. One
 * job is aborted and must free its plot; the other is completed and must leave its result.
 */
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_manager.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "locations/job_sites/job_site.h"
#include "locations/job_sites/job_site_registry.h"
#include "locations/job_sites/job_site_state.h"
#include "missions/data/mission_manager.h"
#include "missions/mission_fixture.h"
#include "missions/runtime/end_kind.h"
#include "missions/runtime/mission.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace sitework::test {
namespace {

/// The ground, the locations and one job site, `name`, at the middle of tile (4, 4), its `JobSite` fields `site`.
std::string GroundWithJobSite(std::string_view name, std::string_view site) {
    // Doubled braces come out as single ones, and the triple braces wrap the inserted fields:
    // "name: TestPlot" becomes "JobSite: {name: TestPlot}". Literal YAML braces added here must be
    // doubled as well.
    return fmt::format(R"(
children:
  - {{name: Ground, GroundTileManager: {{priority: 1}}}}
  - {{name: Locations, LocationManager: {{priority: 2}}}}
  - name: Job Sites
    JobSiteRegistry: {{priority: 3}}
    children:
      - {{name: {}, position: [112.5, 32, 112.5], JobSite: {{{}}}}}
)",
                       name, site);
}

/// A job on a plot of its own: the mission names the plot, which makes its ground when the job starts.
class JobSiteMissionTest : public MissionTest {
protected:
    // The mission file is written before the manager that lists it is spawned, and the site is
    // looked up only after StartGame.
    JobSiteMissionTest() {
        WriteWaitingMission("plot_job", "needsArea: false, useFixedLocation: true, fixedLocationName: TestPlot");
        Spawn(GroundWithJobSite("Plot", "name: TestPlot, category: 3, areaId: 1"));
        manager = Spawn("MissionManager: {priority: 4, missionNames: [plot_job]}").GetComponent<MissionManager>();
        RunFrames(3);
        JobSiteRegistry::Instance()->StartGame();
        site = JobSiteRegistry::FindSite("TestPlot", false);
        TakeWarnings();
    }

    Ref<MissionManager> manager;
    // Held across the whole mission, so a test can read the site's state after the job has ended.
    Ref<JobSite> site;
};

TEST_F(JobSiteMissionTest, TheMissionRunsOnItsPlotAndLeavesItFreeWithoutItsGroundWhenGivenUp) {
    manager->StartCoroutine(manager->CreateLoadRoutine("plot_job", std::nullopt, std::nullopt));
    RunFrames(3);
    const Ref<Mission> mission = MissionManager::GetCurrentMission();
    ASSERT_TRUE(mission);
    ASSERT_TRUE(site);
    EXPECT_EQ(site->state, JobSiteState::Active);
    EXPECT_EQ(mission->GetJobSite(), site);
    EXPECT_EQ(mission->GetArea(), site->GetLocation());
    EXPECT_EQ(mission->GetSiteName(), "TestPlot");
    ASSERT_EQ(mission->GetSiteTiles().size(), 1u);
    EXPECT_EQ(mission->GetSiteTiles()[0], GroundTileManager::Table().GetRootByIndex(4, 4));

    // Puts a real file on disk first; without it, the final check that the file is gone would pass
    // without proving anything.
    ASSERT_TRUE(mission->GetSiteTiles()[0]->Save(false));
    const auto file = GroundTileManager::Table().GetTileSavePath(4, 4);
    ASSERT_TRUE(std::filesystem::exists(file));
    mission->StartCoroutine(mission->CreateEndRoutine(EndKind::MissionAborted, false));
    RunFrames(3);
    EXPECT_EQ(site->state, JobSiteState::Free);
    EXPECT_FALSE(site->GetLocation());
    EXPECT_FALSE(GroundTileManager::Table().GetRootByIndex(4, 4));
    EXPECT_FALSE(std::filesystem::exists(file)) << "a job ended on a site keeps none of its ground";
    TakeWarnings();
}

/// A job on the company's building: finished, it moves the building on to its next site stage at once, and its
/// work stands on its site.
TEST_F(MissionTest, AFinishedJobOnTheCompanysBuildingMovesItsSiteStageOn) {
    // Uses the plain mission fixture because this test builds a scene with a different site, while
    // JobSiteMissionTest's constructor would already have spawned its own.
    WriteWaitingMission("building_foundations",
                        "needsArea: false, useFixedLocation: true, fixedLocationName: BuildingFoundations");
    WriteContent("jobsites/results/building_foundations.prefab.yaml", "name: Slab Done\n");
    Spawn(GroundWithJobSite("Building", "name: BuildingFoundations, category: 5, areaId: 1, preparesGround: false"));
    const Ref<MissionManager> manager =
        Spawn("MissionManager: {priority: 4, missionNames: [building_foundations]}").GetComponent<MissionManager>();
    RunFrames(3);
    JobSiteRegistry::Instance()->StartGame();
    // Completing the job must advance this by exactly one, from 1 to 2.
    Profile().SetSiteStage(1);
    TakeWarnings();

    manager->StartCoroutine(manager->CreateLoadRoutine("building_foundations", std::nullopt, std::nullopt));
    RunFrames(3);
    const Ref<Mission> mission = MissionManager::GetCurrentMission();
    ASSERT_TRUE(mission);
    mission->StartCoroutine(mission->CreateEndRoutine(EndKind::MissionCompleted, false));
    RunFrames(3);
    EXPECT_EQ(Profile().GetSiteStage(), 2) << "the slab is poured: the building is at its shell";
    const Ref<JobSite> site = JobSiteRegistry::FindSite("BuildingFoundations", true);
    ASSERT_TRUE(site);
    EXPECT_EQ(site->state, JobSiteState::Completed);
    // The result carries the mission's name, which is also the file name of the result prefab
    // written above.
    EXPECT_EQ(site->resultName, "building_foundations");
    TakeWarnings();
    TakeErrors();
}

} // namespace
} // namespace sitework::test
