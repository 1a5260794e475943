/*
 * Checks job sites through their whole life: being found for a job, laying and removing ground,
 * showing scenery, being saved and loaded, and standing as the stages of the company's building.
 * Tests change a site with SetState, whose second argument forces the change, and read the effect
 * on the registry, the ground table, the location manager and the ground covers. Both fixtures
 * spawn managers first and then run the registry's PrepareAll, and the tests rely on that order.
 * States change at once, while scenery arrives over later frames. The last test calls the stage
 * rule directly, with no scene.
 */
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/localization/localization.h"
#include "data/serializer/binary_serializer.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "ground/tiles/ground_flags.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_manager.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "locations/job_sites/job_site.h"
#include "locations/job_sites/job_site_registry.h"
#include "locations/location_fixture.h"
#include "locations/stages/construction_stages.h"
#include "texts/locations.h"
#include "ui/popups/dialog_view.h"
#include "ui/popups/popup_manager.h"
#include "world/area_textures/area_baker.h"
#include "world/streaming/asset_streamer.h"
#include "world/streaming/ground_covers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace sitework::test {
namespace {

// Sites of category 2 along x, 100 m apart, at the plain's 32 m; each test sets their states.
constexpr const char* kSites = R"(
children:
  - name: Ground
    GroundTileManager: {priority: 1}
  - name: Locations
    LocationManager:
      priority: 2
      locations:
        - {name: WestPlot, kind: StageYard, requiredStage: 2, position: [-165, 32, 140],
           outline: [[-175, 32, 130], [-155, 32, 130], [-155, 32, 150], [-175, 32, 150]]}
  - name: Job Sites
    JobSiteRegistry: {priority: 3}
    children:
      - {name: A, position: [112.5, 32, 112.5], JobSite: {name: A, category: 2, width: 25, length: 25, areaId: 1}}
      - {name: B, position: [212.5, 32, 112.5], JobSite: {name: B, category: 2, width: 25, length: 25, areaId: 1}}
      - {name: C, position: [312.5, 32, 112.5], JobSite: {name: C, category: 2, width: 25, length: 25, areaId: 2}}
      - name: Wide
        position: [437.5, 32, 125]
        rotation: [0, 90, 0]
        JobSite: {name: Wide, category: 5, width: 50, length: 25, areaId: 1}
      - name: Narrow
        position: [525, 32, 112.5]
        JobSite: {name: Narrow, category: 6, width: 20, length: 25}
      - name: Held
        position: [625, 32, 112.5]
        JobSite: {name: Held, category: 2, width: 25, length: 25, state: Reserved, areaId: 1}
      - name: Releaser
        position: [725, 32, 112.5]
        JobSite: {name: Releaser, category: 7, width: 25, length: 25, preparesGround: false, releaseSites: [Held, A]}
)";

// Four of the sites share category 2 and the size 25 x 25: A, B and Held in area 1, C in area 2.
// Held starts reserved and the others free, so a test sets just the states it needs to leave the
// candidates it wants.
class JobSiteTest : public LocationTest {
protected:
    JobSiteTest() {
        // The idle scenery of site A, its works, and the plain result of every 25 m plot.
        WriteContent("jobsites/A_idle.prefab.yaml", "name: A Idle\n");
        WriteContent("jobsites/A_works.prefab.yaml", "name: A Works\n");
        // The result for a finished 25 x 25 plot that names none of its own. There is none for 50
        // x 25, which the scenery test uses to see a site with nothing to show.
        WriteContent("jobsites/results/plot_25x25.prefab.yaml", "name: Plot Done\n");
        Spawn(kSites);
        // The registry instance is fetched after these frames, and its coroutine then gets three
        // more to prepare the sites.
        RunFrames(3); // the managers' set-up
        registry = JobSiteRegistry::Instance();
        registry->StartCoroutine(registry->PrepareAll());
        RunFrames(3);
        TakeErrors();
    }

    // Passes true so that reserved sites are found as well. The name has to be a registered one,
    // because callers use the result without checking it.
    Ref<JobSite> Site(std::string_view name) { return JobSiteRegistry::FindSite(name, true); }

    void SetStates(std::initializer_list<std::pair<const char*, JobSiteState>> states) {
        for (const auto& [name, state] : states) {
            // Forced, so that a test can put a site in a state whatever state it was in before.
            Site(name)->SetState(state, true);
        }
    }

    Ref<JobSiteRegistry> registry;
};

TEST_F(JobSiteTest, TheFirstPassTakesTheFreeSiteWhateverThePicks) {
    SetStates({{"A", JobSiteState::Active}, {"C", JobSiteState::Active}});
    // The choice is random, so one draw could be right by luck. With A and C active and Held
    // reserved, B is the one free site of the category and must come out all twenty times.
    for (int i = 0; i < 20; ++i) {
        const Ref<JobSite> found = JobSiteRegistry::FindRandomFreeSite(2, {25, 25}, nullptr, true);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->name, "B");
    }
}

TEST_F(JobSiteTest, WithNoFreeSiteTheSecondPassTakesAFinishedOneAndAnAreaFilterNeverAReservedOne) {
    // No free site of category 2 is left. In area 1 the finished A and B may be given again, while
    // Held, also in area 1, must not be.
    SetStates({{"A", JobSiteState::Completed}, {"B", JobSiteState::Completed}, {"C", JobSiteState::Active}});
    const std::vector<std::int32_t> areaOne{1};
    for (int i = 0; i < 20; ++i) {
        const Ref<JobSite> found = JobSiteRegistry::FindRandomFreeSite(2, {25, 25}, &areaOne, true);
        ASSERT_TRUE(found);
        EXPECT_NE(found->name, "Held");
        EXPECT_EQ(found->state, JobSiteState::Completed);
    }
    // C is still active from above, so Held is the last site of the category that is not at work,
    // and the filter on area 1 rules it out.
    SetStates({{"A", JobSiteState::Active}, {"B", JobSiteState::Active}});
    EXPECT_FALSE(JobSiteRegistry::FindRandomFreeSite(2, {25, 25}, &areaOne, true)) << "only the reserved one is left";
    // Without a filter the second pass may give the reserved one.
    bool reserved = false;
    // Draws up to 40 times and stops at the first hit. An empty result counts as a miss, which is
    // why the reference is tested before its name is read.
    for (int i = 0; i < 40 && !reserved; ++i) {
        const Ref<JobSite> found = JobSiteRegistry::FindRandomFreeSite(2, {25, 25}, nullptr, true);
        reserved = found && found->name == "Held";
    }
    EXPECT_TRUE(reserved);
    TakeErrors();
}

TEST_F(JobSiteTest, AskingForNoCategoryOrAnUnknownSizeLogsAndGivesNone) {
    // Category 0 stands for no category, so the call is refused with one error before any site is
    // given.
    EXPECT_FALSE(JobSiteRegistry::FindRandomFreeSite(0, {25, 25}, nullptr, true));
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_FALSE(JobSiteRegistry::FindRandomFreeSite(5, {25, 25}, nullptr, true)) << "category 5 has only 50 x 25";
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    // The message has to name the size asked for, so that a job with a wrong size can be traced
    // from the log.
    EXPECT_NE(errors[0].find("25 x 25"), std::string::npos);
    EXPECT_FALSE(JobSiteRegistry::FindRandomFreeSite(2, {25, 25}, nullptr, false)) << "none without ground";
    TakeErrors();
}

TEST_F(JobSiteTest, NamesFindRegisteredSitesAndReservedOnesOnlyWhenAllowed) {
    EXPECT_FALSE(JobSiteRegistry::FindSite("Held", false));
    EXPECT_TRUE(JobSiteRegistry::FindSite("Held", true));
    EXPECT_TRUE(JobSiteRegistry::FindSite("A", false));
    EXPECT_FALSE(JobSiteRegistry::FindSite("Harbour", true));
    // Registering again changes no index.
    const std::size_t count = registry->GetRegistered().size();
    // Save records and debug markers follow the order of registration, so a second registration
    // must not add an entry.
    registry->Register(*Site("A"));
    EXPECT_EQ(registry->GetRegistered().size(), count);
    // A forced site replaces the draw when it fits the request. C has the right category and size;
    // Wide is category 5 and 50 x 25, so it is passed over and the normal draw answers, with A, B
    // and C all free.
    registry->forceSite = true;
    registry->forcedSiteName = "C";
    EXPECT_EQ(JobSiteRegistry::FindRandomFreeSite(2, {25, 25}, nullptr, true)->name, "C");
    registry->forcedSiteName = "Wide";
    EXPECT_TRUE(JobSiteRegistry::FindRandomFreeSite(2, {25, 25}, nullptr, true));
    EXPECT_EQ(TakeErrors().size(), 1u) << "a forced site that does not fit is logged and passed over";
}

TEST_F(JobSiteTest, ATurnedSiteMakesItsTilesAndATurnedLocationAndItsBorderIsCapped) {
    const Ref<JobSite> wide = Site("Wide");
    wide->SetState(JobSiteState::Active, false);
    // The quarter turn lays the 50 m width along z. Around the centre (437.5, 125) the plot covers
    // x 425 to 450 and z 100 to 150, which is two tiles of 25 m.
    EXPECT_TRUE(wide->IsRotatedSideways());
    ASSERT_EQ(wide->GetTiles().size(), 2u);
    EXPECT_TRUE(wide->IsGroundReady());
    const Ref<Location> location = wide->GetLocation();
    ASSERT_TRUE(location);
    EXPECT_EQ(location->kind, LocationKind::JobSite);
    // Each point lies 20 m from the centre, beyond the half length of 12.5 but within the half
    // width of 25. Without the turn both answers would be the other way round.
    EXPECT_TRUE(location->ContainsPoint({437.5f, 32, 145})) << "50 m along z";
    EXPECT_FALSE(location->ContainsPoint({457.5f, 32, 125})) << "25 m along x";
    const GroundTileTable& table = GroundTileManager::Table();
    // The plot runs from z 100 to 150: its edge cell is capped and drawn as no ground, the third row only capped,
    // and a metre in the ground is free.
    EXPECT_EQ(table.GetCellFlagsAt({437.5f, 32, 100.1f}) & (kCellHeightCap | kCellNoGround),
              kCellHeightCap | kCellNoGround);
    EXPECT_EQ(table.GetCellFlagsAt({437.5f, 32, 100.5f}) & (kCellHeightCap | kCellNoGround), kCellHeightCap);
    // Masking with the two border flags keeps any other flag on the cell out of the comparison.
    EXPECT_EQ(table.GetCellFlagsAt({437.5f, 32, 101.2f}) & (kCellHeightCap | kCellNoGround), 0);
    EXPECT_EQ(registry->GetActiveSites().size(), 1u);

    // Giving the site up undoes all that starting it made: the location, both in the site and in
    // the manager, the tiles and the entry among the active sites.
    wide->SetState(JobSiteState::Free, false);
    EXPECT_FALSE(wide->GetLocation());
    EXPECT_FALSE(LocationManager::Instance()->FindLocation("Wide"));
    EXPECT_TRUE(wide->GetTiles().empty());
    EXPECT_TRUE(registry->GetActiveSites().empty());

    const Ref<JobSite> narrow = Site("Narrow");
    narrow->SetState(JobSiteState::Active, false);
    EXPECT_TRUE(narrow->GetTiles().empty()) << "a site under 25 m makes no ground";
    EXPECT_TRUE(narrow->GetTileKeys().empty());
}

TEST_F(JobSiteTest, CompletingDeletesTheGroundFilesAndGivingUpKeepsThem) {
    GroundTileTable& table = GroundTileManager::Table();
    const Ref<JobSite> a = Site("A");
    a->SetState(JobSiteState::Active, false);
    ASSERT_EQ(a->GetTiles().size(), 1u);
    // Saved by hand so that a file exists; otherwise neither giving up nor completing would have
    // anything to keep or delete.
    ASSERT_TRUE(a->GetTiles()[0]->Save(false));
    // Tile indices count squares of 25 m: 112.5 / 25 = 4.5, so the site at (112.5, 112.5) stands
    // on tile (4, 4).
    const auto path = table.GetTileSavePath(4, 4);
    ASSERT_TRUE(std::filesystem::exists(path));
    a->SetState(JobSiteState::Free, false);
    EXPECT_TRUE(std::filesystem::exists(path)) << "given up";
    a->SetState(JobSiteState::Active, false);
    a->SetState(JobSiteState::Completed, false);
    EXPECT_FALSE(std::filesystem::exists(path)) << "completed";
}

TEST_F(JobSiteTest, GroundTheWorldLaidIsWorkedAsItStandsAndLeftToTheWorld) {
    GroundTileTable& table = GroundTileManager::Table();
    // The tile is there before the site starts, so the site borrows it instead of making its own.
    // The checks that follow all hang on this order.
    GroundTile& laid = table.CreateTile(4, 4, 0, true, 1, false, 32);
    ASSERT_TRUE(laid.Save(false));
    const auto path = table.GetTileSavePath(4, 4);
    const Vector3 dug{112.5f, 32, 112.5f};
    // Half a metre below the 32 m of the saved tile. Had the start read the file again or made a
    // new tile, the height would be back at 32.
    table.SetHeightAt(1, true, dug, 31.5f); // not saved yet
    const Ref<JobSite> a = Site("A");
    a->SetState(JobSiteState::Active, false);
    EXPECT_EQ(a->GetTiles(), std::vector{&laid});
    EXPECT_NEAR(table.GetCellHeightAt(dug), 31.5f, 1e-3f) << "nothing dug is thrown away";
    // x 100.1 is in the outer cell of the plot, which a site's own tile would mark as capped and
    // without ground.
    EXPECT_EQ(table.GetCellFlagsAt({100.1f, 32, 112.5f}) & (kCellHeightCap | kCellNoGround), 0) << "no border";
    a->SetState(JobSiteState::Active, false);
    EXPECT_EQ(a->GetTiles().size(), 1u) << "a second start keeps the one tile";
    // A tile read anew (a stage put back to its start) is the one the site hands out from then on.
    GroundTile& again = table.CreateTile(4, 4, 0, true, 1, false, 32);
    // The site has not been started again since the tile was replaced, so GetTiles has to give
    // what the table holds now and not a pointer kept from the start.
    EXPECT_EQ(a->GetTiles(), std::vector{&again});

    // On its own ground, completing would delete the tile's file. Here the ground is borrowed, so
    // the site just lets go of it, and tile and file both stay.
    a->SetState(JobSiteState::Completed, false);
    EXPECT_EQ(table.GetRootByIndex(4, 4), &again) << "the world keeps its ground";
    EXPECT_TRUE(std::filesystem::exists(path)) << "and its file";
    EXPECT_TRUE(a->GetTiles().empty());
    EXPECT_FALSE(a->IsBorrowedTile({4, 4}));
    // Once the site has let it go, the tile is not the site's to remove.
    a->SetState(JobSiteState::Free, false);
    EXPECT_EQ(table.GetRootByIndex(4, 4), &again);
}

TEST_F(JobSiteTest, APlotsCoverStandsAsideOnlyWhileATileLiesUnderIt) {
    // Covers are known by the hash of their mesh name, which is built from the tile index, so the
    // helper can ask about any square.
    const auto aside = [](IntPoint tile) {
        return GroundCovers::IsSteppedAside(AssetStreamer::NameHash(GroundCovers::MeshName(tile)));
    };
    const Ref<JobSite> a = Site("A");
    EXPECT_FALSE(aside({4, 4}));
    a->SetState(JobSiteState::Active, false);
    EXPECT_TRUE(aside({4, 4})) << "the site's tile draws the ground";
    // Tile (8, 4) is the square of site B: 212.5 / 25 = 8.5 and 112.5 / 25 = 4.5.
    EXPECT_FALSE(aside({8, 4})) << "and no other square's cover moves";
    a->SetState(JobSiteState::Free, false);
    EXPECT_FALSE(aside({4, 4})) << "given up, the pad is whole again";
    a->SetState(JobSiteState::Active, false);
    a->SetState(JobSiteState::Completed, false);
    EXPECT_FALSE(aside({4, 4})) << "completed";

    // Ground the world laid stays when the site that borrowed it is done, and so the cover stays aside.
    GroundTileTable& table = GroundTileManager::Table();
    table.CreateTile(4, 4, 0, true, 1, false, 32);
    a->SetState(JobSiteState::Active, false);
    a->SetState(JobSiteState::Completed, false);
    EXPECT_TRUE(aside({4, 4}));
    // The cover follows the tile and not the site: A is already completed, and it is the removal
    // of the world's tile that brings the cover back.
    table.RemoveTile(4, 4, false);
    EXPECT_FALSE(aside({4, 4}));

    // A company loaded with a job running lays the site's tile again once its mission starts it; one loaded without
    // leaves the pad whole.
    Site("B")->SetState(JobSiteState::Active, false);
    // Taken while B is active. Removing the tiles and resetting the site then stand for a fresh
    // load, with the stored records as all that remains.
    const std::vector<JobSiteRecord> saved = registry->BuildSaveRecords();
    table.RemoveAllTiles();
    Site("B")->ResetRuntimeState();
    EXPECT_FALSE(aside({8, 4}));
    registry->ApplySaveRecords(saved);
    EXPECT_FALSE(aside({8, 4})) << "the stored active site waits for its mission";
    Site("B")->SetState(JobSiteState::Active, false);
    EXPECT_TRUE(aside({8, 4}));
    // Loading a record that says free takes down the running site's tile too, so nothing of the
    // earlier company stays on the plot.
    registry->ApplySaveRecords(std::vector<JobSiteRecord>{{"B", JobSiteState::Free, ""}});
    EXPECT_FALSE(aside({8, 4}));
}

TEST_F(JobSiteTest, CompletingReleasesOnlyReservedSites) {
    const Ref<JobSite> held = Site("Held");
    const Ref<JobSite> a = Site("A");
    // Releaser lists both Held and A. A is completed first, so that one listed site is reserved
    // and the other is not when the release runs.
    a->SetState(JobSiteState::Completed, false);
    Site("Releaser")->SetState(JobSiteState::Completed, false);
    EXPECT_EQ(held->state, JobSiteState::Free);
    // The lookup that leaves out reserved sites finds Held now, which it could not do before the
    // release.
    EXPECT_TRUE(JobSiteRegistry::FindSite("Held", false));
    EXPECT_EQ(a->state, JobSiteState::Completed) << "a site that is not reserved is left alone";
}

TEST_F(JobSiteTest, ReservedAgainWithoutForceChangesNothing) {
    const Ref<JobSite> held = Site("Held");
    held->resultName = "kept";
    held->SetState(JobSiteState::Reserved, false);
    EXPECT_EQ(held->state, JobSiteState::Reserved);
    // Going active gives the site a location, so the move back to reserved below has one to take
    // away.
    held->SetState(JobSiteState::Active, true);
    EXPECT_EQ(held->state, JobSiteState::Active);
    held->SetState(JobSiteState::Reserved, true);
    EXPECT_FALSE(held->GetLocation());
}

TEST_F(JobSiteTest, TheSaveRecordsRoundTripAndAStoredActiveSiteWaitsForItsMission) {
    SetStates({{"A", JobSiteState::Completed}, {"B", JobSiteState::Active}});
    Site("A")->resultName = "dig_pit";
    const std::vector<JobSiteRecord> records = registry->BuildSaveRecords();
    ASSERT_EQ(records.size(), registry->GetRegistered().size());
    // Records follow the order of registration, and A is the first site in the scene.
    EXPECT_EQ(records[0], (JobSiteRecord{"A", JobSiteState::Completed, "dig_pit"}));
    const auto bytes = BinarySerializer::ToBytes(records);
    const auto read = BinarySerializer::Deserialize<std::vector<JobSiteRecord>>(bytes);
    EXPECT_EQ(read, records);
    // A record that is not completed writes no result, and reads none.
    const JobSiteRecord free{"B", JobSiteState::Free, "ignored"};
    EXPECT_EQ(BinarySerializer::Deserialize<JobSiteRecord>(BinarySerializer::ToBytes(free)).resultName, "");

    // Both sites are set free first, so that what is read below can come from the stored records
    // alone.
    SetStates({{"A", JobSiteState::Free}, {"B", JobSiteState::Free}});
    const std::vector<JobSiteRecord> stored{{"A", JobSiteState::Reserved, ""},
                                            {"A", JobSiteState::Completed, "level_plot"},
                                            {"B", JobSiteState::Active, ""}};
    // Applied in list order: A becomes reserved and then completed, with the result of its second
    // record. B's stored active state is not taken up, since its mission is what starts it.
    registry->ApplySaveRecords(stored);
    EXPECT_EQ(Site("A")->state, JobSiteState::Completed) << "the later record last";
    EXPECT_EQ(Site("A")->resultName, "level_plot");
    EXPECT_EQ(Site("B")->state, JobSiteState::Free);
}

TEST_F(JobSiteTest, EachStateShowsItsSceneryAndALateArrivalIsNotShown) {
    const Ref<JobSite> a = Site("A");
    // Scenery is loaded over several frames, so the site has nothing to check right after the
    // set-up.
    RunFrames(10);
    ASSERT_TRUE(a->GetScenery()) << a->ContentPath(0);
    EXPECT_EQ(a->GetScenery()->Name(), "A Idle");
    // No frame runs between the two changes, so the works are still on their way when the site is
    // finished. If they were shown on arrival, they would stand where the result belongs.
    a->SetState(JobSiteState::Active, false);
    a->SetState(JobSiteState::Completed, false); // before the works have come
    RunFrames(10);
    ASSERT_TRUE(a->GetScenery());
    EXPECT_EQ(a->GetSceneryVariant(), 2);
    EXPECT_EQ(a->GetScenery()->GetTransform().Position(), a->GetTransform().Position());
    // A finished site with no result to show is free again.
    const Ref<JobSite> wide = Site("Wide");
    // Wide names no result and there is no plain one for its size, so completing it falls through
    // to free.
    wide->SetState(JobSiteState::Completed, false);
    EXPECT_EQ(wide->state, JobSiteState::Free);
}

TEST_F(JobSiteTest, DebugMarkersStandOverEverySiteUntilSwitchedOff) {
    // The first call puts up a marker for each registered site, in the registry's order and named
    // after the site; the second removes them all.
    JobSiteRegistry::ToggleDebugMarkers();
    EXPECT_TRUE(registry->IsDebugMarkersOn());
    ASSERT_EQ(registry->GetDebugMarkers().size(), registry->GetRegistered().size());
    EXPECT_EQ(registry->GetDebugMarkers()[0]->Name(), "A");
    EXPECT_EQ(registry->GetDebugMarkers()[0]->GetTransform().Position(), Site("A")->GetTransform().Position());
    JobSiteRegistry::ToggleDebugMarkers();
    EXPECT_TRUE(registry->GetDebugMarkers().empty());
}

// The company's building plot with a site for each site stage's finished work, and another plot in a cell of its own.
constexpr const char* kBuildingSites = R"(
children:
  - name: Ground
    GroundTileManager: {priority: 1}
  - name: Locations
    LocationManager:
      priority: 2
      locations:
        - {name: WestPlot, kind: StageYard, requiredStage: 2, position: [-165, 32, 140],
           outline: [[-175, 32, 130], [-155, 32, 130], [-155, 32, 150], [-175, 32, 150]]}
  - name: Job Sites
    JobSiteRegistry: {priority: 3}
    children:
      - {name: Slab, position: [120, 32, 80], JobSite: {name: BuildingFoundations, category: 9, preparesGround: false}}
      - {name: Shell, position: [120, 32, 80], JobSite: {name: BuildingShell, category: 9, preparesGround: false}}
      - {name: Roof, position: [120, 32, 80], JobSite: {name: BuildingRoof, category: 9, preparesGround: false}}
      - {name: Far, position: [412.5, 32, 112.5], JobSite: {name: Far, category: 9, state: Completed, resultName: far}}
)";

// Slab, shell and roof stand on one spot, so their finished work gathers in one cell, while Far is
// loaded as already completed with a result of its own in another cell.
class SiteStageTest : public LocationTest {
protected:
    SiteStageTest() {
        // The file names are the result names: a completed BuildingShell holds the result
        // building_shell, and that prefab is what gets put up.
        WriteContent("jobsites/results/building_foundations.prefab.yaml", "name: Slab Done\n");
        WriteContent("jobsites/results/building_shell.prefab.yaml", "name: Shell Done\n");
        WriteContent("jobsites/results/building_roof.prefab.yaml", "name: Roof Done\n");
        WriteContent("jobsites/results/far.prefab.yaml", "name: Far Done\n");
        Spawn(kBuildingSites);
        RunFrames(3);
        const Ref<JobSiteRegistry> registry = JobSiteRegistry::Instance();
        registry->StartCoroutine(registry->PrepareAll());
        RunFrames(3);
        TakeErrors();
    }

    static std::vector<std::string> SceneryOf(IntPoint cell) {
        std::vector<std::string> names;
        for (const Ref<GameObject>& root : AreaBaker::CellScenery(cell)) {
            names.push_back(root->Name());
        }
        // Sorted so that the tests compare which pieces stand in a cell and do not depend on the
        // order the baker lists them in.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(SiteStageTest, ANewSiteStageCompletesTheSitesOfTheStepsBeforeItAndTheBakeSeesWhatTheyPutUp) {
    const Ref<LocationManager> locations = LocationManager::Instance();
    locations->SetSiteStage(1, false);
    RunFrames(5);
    EXPECT_TRUE(SceneryOf({0, 0}).empty()) << "nothing finished yet";

    // Goes from 1 straight to 3, so both steps passed on the way have to be completed: foundations
    // for stage 2 and shell for stage 3. The roof belongs to stage 4 and stays free.
    locations->SetSiteStage(3, false);
    EXPECT_EQ(JobSiteRegistry::FindSite("BuildingFoundations", true)->state, JobSiteState::Completed);
    EXPECT_EQ(JobSiteRegistry::FindSite("BuildingShell", true)->resultName, "building_shell");
    EXPECT_EQ(JobSiteRegistry::FindSite("BuildingRoof", true)->state, JobSiteState::Free);
    // The states above have changed already, but the finished pieces must load before the bake can
    // see them.
    RunFrames(5);
    EXPECT_EQ(SceneryOf({0, 0}), (std::vector<std::string>{"Shell Done", "Slab Done"}))
        << "each stands on its site and throws its shadow into the cell's bake";
    EXPECT_EQ(SceneryOf({2, 0}), (std::vector<std::string>{"Far Done"})) << "a site in another cell, in that cell";

    locations->SetSiteStage(4, false);
    RunFrames(5);
    EXPECT_EQ(SceneryOf({0, 0}).size(), 3u) << "the building stands whole";
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(SiteStageTest, EachNewStageOfTheBuildingIsToldByTheWorkJustFinished) {
    // The popups have to be in the scene before the dialog view can be fetched from their manager.
    Instantiate(Resources::LoadPrefab("ui/popups/popups"));
    RunFrames();
    const DialogView* dialog = PopupManager::Instance()->dialogView.Get();
    const Ref<LocationManager> locations = LocationManager::Instance();
    GameState& profile = SaveSlotManager::GetCurrentGameState();
    // Starts the profile one stage below the first in the list, so that stage 2 counts as new.
    profile.SetSiteStage(1);
    for (const auto& [stage, title] :
         {std::pair(2, text::kFoundationsDone), std::pair(3, text::kShellDone), std::pair(4, text::kRoofDone)}) {
        locations->SetSiteStage(stage, true);
        RunFrames();
        ASSERT_TRUE(dialog->IsOpen()) << stage;
        // The dialog splits its title between two text fields, so they are joined with a space
        // before the comparison with the whole title.
        const std::string shown = dialog->titleFirst->GetText() + " " + dialog->titleRest->GetText();
        EXPECT_EQ(shown, Localization::GetText(title)) << stage;
        // With true as the second argument the new stage is also written to the company's profile.
        EXPECT_EQ(profile.GetSiteStage(), stage);
        // Closed before the next stage, so that the open dialog seen in the next round belongs to
        // that stage.
        PopupManager::CloseDialog();
        RunFrames(2);
    }
    // Laid again at the stage it has, as a load does, the building tells nothing.
    locations->SetSiteStage(4, true);
    RunFrames();
    EXPECT_FALSE(dialog->IsOpen());
    TakeErrors();
}

TEST_F(SiteStageTest, TheNewStagesMessageSendsThePlayerToExpandOnlyWhileTheCompanyHasNotExpandedThere) {
    Instantiate(Resources::LoadPrefab("ui/popups/popups"));
    RunFrames(1);
    // Reads the texts still waiting in the queue. No frame is run between the stage change and
    // this call.
    const auto messages = [] {
        std::vector<std::string> texts;
        for (const DialogData& dialog : PopupManager::Instance()->dialogView->Queue()) {
            texts.push_back(dialog.text);
        }
        return texts;
    };
    GameState& profile = SaveSlotManager::GetCurrentGameState();
    const Ref<LocationManager> locations = LocationManager::Instance();
    // WestPlot requires stage 2, so at stage 1 the company has not expanded there and the message
    // asks for it.
    profile.SetEvoStage(1);
    profile.SetSiteStage(1);
    locations->SetSiteStage(2, true);
    const std::string westPlot = LocationManager::Lookup("WestPlot")->GetDisplayName();
    EXPECT_EQ(westPlot, "West plot");
    EXPECT_EQ(messages(), std::vector<std::string>{Localization::Format(text::kSiteStageReached, westPlot)})
        << "the plot of stage 2 waits to be bought, and the message names it";
    // Without this the first message would still be waiting and the check for an empty queue below
    // would fail.
    PopupManager::Instance()->dialogView->ClearQueue();

    // The developer menu's stage expands to the plot first, then moves the building on.
    profile.SetEvoStage(3);
    locations->SetSiteStage(3, true);
    EXPECT_TRUE(messages().empty()) << "the plot is the company's already: its menu opens it, there is no expanding";
    EXPECT_EQ(profile.GetSiteStage(), 3);
    EXPECT_EQ(JobSiteRegistry::FindSite("BuildingShell", true)->state, JobSiteState::Completed);
    EXPECT_TRUE(TakeErrors().empty());
}

TEST(SiteStageOfFinishedWorkTest, AStoredStageMovesOnForEachStepWhoseWorkIsAmongTheCompletedJobs) {
    const std::string slab = "building_foundations";
    const std::string walls = "building_shell";
    const std::string roof = "building_roof";
    struct Case {
        std::int32_t stored;
        std::vector<std::string> completed;
        std::int32_t loaded;
    };
    // The stage rises by one for as long as the next step's work is in the list. From 1 with all
    // three jobs: the slab gives 2, the walls 3, the roof 4. A stored 2 needs the walls alone, as
    // the slab lies behind it. Stage 4 has no further step, and a stored 0 stays 0 even with the
    // slab done.
    const std::vector<Case> cases{
        {1, {}, 1},
        {1, {"dig_pit", slab}, 2},
        {1, {roof, walls, slab}, 4}, // each step in turn, whatever the order of the list
        {1, {walls, roof}, 1},       // the walls wait for the slab
        {2, {walls}, 3},
        {3, {slab, walls}, 3},
        {4, {slab, walls, roof}, 4},
        {0, {slab}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConstructionStages::SiteStageOfFinishedWork(c.stored, c.completed), c.loaded)
            << "stored " << c.stored << " with " << c.completed.size() << " jobs done";
    }
}

} // namespace
} // namespace sitework::test
