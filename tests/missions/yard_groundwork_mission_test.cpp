/*
 * Plays the yard groundwork mission on the east plot of a small scene and checks that it leaves
 * the site tidy when finished or aborted, and that it resumes after a save. The fixture lays two
 * ground tiles, activates the plot and notes how many quiet locations there are; Start then notes
 * the listeners and ties a loaded mission to the plot. The tests run the start, abort or restore
 * routine themselves, and stand in for the deliveries by moving the pipes onto the site.
 */
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_manager.h"
#include "ground/tiles/ground_tile_table.h"
#include "locations/job_sites/job_site.h"
#include "locations/job_sites/job_site_registry.h"
#include "missions/cargo_mission_fixture.h"
#include "missions/data/mission_progress_record.h"
#include "missions/objectives/deliver_cargo_objective.h"
#include "missions/runtime/mission_stage.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

constexpr std::string_view kMission = "missions/yard_groundwork";
const Vector3 kOnSite{60, 32, 60};
constexpr float kBase = 32.0f;

class YardGroundworkMissionTest : public CargoMissionTest {
protected:
    YardGroundworkMissionTest() {
        Spawn("GroundTileManager: {}");
        // The dig site's east plot, where the game scene lays it.
        Spawn(R"(
JobSiteRegistry: {priority: 30}
children:
  - {name: East, position: [62.5, 32, 53], JobSite: {name: YardDigEast, category: 4, areaId: 1}}
)");
        // The managers spawned above get two frames before the tile table and the registry are
        // used.
        RunFrames(2);
        GroundTileTable& table = GroundTileManager::Table();
        west = &table.CreateTile(1, 2, 0, true, 1, false, kBase);
        east = &table.CreateTile(2, 2, 0, true, 1, false, kBase);
        JobSiteRegistry::Instance()->StartGame();
        site = JobSiteRegistry::FindSite("YardDigEast", false);
        // A constructor cannot hold a fatal assertion, so a missing site is passed over here and
        // reported by the expectation in Start.
        if (site) {
            site->SetState(JobSiteState::Active, false);
        }
        // Counted after the plot is made active, so a location that comes with the plot belongs to
        // the baseline and is not taken for a leftover.
        quietBefore = locations->GetQuietLocations().Count();
    }

    /// Started on its site, the dig site's east plot, as the mission manager starts it.
    Ref<Mission> Start(Ref<Mission> mission) {
        // The mission is loaded before this body runs, as it is the argument, but its routine has
        // not started: listeners added from the routine on count against this number. A second
        // Start in the same test takes the baseline afresh.
        listenersBefore = ListenerCount();
        EXPECT_TRUE(site && site->GetLocation()) << "the east plot";
        mission->SetJobSite(site);
        mission->SetArea(site ? site->GetLocation() : nullptr);
        return mission;
    }

    // Meant for after the mission has gone, as it compares with the counts taken before the
    // mission's routine ran.
    void ExpectNothingLeft() {
        EXPECT_EQ(cargo->PieceCount(), 0u);
        EXPECT_EQ(ListenerCount(), listenersBefore);
        // The east plot itself may be let go once the job is over; no zone of the job outlives it.
        EXPECT_LE(locations->GetQuietLocations().Count(), quietBefore) << "no zone outlives the job";
        EXPECT_FALSE(GameObject::Find("ZoneMarker0")) << "nor its outline";
    }

    Ref<JobSite> site;
    // Addresses of tiles that the table created; the fixture does not delete them.
    GroundTile* west = nullptr;
    GroundTile* east = nullptr;
    std::size_t listenersBefore = 0;
    std::size_t quietBefore = 0;
};

TEST_F(YardGroundworkMissionTest, TheThreeStagesRunThroughAndPayAndTheSiteIsTidyAfterwards) {
    east->SetHeight(5, 5, 1, true, kBase + 1.0f); // an old heap that the fresh ground takes away
    const Ref<Mission> mission = Start(LoadMission(kMission));
    mission->StartCoroutine(mission->CreateStartRoutine(std::nullopt));
    PlayFrames(mission, 8);
    ASSERT_TRUE(mission);
    EXPECT_FLOAT_EQ(east->GetTopTile().GetHeight(5, 5), kBase);
    EXPECT_FLOAT_EQ(east->GetTopTile().GetHeight(60, 60), kBase + 0.5f) << "the spoil heap is stamped";
    // The same cell on the neighbouring tile keeps its height, which shows that the heap was
    // stamped on the job's own plot.
    EXPECT_FLOAT_EQ(west->GetTopTile().GetHeight(60, 60), kBase);
    EXPECT_TRUE(mission->FindObject("yard_groundwork_cone_1"));

    // No machine stands in the way: the first stage is over at once, and the pipes wait at the supplier.
    PlayUntil(mission, [&] { return mission->GetCurrentStageIndex() == 1 && cargo->PieceCount() == 2; });
    ASSERT_EQ(mission->GetCurrentStageIndex(), 1);
    ASSERT_EQ(cargo->PieceCount(), 2u);
    // Read when the second stage has begun, so the 4400 + 400 = 4800 expected at the end covers
    // just what is paid from here on.
    const std::int32_t before = Profile().GetMoney();
    MovePiece("yard_groundwork_pipes_1", kOnSite);
    // Set 4 m further along z, so the two pieces do not share one spot.
    MovePiece("yard_groundwork_pipes_2", kOnSite + Vector3(0, 0, 4));
    // The reference turns false once the mission object is destroyed, which is how the test sees
    // that the job is over.
    PlayUntil(mission, [&] { return !mission; });
    EXPECT_FALSE(mission);
    EXPECT_EQ(Profile().GetMoney(), before + 4400 + 400);
    ExpectNothingLeft();
    // This scene has no fleet: the last stage's machine steps find none and say so.
    for (const std::string& error : TakeErrors()) {
        // Holds for each logged error; a run that logs none passes too.
        EXPECT_NE(error.find("no machine"), std::string::npos) << error;
    }
}

TEST_F(YardGroundworkMissionTest, AbortingInTheMiddleLeavesNoPropPieceZoneOrListener) {
    const Ref<Mission> mission = Start(LoadMission(kMission));
    mission->StartCoroutine(mission->CreateStartRoutine(std::nullopt));
    PlayUntil(mission, [&] { return mission->GetCurrentStageIndex() == 1 && cargo->PieceCount() == 2; });
    ASSERT_EQ(mission->GetCurrentStageIndex(), 1);
    // Kept as a reference of its own, since the mission can no longer be asked for its cone after
    // the abort.
    const Ref<GameObject> cone = mission->FindObject("yard_groundwork_cone_1");
    EXPECT_TRUE(GameObject::Find("ZoneMarker0")) << "the delivery zone is outlined";
    // One of the two pieces is on the site, so the abort meets a half-finished delivery.
    MovePiece("yard_groundwork_pipes_1", kOnSite);
    mission->StartCoroutine(mission->CreateAbortRoutine(true, {}));
    PlayUntil(mission, [&] { return !mission; });
    // One more frame passes after the mission has gone before the leftovers are counted.
    RunFrames(1);
    EXPECT_FALSE(mission);
    EXPECT_FALSE(cone);
    ExpectNothingLeft();
}

TEST_F(YardGroundworkMissionTest, QuittingInTheDeliveryAndLoadingKeepsTheStageItsCountAndTheCones) {
    Ref<Mission> mission = Start(LoadMission(kMission));
    mission->StartCoroutine(mission->CreateStartRoutine(std::nullopt));
    PlayUntil(mission, [&] { return mission->GetCurrentStageIndex() == 1 && cargo->PieceCount() == 2; });
    MovePiece("yard_groundwork_pipes_1", kOnSite);
    // Gives the objective a frame to take note of the moved piece before the mission is saved.
    PlayFrames(mission, 1);
    const std::int32_t paid = Profile().GetMoney();
    const MissionProgressRecord saved = Quit(mission);
    EXPECT_EQ(locations->GetQuietLocations().Count(), quietBefore);

    // The restored mission needs its site and area set again before its routine runs, so it goes
    // through Start as well.
    mission = Start(LoadSavedMission(kMission));
    mission->StartCoroutine(mission->CreateRestoreRoutine(saved));
    PlayFrames(mission, 3);
    ASSERT_TRUE(mission);
    EXPECT_EQ(mission->GetCurrentStageIndex(), 1);
    EXPECT_EQ(Profile().GetMoney(), paid) << "the first stage is not paid again";
    EXPECT_EQ(cargo->PieceCount(), 2u);
    EXPECT_TRUE(mission->FindObject("yard_groundwork_cone_1")) << "the cones stand again";
    const Ref<DeliverCargoObjective> pipes =
        mission->GetCurrentStage()->GetAllObjectives().front().As<DeliverCargoObjective>();
    // One of two pipes was delivered before the save: 1 / 2 = 0.5. A count lost in the save would
    // give 0 here.
    EXPECT_FLOAT_EQ(pipes->GetRawCompletion(), 0.5f);
}

} // namespace
} // namespace sitework::test
