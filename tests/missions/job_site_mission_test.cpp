#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_manager.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "locations/job_sites/job_site.h"
#include "locations/job_sites/job_site_registry.h"
#include "missions/data/mission_document.h"
#include "missions/data/mission_manager.h"
#include "missions/mission_fixture.h"
#include "missions/runtime/end_kind.h"
#include "missions/runtime/mission.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace sitework::test {
namespace {

/// A job on a plot of its own: the mission names the plot, which makes its ground when the job starts.
class JobSiteMissionTest : public MissionTest {
protected:
    JobSiteMissionTest() {
        WriteContent("missions/plot_job.prefab.yaml", R"(
Mission:
  data: {name: plot_job, needsArea: false, useFixedLocation: true, fixedLocationName: TestPlot}
  stages: [Stage]
children:
  - name: Stage
    MissionStage: {data: {name: stage0}, topObjectives: [Wait]}
    children: [{name: Wait, PlaceholderObjective: {}}]
)");
        MissionDocument document;
        document.mission.Add(*BakeDefinition("missions/plot_job"));
        const Bytes bytes = document.ToBytes();
        WriteContent("missions/plot_job.mission",
                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        Spawn(R"(
children:
  - {name: Ground, GroundTileManager: {priority: 1}}
  - {name: Locations, LocationManager: {priority: 2}}
  - name: Job Sites
    JobSiteRegistry: {priority: 3}
    children:
      - {name: Plot, position: [112.5, 32, 112.5], JobSite: {name: TestPlot, category: 3, areaId: 1}}
)");
        manager = Spawn("MissionManager: {priority: 4, missionNames: [plot_job]}").GetComponent<MissionManager>();
        RunFrames(3);
        JobSiteRegistry::Instance()->StartGame();
        site = JobSiteRegistry::FindSite("TestPlot", false);
        TakeWarnings();
    }

    Ref<MissionManager> manager;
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

} // namespace
} // namespace sitework::test
