/*
 * Plays small missions on two ground tiles and checks how grading, survey and linked objectives
 * measure progress, finish, and behave when cancelled or aborted. The missions are YAML strings
 * that the fixture writes out as content before a test loads one with Start. A test then changes
 * cells with RaiseCells or ends an objective by hand, lets frames pass, and reads back both the
 * objective and the tiles. Every mission started here is finally ended through its abort routine,
 * followed by frames in which that routine can run.
 */
#include "ground/tiles/ground_flags.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_manager.h"
#include "missions/markers/ground_mark_strip.h"
#include "missions/mission_fixture.h"
#include "missions/objectives/ground_flag_objective.h"
#include "missions/objectives/ground_level_objective.h"
#include "missions/objectives/linked_objectives_objective.h"
#include "missions/runtime/mission_stage.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

// The height that untouched cells read back. Grading targets are relative to it: a flatTarget of
// 0.2 means cells at 10.2.
constexpr float kBase = 10.0f;
// The step that Play hands to the ground. The float literal matters, since 1 / 30 in integers
// would be 0.
constexpr float kFrameSeconds = 1.0f / 30;

/// Two tiles, one stage: grade 300 cells of the first and 100 of the second to 0.2 m above the base, beside a task
/// that keeps the stage going.
constexpr std::string_view kGroundJob = R"(name: Ground Job
Mission:
  data: {name: ground_job, needsArea: false, missionKind: 1}
  stages: [Stage0]
  siteTiles: [{x: 0, z: 0}, {x: 1, z: 0}]
children:
  - name: Stage0
    MissionStage:
      data: {name: stage0}
      topObjectives: [Grade, Wait]
    children:
      - {name: Wait, PlaceholderObjective: {data: {name: obj1}}}
      - name: Grade
        GroundLevelObjective:
          data: {name: obj0}
          tileWork: [{flatTarget: 0.2, cellRect: [0, 0, 29, 9]}, {flatTarget: 0.2, cellRect: [0, 0, 9, 9]}]
          points: [[0.5, 0, 0.5], [5, 0, 0.5], [5, 0, 2], [0.5, 0, 2]]
)";

/// A survey of 50 cells, whose flags are written when it is stopped, beside a task that keeps the stage going.
constexpr std::string_view kSurveyJob = R"(name: Survey Job
Mission:
  data: {name: survey_job, needsArea: false, missionKind: 1}
  stages: [Stage0]
  siteTiles: [{x: 0, z: 0}]
children:
  - name: Stage0
    MissionStage:
      data: {name: stage0}
      topObjectives: [Survey, Wait]
    children:
      - {name: Wait, PlaceholderObjective: {data: {name: obj1}}}
      - name: Survey
        GroundFlagObjective:
          data: {name: obj0}
          applyOnEnd: false
          tileWork: [{cellRect: [0, 20, 9, 24]}]
)";

/// One stage of three waiting tasks and a link that completes when the first of two of them is done.
constexpr std::string_view kLinkedJob = R"(name: Linked Job
Mission:
  data: {name: linked_job, needsArea: false, missionKind: 1}
  stages: [Stage0]
children:
  - name: Stage0
    MissionStage:
      data: {name: stage0}
      topObjectives: [A, B, Link, Empty]
    children:
      - {name: A, PlaceholderObjective: {data: {name: obj0}}}
      - {name: B, PlaceholderObjective: {data: {name: obj1}}}
      - name: Link
        LinkedObjectivesObjective: {data: {name: obj2}, targetNames: [obj0, obj1], anyMode: true, skipOthers: true}
      - name: Empty
        LinkedObjectivesObjective: {data: {name: obj3}}
)";

class GroundWorkObjectiveTest : public MissionTest {
protected:
    // The manager is spawned and given two frames before its table is used. The tiles are created
    // at (0, 0) and (1, 0), the same coordinates that the missions list under siteTiles, so the
    // objectives work on the tiles that the tests edit.
    GroundWorkObjectiveTest() {
        Spawn("GroundTileManager: {priority: 1}");
        RunFrames(2);
        // The tests compare heights cell by cell, so the ground must not move by itself after
        // RaiseCells has left a step at the edge of the raised area.
        GroundTileManager::Table().slidingEnabled = false;
        first = &GroundTileManager::Table().CreateTile(0, 0, 0, true, 1, false, kBase);
        second = &GroundTileManager::Table().CreateTile(1, 0, 0, true, 1, false, kBase);
        WriteContent("missions/ground_job.prefab.yaml", kGroundJob);
        WriteContent("missions/linked_job.prefab.yaml", kLinkedJob);
        WriteContent("missions/survey_job.prefab.yaml", kSurveyJob);
    }

    // Loads the prefab and runs its start routine for three frames, after which the tests expect
    // the first stage's objectives to be running. The mission is still live on return, so the
    // caller has to end it.
    Ref<Mission> Start(std::string_view prefab) {
        const Ref<Mission> mission = LoadMission(prefab);
        mission->StartCoroutine(mission->CreateStartRoutine(std::nullopt));
        PlayFrames(mission, 3);
        return mission;
    }

    /// Frames of the mission with the ground's own updates, which run once a game is loaded.
    void Play(const Ref<Mission>& mission, int frames) {
        // The ground is updated before the mission in each frame, so the objectives look at ground
        // that has already taken in the latest edits.
        for (int i = 0; i < frames; ++i) {
            GroundTileManager::Table().Update(kFrameSeconds, false);
            PlayFrames(mission, 1);
        }
    }

    // Sets a block of cells that starts at the tile's corner (0, 0). The height is absolute, not
    // an amount to add, so passing kBase flattens the block again.
    static void RaiseCells(GroundTile& tile, std::int32_t cols, std::int32_t rows, float height) {
        for (std::int32_t row = 0; row < rows; ++row) {
            for (std::int32_t col = 0; col < cols; ++col) {
                tile.GetTopTile().SetHeight(col, row, 1, true, height);
            }
        }
    }

    // Plain pointers to tiles made through the table; the fixture never deletes them.
    GroundTile* first = nullptr;
    GroundTile* second = nullptr;
};

TEST_F(GroundWorkObjectiveTest, TilesWeighByTheirCellsAndNineTenthsIsDone) {
    const Ref<Mission> mission = Start("missions/ground_job");
    const auto grade = mission->FindNode("obj0", false).As<GroundLevelObjective>();
    ASSERT_TRUE(grade);
    ASSERT_EQ(grade->GetState(), ObjectiveRunState::Active);
    // Rectangle bounds are inclusive: columns 0 to 29 by rows 0 to 9 give 300 cells, against 100
    // on the second tile, so the shares are 300 / 400 and 100 / 400.
    EXPECT_FLOAT_EQ(grade->tileWork[0].weight, 0.75f);
    EXPECT_FLOAT_EQ(grade->tileWork[1].weight, 0.25f);
    ASSERT_EQ(grade->GetPointMarkers().size(), 4u);

    // The first tile graded, the second untouched: 0.75 of 0.9.
    RaiseCells(*first, 30, 10, kBase + 0.2f);
    Play(mission, 2);
    // Raw completion is the graded share divided by the 0.9 that counts as done, here about 0.833
    // and not 0.75.
    EXPECT_NEAR(grade->GetRawCompletion(), 0.75f / 0.9f, 1e-4f);
    // The outline looked at the ground again: its first strip lies on graded cells.
    EXPECT_TRUE(grade->GetPointMarkers()[0]->Segments().front().worked);

    // Graded to 0.9 of the whole, the objective is done, and every target cell is written exactly.
    RaiseCells(*second, 10, 7, kBase + 0.2f);
    // Seven of the second tile's ten rows add 0.25 * 0.7 = 0.175, which makes 0.925 in all and
    // passes 0.9 with 30 cells still ungraded.
    Play(mission, 4);
    EXPECT_NE(grade->GetState(), ObjectiveRunState::Active);
    // Row 9 lies beyond the seven raised rows, so its height can only come from the objective
    // writing its target on completion.
    EXPECT_FLOAT_EQ(second->GetTopTile().GetHeight(9, 9), kBase + 0.2f);
    EXPECT_NE(second->GetTopTile().GetCellFlags(9, 9) & kCellFirm, 0);
    // Cell (10, 10) is just outside the inclusive rectangle and must keep its old height:
    // finishing may not spill over the edge.
    EXPECT_FLOAT_EQ(second->GetTopTile().GetHeight(10, 10), kBase);
    EXPECT_TRUE(grade->GetPointMarkers().empty());
    mission->StartCoroutine(mission->CreateAbortRoutine(true, {}));
    RunFrames(6);
    TakeWarnings();
}

TEST_F(GroundWorkObjectiveTest, ACancelledSurveyWritesNoFlagsAndAnAbortChangesNoGround) {
    const Ref<Mission> mission = Start("missions/survey_job");
    const auto survey = mission->FindNode("obj0", false).As<GroundFlagObjective>();
    ASSERT_TRUE(survey);
    // Cancelled, even though it writes its flags when stopped.
    survey->Skip({});
    Play(mission, 4);
    // Cell (0, 20) is the first corner of the surveyed rectangle, so a flag write would have
    // reached it.
    EXPECT_EQ(first->GetTopTile().GetCellFlags(0, 20) & kCellMarkCounted, 0);

    RaiseCells(*first, 5, 5, kBase + 0.1f);
    mission->StartCoroutine(mission->CreateAbortRoutine(true, {}));
    RunFrames(6);
    // One cell that nobody touched and one raised during the mission: the abort must neither write
    // to the ground nor roll back work already done on it.
    EXPECT_FLOAT_EQ(first->GetTopTile().GetHeight(20, 5), kBase);
    EXPECT_FLOAT_EQ(first->GetTopTile().GetHeight(2, 2), kBase + 0.1f);
    // The tile outlives the mission, so areas left registered on it would remain after the job is
    // gone.
    EXPECT_TRUE(first->WorkAreas().empty());
    TakeWarnings();
}

// Covers a work list that is longer or shorter than the mission's two site tiles, and one of the
// right length whose entries cover no cells. In the last case the total to divide by is zero.
TEST_F(GroundWorkObjectiveTest, ATileListThatDiffersFromTheSiteOrHoldsNoCellsMeasuresNothingAndWritesNothing) {
    struct Case {
        const char* what;
        const char* tileWork;
    };
    const Case cases[] = {
        {"more entries than site tiles",
         "[{flatTarget: 0.2, cellRect: [0, 0, 9, 9]}, {flatTarget: 0.2, cellRect: [0, 0, 9, 9]}, "
         "{flatTarget: 0.2, cellRect: [0, 0, 9, 9]}]"},
        {"fewer entries than site tiles", "[{flatTarget: 0.2, cellRect: [0, 0, 9, 9]}]"},
        {"entries without cells", "[{flatTarget: 0.2}, {flatTarget: 0.2}]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string job(kGroundJob);
        // Must match the text in kGroundJob character for character. If the two drift apart, find
        // returns npos and replace throws std::out_of_range.
        const std::string from = "tileWork: [{flatTarget: 0.2, cellRect: [0, 0, 29, 9]}, {flatTarget: 0.2, cellRect: "
                                 "[0, 0, 9, 9]}]";
        job.replace(job.find(from), from.size(), std::string("tileWork: ") + c.tileWork);
        WriteContent("missions/ground_job.prefab.yaml", job);
        const Ref<Mission> mission = Start("missions/ground_job");
        const auto grade = mission->FindNode("obj0", false).As<GroundLevelObjective>();
        ASSERT_TRUE(grade);
        // These 100 cells fill the first entry's rectangle in the first two cases, so any
        // measuring at all would show up as a completion above 0.
        RaiseCells(*first, 10, 10, kBase + 0.2f);
        Play(mission, 3);
        // No share of nothing: the completion stays a number, and at 0.
        EXPECT_EQ(grade->GetRawCompletion(), 0.0f);
        EXPECT_EQ(grade->GetState(), ObjectiveRunState::Active);
        // Ended with the stage, it writes no target into the ground.
        grade->CompleteNow();
        Play(mission, 3);
        // Cell (5, 5) lies within the second entry's rectangle in the first case, where a written
        // target would leave it at 10.2.
        EXPECT_FLOAT_EQ(second->GetTopTile().GetHeight(5, 5), kBase);
        mission->StartCoroutine(mission->CreateAbortRoutine(true, {}));
        RunFrames(6);
        // The cases share the fixture's tiles, so the ground is put back to its base for the next
        // one.
        RaiseCells(*first, 10, 10, kBase);
        TakeWarnings();
    }
}

// Two runs of the same job, one for each way its first target can end. The job is loaded afresh
// for the second, because the first run has used up its objectives.
TEST_F(GroundWorkObjectiveTest, LinkedGoalsCompleteOnTheFirstDoneOrSkipTheRestWhenItFailed) {
    const Ref<Mission> done = Start("missions/linked_job");
    const auto link = done->FindNode("obj2", false).As<LinkedObjectivesObjective>();
    ASSERT_TRUE(link);
    EXPECT_EQ(link->GetTargets().size(), 2u);
    // An empty list in all-mode holds at once.
    EXPECT_NE(done->FindNode("obj3", false).As<MissionObjective>()->GetState(), ObjectiveRunState::Active);

    done->FindNode("obj0", false).As<MissionObjective>()->CompleteNow();
    PlayFrames(done, 4);
    EXPECT_NE(link->GetState(), ObjectiveRunState::Active);
    // Although skipOthers is set, a successful target leaves the other one running; the second run
    // shows that a failed target does not.
    EXPECT_EQ(done->FindNode("obj1", false).As<MissionObjective>()->GetState(), ObjectiveRunState::Active);
    done->StartCoroutine(done->CreateAbortRoutine(true, {}));
    RunFrames(6);

    const Ref<Mission> failed = Start("missions/linked_job");
    const auto failedLink = failed->FindNode("obj2", false).As<LinkedObjectivesObjective>();
    // Cancelling obj0 makes the link stop obj1 as failed too. The link itself stays active, with
    // one target left in its list.
    failed->FindNode("obj0", false).As<MissionObjective>()->Stop(EndKind::ObjectiveCancelled);
    PlayFrames(failed, 4);
    const auto skipped = failed->FindNode("obj1", false).As<MissionObjective>();
    EXPECT_NE(skipped->GetState(), ObjectiveRunState::Active);
    EXPECT_EQ(skipped->GetResult(), ObjectiveResult::Failed);
    EXPECT_EQ(failedLink->GetTargets().size(), 1u);
    EXPECT_EQ(failedLink->GetState(), ObjectiveRunState::Active);
    failed->StartCoroutine(failed->CreateAbortRoutine(true, {}));
    RunFrames(6);
    TakeWarnings();
}

} // namespace
} // namespace sitework::test
