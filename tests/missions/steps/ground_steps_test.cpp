#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_manager.h"
#include "missions/mission_fixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace sitework::test {
namespace {

constexpr float kBase = 10.0f;

/// A mission on two site tiles whose first task stamps the ground with the patches given, one a tile, then waits; the
/// second stage's task puts the site back to its floor.
constexpr std::string_view kPatchJob = R"(name: Patch Job
Mission:
  data: {{name: patch_job, needsArea: false, missionKind: 1}}
  stages: [Stage0, Stage1]
  siteTiles: [{{x: 0, z: 0}}, {{x: 1, z: 0}}]
children:
  - name: Stage0
    MissionStage:
      data: {{name: stage0}}
      topObjectives: [Task]
    children:
      - name: Task
        PlaceholderObjective:
          data: {{name: obj0}}
          startSteps: [Stamp]
        children:
          - name: Stamp
            GroundPatchStep: {{identifier: step_stamp, patches: {}}}
  - name: Stage1
    MissionStage:
      data: {{name: stage1}}
      topObjectives: [Task]
    children:
      - name: Task
        PlaceholderObjective:
          data: {{name: obj1}}
          startSteps: [Reset]
        children:
          - name: Reset
            GroundResetStep: {{identifier: step_reset}}
)";

class GroundStepsTest : public MissionTest {
protected:
    GroundStepsTest() {
        Spawn("GroundTileManager: {priority: 1}");
        RunFrames(2);
        GroundTileManager::Table().slidingEnabled = false;
        first = &GroundTileManager::Table().CreateTile(0, 0, 0, true, 1, false, kBase);
        second = &GroundTileManager::Table().CreateTile(1, 0, 0, true, 1, false, kBase);
    }

    Ref<Mission> Start(std::string_view patches) {
        WriteContent("missions/patch_job.prefab.yaml", fmt::format(kPatchJob, patches));
        const Ref<Mission> mission = LoadMission("missions/patch_job");
        mission->StartCoroutine(mission->CreateStartRoutine(std::nullopt));
        PlayFrames(mission, 5);
        return mission;
    }

    /// Metres above the base of the tile's cell (3, 0).
    static float Raised(const GroundTile& tile) { return tile.GetTopTile().GetHeight(3, 0) - kBase; }

    GroundTile* first = nullptr;
    GroundTile* second = nullptr;
};

// A stamp writes one patch into each tile of the site, in order (a patch whose heights are not one a cell raises its
// cells to its fill height): a list longer than the site leaves the patches without a tile unwritten, rather than
// reading past the site's tiles. The next stage's reset puts every tile back to its floor.
TEST_F(GroundStepsTest, EachTileTakesItsOwnPatchAndALongerListStopsAtTheLastTile) {
    const Ref<Mission> mission = Start("[{fillHeight: 20, heights: [0], cells: [3]}, {fillHeight: 40, heights: [0], "
                                       "cells: [3]}, {fillHeight: 60, heights: [0], cells: [3]}]");
    EXPECT_NEAR(Raised(*first), 0.2f, 1e-4f);
    EXPECT_NEAR(Raised(*second), 0.4f, 1e-4f);

    mission->EndCurrentStage();
    PlayFrames(mission, 5);
    EXPECT_NEAR(Raised(*first), 0.0f, 1e-4f) << "back to the floor";
    EXPECT_NEAR(Raised(*second), 0.0f, 1e-4f);
    mission->StartCoroutine(mission->CreateAbortRoutine(true, {}));
    RunFrames(6);
}

// A list shorter than the site leaves the tiles without a patch as they are.
TEST_F(GroundStepsTest, AShorterListLeavesTheTilesWithoutAPatchAlone) {
    const Ref<Mission> mission = Start("[{fillHeight: 30, heights: [0], cells: [3]}]");
    EXPECT_NEAR(Raised(*first), 0.3f, 1e-4f);
    EXPECT_NEAR(Raised(*second), 0.0f, 1e-4f);
    mission->StartCoroutine(mission->CreateAbortRoutine(true, {}));
    RunFrames(6);
}

} // namespace
} // namespace sitework::test
