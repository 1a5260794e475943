#include "career/achievements/achievement.h"
#include "career/achievements/achievement_catalogue.h"
#include "career/achievements/achievement_manager.h"
#include "career/save/save_file_store.h"
#include "data/save/save_section.h"
#include "data/serializer/binary_serializer.h"
#include "foundation/events/event_channel_registry.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_manager.h"
#include "ground/work/ground_work_area.h"
#include "ground/work/work_area_mesh.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "locations/job_sites/job_site.h"
#include "locations/job_sites/job_site_registry.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_manager.h"
#include "missions/data/mission_progress_record.h"
#include "missions/markers/ground_mark_strip.h"
#include "missions/mission_fixture.h"
#include "missions/objectives/ground_work_objective.h"
#include "missions/objectives/mission_objective.h"
#include "missions/objectives/surface_cover_objective.h"
#include "missions/offers/mission_offer_generator.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_interface.h"
#include "missions/runtime/mission_stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace sitework::test {
namespace {

constexpr float kYard = 32.0f;
constexpr float kFrameSeconds = 1.0f / 30;

/// The yard's dig site, two flat tiles at the yard's height laid for good, the two plots over it as the game scene
/// places them, and the two jobs played on them, loaded as the mission manager loads them. The machines themselves
/// are not in the scene: the goals about them are met by hand, the ground work is done on the ground.
class YardMissionTest : public MissionTest {
protected:
    /// `missions` is the manager's list of names; `moreSites` lists job sites beside the yard's.
    explicit YardMissionTest(std::string_view missions = "[dig_pit, level_plot]", std::string_view moreSites = "") {
        Spawn(std::string(R"(
children:
  - {name: Ground, GroundTileManager: {priority: 1}}
  - {name: Locations, LocationManager: {priority: 2}}
  - name: Job Sites
    JobSiteRegistry: {priority: 3}
    children:
      - {name: West, position: [37.5, 32, 53], JobSite: {name: YardDigWest, category: 4, areaId: 1}}
      - {name: East, position: [62.5, 32, 53], JobSite: {name: YardDigEast, category: 4, areaId: 1}}
)") + std::string(moreSites));
        manager = Spawn("MissionManager: {priority: 4, missionNames: " + std::string(missions) + "}")
                      .GetComponent<MissionManager>();
        RunFrames(3);
        TakeErrors();
        GroundTileManager::Table().slidingEnabled = false;
        GroundTileManager::Table().CreateTile(1, 2, 0, true, 1, false, kYard);
        GroundTileManager::Table().CreateTile(2, 2, 0, true, 1, false, kYard);
        JobSiteRegistry::Instance()->StartGame();
    }

    /// Starts the job as a start behind the loading screen does, or restores it from a saved record.
    Ref<Mission> Start(std::string name, std::optional<MissionProgressRecord> saved = std::nullopt) {
        manager->StartCoroutine(manager->CreateLoadRoutine(std::move(name), std::nullopt, std::move(saved)));
        RunFrames(2);
        const Ref<Mission> mission = MissionManager::GetCurrentMission();
        PlayFrames(mission, 3);
        TakeWarnings();
        ExpectOnlyMissedMachines();
        return mission;
    }

    /// The scene has no machines and no cargo store: the errors logged so far may only say that a machine's part or
    /// load or a piece's place was missed, as a job's tipper that it empties before the dig.
    void ExpectOnlyMissedMachines() {
        for (const std::string& error : TakeErrors()) {
            EXPECT_TRUE(error.find("is not in the world") != std::string::npos ||
                        error.find("to fill") != std::string::npos || error.find("found no place") != std::string::npos)
                << error;
        }
    }

    Ref<MissionManager> manager;

    /// The active objectives of the current stage, sub-objectives included.
    static std::vector<Ref<MissionObjective>> Active(const Ref<Mission>& mission) {
        std::vector<Ref<MissionObjective>> active;
        if (const Ref<MissionStage> stage = mission->GetCurrentStage()) {
            for (const Ref<MissionObjective>& objective : stage->GetAllObjectives()) {
                if (objective->GetState() == ObjectiveRunState::Active) {
                    active.push_back(objective);
                }
            }
        }
        return active;
    }

    /// Plays the stage: every goal about machines is met at once, every ground goal has `share` of its cells worked
    /// and every road goal `share` of its surface's points, as its machine would work them; repeated until the stage
    /// changes or nothing is left to do: long enough for a camera's flight over the site, which holds the steps after
    /// it for some seconds.
    void PlayStage(const Ref<Mission>& mission, float share) {
        const std::int32_t stageIndex = mission->GetCurrentStageIndex();
        for (int round = 0; round < 40 && mission && mission->GetCurrentStageIndex() == stageIndex; ++round) {
            for (const Ref<MissionObjective>& objective : Active(mission)) {
                if (auto* ground = dynamic_cast<GroundWorkObjective*>(objective.Get())) {
                    Work(*ground, share);
                    // The ground's own updates run once a game is loaded; here the test runs them.
                    GroundTileManager::Table().Update(kFrameSeconds, false);
                } else if (const auto* road = dynamic_cast<const SurfaceCoverObjective*>(objective.Get())) {
                    WorkSurface(*mission, *road, share);
                } else {
                    objective->CompleteNow();
                }
            }
            PlayFrames(mission, 8);
        }
        TakeWarnings();
        ExpectOnlyMissedMachines();
    }

    /// Works the first `share` of each tile's target cells to their targets, or marks them as rolled.
    static void Work(GroundWorkObjective& objective, float share) {
        for (const TileWorkEntry& entry : objective.tileWork) {
            ASSERT_NE(entry.tile, nullptr);
            GroundTile& top = entry.tile->GetTopTile();
            const std::size_t count = static_cast<std::size_t>(std::ceil(share * entry.targetCells.size()));
            for (std::size_t i = 0; i < count; ++i) {
                const std::int32_t cell = entry.targetCells[i];
                const std::int32_t col = cell % top.cellsX;
                const std::int32_t row = cell / top.cellsX;
                if (objective.GetWorkKind() == GroundWorkObjective::kSetFlag) {
                    top.SetCellFlags(col, row, static_cast<std::uint16_t>(objective.GetWorkParameter()), true);
                } else {
                    top.SetHeight(col, row, 1, true, entry.area->GetWorkTarget(col, row));
                }
            }
        }
    }

    /// Moves the first `share` of the road's points to the state that its tool gives them: each move must be one
    /// that the surface allows from the state in which the job lays it.
    static void WorkSurface(const Mission& mission, const SurfaceCoverObjective& road, float share) {
        const Ref<GameObject> object = mission.FindObject(road.objectKey);
        ASSERT_TRUE(object) << road.objectKey;
        const Ref<WorkAreaMesh> surface = object->GetComponent<WorkAreaMesh>();
        ASSERT_TRUE(surface && surface->IsPrepared());
        const auto count = static_cast<std::int32_t>(std::ceil(share * surface->GetStates().size()));
        for (std::int32_t vertex = 0; vertex < count; ++vertex) {
            ASSERT_TRUE(surface->SetVertexState(vertex, surface->targetState)) << "point " << vertex;
        }
    }

    static float HeightAt(float x, float z) { return GroundTileManager::Table().GetCellHeightAt({x, kYard, z}); }

    static std::size_t Listeners() {
        return EventChannelRegistry::MachineLocationChanged.Count() +
               EventChannelRegistry::MachineStateChanged.Count() + EventChannelRegistry::MachineLoadChanged.Count() +
               EventChannelRegistry::HookLoadChanged.Count() + EventChannelRegistry::GameplayAction.Count() +
               EventChannelRegistry::InterfaceEvent.Count() + EventChannelRegistry::NavigationTargetChanged.Count();
    }

    static std::size_t MarkerCount() {
        std::size_t count = 0;
        for (const Ref<GameObject>& root : RootObjects()) {
            count += root->GetComponentsInChildren<GroundMarkStrip>(true).size();
        }
        return count;
    }
};

TEST_F(YardMissionTest, ThePitIsDugIntoShapeAndPaid) {
    const std::int32_t moneyBefore = Profile().GetMoney();
    const Ref<Mission> mission = Start("dig_pit");
    ASSERT_TRUE(mission);
    // Its plot is the named one, over the tile that the world laid: the job works that ground as it stands.
    const Ref<JobSite> plot = mission->GetJobSite();
    ASSERT_TRUE(plot);
    EXPECT_EQ(plot->name, "YardDigWest");
    EXPECT_EQ(plot->state, JobSiteState::Active);
    EXPECT_EQ(mission->GetSiteTiles(), std::vector{GroundTileManager::Table().GetRootByIndex(1, 2)});
    PlayStage(mission, 1.0f);

    ASSERT_TRUE(mission);
    ASSERT_EQ(mission->GetCurrentStageIndex(), 1);
    EXPECT_GT(MarkerCount(), 0u);

    // Nine tenths dug is done: the end writes the whole pit to its depth and takes the plan off the ground.
    PlayStage(mission, 0.92f);
    PlayFrames(mission, 10);
    EXPECT_FALSE(mission);
    EXPECT_EQ(Profile().GetMoney(), moneyBefore + 150 + 250 + 100 + 3200 + 800);
    EXPECT_NEAR(HeightAt(36.7f, 61.2f), kYard - 0.4f, 1e-3f);
    EXPECT_NEAR(HeightAt(35.3f, 59.7f), kYard - 0.4f, 1e-3f);
    EXPECT_NEAR(HeightAt(39.0f, 62.0f), kYard, 1e-3f);
    EXPECT_EQ(plot->state, JobSiteState::Free) << "a plot with no built result of its own is free again";
    ASSERT_TRUE(GroundTileManager::Table().GetRootByIndex(1, 2)) << "the world's ground stays, pit and all";
    EXPECT_TRUE(GroundTileManager::Table().GetRootByIndex(1, 2)->WorkAreas().empty());
    EXPECT_EQ(Listeners(), 0u);
    EXPECT_EQ(MarkerCount(), 0u);
}

TEST_F(YardMissionTest, ThePlotIsFilledGradedAndRolled) {
    const std::int32_t moneyBefore = Profile().GetMoney();
    const Ref<Mission> mission = Start("level_plot");
    ASSERT_TRUE(mission);
    // Either free plot of the yard will do; the work is the same on each, from the plot's own corner.
    const Ref<JobSite> site = mission->GetJobSite();
    ASSERT_TRUE(site);
    const float east = site->GetTransform().Position().x - 62.5f;
    for (int stage = 0; stage < 3 && mission; ++stage) {
        PlayStage(mission, 0.95f);
    }
    PlayFrames(mission, 10);
    EXPECT_FALSE(mission);
    EXPECT_EQ(Profile().GetMoney(), moneyBefore + 150 + 1600 + 2000 + 150 + 1400);
    EXPECT_NEAR(HeightAt(61.0f + east, 58.0f), kYard + 0.1f, 1e-3f);
    const GroundTile* plot = GroundTileManager::Table().GetRootByIndex(east < 0 ? 1 : 2, 2);
    ASSERT_TRUE(plot);
    EXPECT_NE(plot->GetTopTile().GetCellFlags(60, 40) & kCellMarkGreen, 0);
    EXPECT_EQ(Listeners(), 0u);
    EXPECT_EQ(MarkerCount(), 0u);
}

TEST_F(YardMissionTest, AnAbortedJobLeavesNothingBehindAndCanBeTakenAgain) {
    for (const std::string prefab : {"dig_pit", "level_plot"}) {
        const Ref<Mission> mission = Start(prefab);
        PlayStage(mission, 1.0f);
        ASSERT_TRUE(mission) << prefab;
        EXPECT_GT(Listeners() + MarkerCount(), 0u) << prefab;
        // Given up: the manager stops updating a mission that it aborts, and the plot is free for the next.
        mission->StartCoroutine(mission->CreateAbortRoutine(false, {}));
        RunFrames(10);
        EXPECT_FALSE(mission) << prefab;
        EXPECT_EQ(Listeners(), 0u) << prefab;
        EXPECT_EQ(MarkerCount(), 0u) << prefab;
        for (const auto& [x, z] : {std::pair{1, 2}, std::pair{2, 2}}) {
            EXPECT_TRUE(GroundTileManager::Table().GetRootByIndex(x, z)->WorkAreas().empty()) << prefab;
        }

        const Ref<Mission> again = Start(prefab);
        ASSERT_TRUE(again) << prefab;
        EXPECT_EQ(again->GetCurrentStageIndex(), 0) << prefab;
        EXPECT_FALSE(Active(again).empty()) << prefab;
        again->StartCoroutine(again->CreateAbortRoutine(false, {}));
        RunFrames(10);
    }
    TakeWarnings();
}

TEST_F(YardMissionTest, ALoadedJobResumesItsStageAndProgressWithoutPayingAgain) {
    const Ref<Mission> mission = Start("dig_pit");
    PlayStage(mission, 1.0f);
    ASSERT_EQ(mission->GetCurrentStageIndex(), 1);
    const Ref<GroundWorkObjective> dig = mission->FindNode("obj3", false).As<GroundWorkObjective>();
    ASSERT_TRUE(dig);
    Work(*dig, 0.5f);
    GroundTileManager::Table().Update(kFrameSeconds, false);
    PlayFrames(mission, 4);
    const float progress = dig->GetRawCompletion();
    EXPECT_GT(progress, 0.4f);
    EXPECT_LT(progress, 0.7f);
    const std::int32_t money = Profile().GetMoney();

    // Quit: the save holds the mission's state; the mission goes with the scene.
    const Bytes saved = BinarySerializer::ToBytes(mission->MakeState());
    Destroy(&mission->GetGameObject());
    PlayFrames({}, 2);

    const Ref<Mission> loaded = Start("dig_pit", BinarySerializer::Deserialize<MissionProgressRecord>(saved));
    // The restored area is measured again, a slice a frame.
    for (int frame = 0; frame < 3; ++frame) {
        GroundTileManager::Table().Update(kFrameSeconds, false);
    }
    PlayFrames(loaded, 3);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetCurrentStageIndex(), 1);
    const Ref<GroundWorkObjective> restored = loaded->FindNode("obj3", false).As<GroundWorkObjective>();
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->GetState(), ObjectiveRunState::Active);
    EXPECT_NEAR(restored->GetRawCompletion(), progress, 0.02f);
    EXPECT_EQ(Profile().GetMoney(), money);
    TakeWarnings();
}

/// The HUD's two job bars as the mission fills them.
class ProgressBars final : public Behaviour, public IMissionProgressView {
public:
    float job = -1.0f;
    float stage = -1.0f;

    void SetMissionProgress(float progress, float stageRatio) override {
        job = progress;
        stage = stageRatio;
    }
};

TEST_F(YardMissionTest, ALoadedJobShowsTheJobsAndTheStagesShareDoneAsBeforeTheSave) {
    const Ref<ProgressBars> bars = &Spawn("name: Bars").AddComponent<ProgressBars>();
    MissionInterface::SetProgressView(bars);
    const Ref<Mission> mission = Start("dig_pit");
    PlayStage(mission, 1.0f);
    ASSERT_EQ(mission->GetCurrentStageIndex(), 1);
    const Ref<GroundWorkObjective> dig = mission->FindNode("obj3", false).As<GroundWorkObjective>();
    ASSERT_TRUE(dig);
    Work(*dig, 0.5f);
    GroundTileManager::Table().Update(kFrameSeconds, false);
    PlayFrames(mission, 4);
    const float job = bars->job;
    const float stage = bars->stage;
    EXPECT_NEAR(job, mission->GetProgress(), 1e-5f);
    EXPECT_GT(job, stage) << "the first stage is done, so the job is further on than the stage at hand";
    EXPECT_GT(stage, 0.2f);

    const Bytes saved = BinarySerializer::ToBytes(mission->MakeState());
    Destroy(&mission->GetGameObject());
    PlayFrames({}, 2);
    bars->job = bars->stage = -1.0f;

    // In a game the ground measures the restored area again, a slice a frame, while the job is being restored.
    manager->StartCoroutine(manager->CreateLoadRoutine("dig_pit", std::nullopt,
                                                       BinarySerializer::Deserialize<MissionProgressRecord>(saved)));
    for (int frame = 0; frame < 8; ++frame) {
        GroundTileManager::Table().Update(kFrameSeconds, false);
        RunFrames(1);
    }
    const Ref<Mission> loaded = MissionManager::GetCurrentMission();
    ASSERT_TRUE(loaded);
    PlayFrames(loaded, 3);
    TakeWarnings();
    EXPECT_NEAR(loaded->GetProgress(), job, 0.02f);
    EXPECT_NEAR(bars->job, job, 0.02f) << "the job bar shows the share done before the save";
    EXPECT_NEAR(bars->stage, stage, 0.02f);
    MissionInterface::SetProgressView({});
    TakeWarnings();
}

TEST_F(YardMissionTest, AJobSavedBeforeItHadAPlotIsRestoredOntoItsPlot) {
    const Ref<Mission> mission = Start("dig_pit");
    PlayStage(mission, 1.0f);
    ASSERT_EQ(mission->GetCurrentStageIndex(), 1);
    MissionProgressRecord saved = mission->MakeState();
    saved.siteName.clear();
    Destroy(&mission->GetGameObject());
    JobSiteRegistry::FindSite("YardDigWest", false)->SetState(JobSiteState::Free, false);
    PlayFrames({}, 2);

    const Ref<Mission> loaded = Start("dig_pit", saved);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetCurrentStageIndex(), 1);
    ASSERT_TRUE(loaded->GetJobSite());
    EXPECT_EQ(loaded->GetJobSite()->name, "YardDigWest");
    EXPECT_EQ(loaded->GetSiteName(), "YardDigWest");
}

TEST_F(YardMissionTest, AnOfferedPlotIsTheJobsThroughASaveAndFreeAgainOnceTheJobIsGivenUp) {
    Spawn("MissionOfferGenerator: {interval: 600, offerConfigs: [{minStage: 1, offersArea1: 2}]}");
    RunFrames(1);
    Profile().GetData().level = 1;
    MissionOfferGenerator::Instance()->Generate();
    const std::shared_ptr<MissionData> offer = MissionManager::GetMissionInfo("level_plot");
    ASSERT_TRUE(offer);
    EXPECT_EQ(MissionManager::GetMissionInfo("dig_pit")->offeredLocationName, "YardDigWest") << "its plot by name";
    const std::string plotName = offer->offeredLocationName;
    const Ref<JobSite> plot = JobSiteRegistry::FindSite(plotName, false);
    ASSERT_TRUE(plot) << "a free plot of its kind and size, chosen with the offer: " << plotName;
    const IntPoint tile{plot->GetTransform().Position().x < 50 ? 1 : 2, 2};
    GroundTile* const ground = GroundTileManager::Table().GetRootByIndex(tile.x, tile.y);
    const auto stored = [] {
        return SaveFileStore::ReadSectionValue<std::vector<JobSiteRecord>>(SaveSection::JobSites)
            .value_or(std::vector<JobSiteRecord>{});
    };
    const auto leaveAndLoad = [this] {
        const Ref<JobSiteRegistry> registry = JobSiteRegistry::Instance();
        for (ManagerBase* leaving :
             {static_cast<ManagerBase*>(manager.Get()), static_cast<ManagerBase*>(registry.Get())}) {
            leaving->StartCoroutine(leaving->Deactivate());
            RunFrames(2);
        }
        EXPECT_FALSE(MissionManager::HasCurrentMission());
        registry->StartGame();
        registry->ReadSaveSection();
        manager->StartCoroutine(manager->CreateRestoreRoutine());
        RunFrames(3);
        TakeWarnings();
    };

    // Taken, the job runs on that plot: active, with its place, its works and the ground under it.
    const Ref<Mission> mission = Start("level_plot");
    ASSERT_TRUE(mission);
    EXPECT_EQ(mission->GetJobSite(), plot);
    EXPECT_EQ(mission->GetSiteName(), plotName);
    EXPECT_EQ(plot->state, JobSiteState::Active);
    ASSERT_TRUE(plot->GetLocation());
    EXPECT_TRUE(plot->GetLocation()->ContainsPoint({plot->GetTransform().Position().x, kYard, 60}));
    EXPECT_EQ(plot->GetSceneryVariant(), 1) << "its works";
    EXPECT_EQ(mission->GetSiteTiles(), std::vector{ground});
    PlayStage(mission, 1.0f);
    ASSERT_EQ(mission->GetCurrentStageIndex(), 1);

    // Saved, left and loaded: the plot waits for its job, which takes it again where it left off.
    SaveFileStore::SaveGame();
    EXPECT_TRUE(std::ranges::count(stored(), JobSiteRecord{plotName, JobSiteState::Active, {}}));
    leaveAndLoad();
    const Ref<Mission> loaded = MissionManager::GetCurrentMission();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetCurrentStageIndex(), 1);
    EXPECT_EQ(loaded->GetJobSite(), plot);
    EXPECT_EQ(plot->state, JobSiteState::Active);
    EXPECT_TRUE(plot->GetLocation());
    EXPECT_EQ(loaded->GetSiteTiles(), std::vector{ground});

    // Given up, the plot is free, its place gone, and the world's ground where it was; so it is saved and loaded.
    loaded->StartCoroutine(loaded->CreateAbortRoutine(false, {}));
    PlayFrames(loaded, 10);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(plot->state, JobSiteState::Free);
    EXPECT_FALSE(plot->GetLocation());
    EXPECT_FALSE(LocationManager::Instance()->FindLocation(plotName));
    EXPECT_EQ(GroundTileManager::Table().GetRootByIndex(tile.x, tile.y), ground);
    SaveFileStore::SaveGame();
    EXPECT_TRUE(std::ranges::count(stored(), JobSiteRecord{plotName, JobSiteState::Free, {}}));
    leaveAndLoad();
    EXPECT_FALSE(MissionManager::HasCurrentMission());
    EXPECT_EQ(plot->state, JobSiteState::Free);
    EXPECT_TRUE(JobSiteRegistry::FindRandomFreeSite(4, {25, 25}, nullptr, true)) << "free to be offered again";
}

} // namespace
} // namespace sitework::test

namespace sitework::test {
namespace {

/// The town's jobs of the later stages, on the plots where the game scene puts them: each is started on its site,
/// its machine goals met by hand and its ground worked as its machine would work it, and it is finished and paid.
class TownMissionTest : public YardMissionTest {
protected:
    TownMissionTest()
        : YardMissionTest(
              "[dozer_training, yard_drain, west_plot_grade, west_plot_trench, north_plot_blocks, excavator_training, "
              "forklift_training, special_bridge, south_plot_fill, south_plot_footing, south_plot_pipes, "
              "excavator_haul, loader_training, special_tower, far_south_supplies, far_south_water, dozer_haul, "
              "roller_training, special_harbour, special_stadium, north_plot_level, crane_training, south_plot_grade, "
              "mobile_crane_training, main_street_milling, main_street_base, main_street_paving, mixer_training, "
              "north_plot_slab, flatbed_training, tipper_training, "
              "low_loader_training, tool_loader_training, tandem_roller_convoy, "
              "steered_low_bed_training, tower_crane_training, west_plot_gravel_pad, yard_roller_fuel, "
              "west_plot_site_road, east_plot_beams, east_plot_blocks, far_north_pipes, south_plot_block_store, "
              "yard_sacks, yard_beams, far_north_trench, far_north_pad, far_north_handover, east_plot_floor, "
              "far_south_drain]",
              R"(      - {name: W, position: [-137.5, 32, 137.5], JobSite: {name: WestJobSite, category: 5, areaId: 2}}
      - {name: N, position: [162.5, 32, 137.5], JobSite: {name: NorthJobSite, category: 5, areaId: 2}}
      - {name: S, position: [-187.5, 32, -162.5], JobSite: {name: SouthJobSite, category: 5, areaId: 3}}
      - {name: E, position: [362.5, 37.36, 87.5],
         JobSite: {name: EastJobSite, category: 5, areaId: 3, preparesGround: false}}
      - {name: EG, position: [387.5, 38.52, 87.5], JobSite: {name: EastGround, category: 5, areaId: 3}}
      - {name: FN, position: [162.5, 37.36, 362.5],
         JobSite: {name: FarNorthJobSite, category: 5, areaId: 4, preparesGround: false}}
      - {name: FNG, position: [137.5, 37.19, 362.5], JobSite: {name: FarNorthGround, category: 5, areaId: 4}}
      - {name: FSG, position: [-387.5, 37.84, -337.5], JobSite: {name: FarSouthGround, category: 5, areaId: 4}}
      - {name: MS, position: [-205, 32, 20],
         JobSite: {name: MainStreetWest, category: 5, areaId: 3, width: 50, length: 25, preparesGround: false}}
)") {}
};

TEST_F(TownMissionTest, EveryTownJobIsPlayedOnItsSiteToItsEndAndPaid) {
    AchievementManager::Get().Initialise(AchievementCatalogue::Defaults());
    const std::pair<std::string_view, std::string_view> jobs[] = {
        {"dozer_training", ""},
        {"yard_drain", "YardDigEast"},
        {"west_plot_grade", "WestJobSite"},
        {"west_plot_trench", "WestJobSite"},
        {"north_plot_blocks", "NorthJobSite"},
        {"excavator_training", ""},
        {"forklift_training", ""},
        {"special_bridge", "NorthJobSite"},
        {"south_plot_fill", "SouthJobSite"},
        {"south_plot_footing", "SouthJobSite"},
        {"south_plot_pipes", "SouthJobSite"},
        {"excavator_haul", ""},
        {"loader_training", ""},
        {"special_tower", "SouthJobSite"},
        {"far_south_supplies", ""},
        {"roller_training", ""},
        {"special_harbour", ""},
        {"special_stadium", ""},
        {"north_plot_level", "NorthJobSite"},
        {"crane_training", ""},
        {"south_plot_grade", "SouthJobSite"},
        {"mobile_crane_training", ""},
        {"main_street_milling", "MainStreetWest"},
        {"main_street_base", "MainStreetWest"},
        {"main_street_paving", "MainStreetWest"},
        {"mixer_training", ""},
        {"north_plot_slab", "NorthJobSite"},
        {"flatbed_training", ""},
        {"tipper_training", ""},
        {"low_loader_training", ""},
        {"tool_loader_training", ""},
        {"tandem_roller_convoy", ""},
        {"steered_low_bed_training", ""},
        {"tower_crane_training", ""},
        {"west_plot_gravel_pad", ""},
        {"yard_roller_fuel", ""},
        {"west_plot_site_road", "WestJobSite"},
        {"east_plot_beams", "EastJobSite"},
        {"east_plot_blocks", "EastJobSite"},
        {"far_north_pipes", "FarNorthJobSite"},
        {"south_plot_block_store", "SouthJobSite"},
        {"yard_sacks", ""},
        {"yard_beams", ""},
        {"far_north_trench", "FarNorthGround"},
        {"far_north_pad", "FarNorthGround"},
        {"far_north_handover", "FarNorthGround"},
        {"east_plot_floor", "EastGround"},
        {"far_south_drain", "FarSouthGround"},
    };
    for (const auto& [name, siteName] : jobs) {
        SCOPED_TRACE(name);
        const std::int32_t moneyBefore = Profile().GetMoney();
        const Ref<Mission> mission = Start(std::string(name));
        ASSERT_TRUE(mission);
        if (!siteName.empty()) {
            const Ref<JobSite> site = mission->GetJobSite();
            ASSERT_TRUE(site);
            EXPECT_EQ(site->name, siteName);
            // A site that lays no ground of its own, as the job sites on the land's rise, has no tile.
            EXPECT_EQ(mission->GetSiteTiles().size(), site->preparesGround ? 1u : 0u);
        }
        for (std::size_t stage = 0; mission && stage < mission->stages.size(); ++stage) {
            PlayStage(mission, 0.95f);
        }
        PlayFrames(mission, 10);
        TakeWarnings();
        ExpectOnlyMissedMachines();
        EXPECT_FALSE(mission) << "the job did not come to its end";
        EXPECT_GT(Profile().GetMoney(), moneyBefore);
        EXPECT_EQ(Listeners(), 0u);
        EXPECT_EQ(MarkerCount(), 0u);
    }
    // The three landmark projects complete the landmarks achievement's tiers; the stadium, the last, has its own.
    const Achievement* landmarks = AchievementManager::Get().Find(AchievementId::SpecialMission);
    const Achievement* stadium = AchievementManager::Get().Find(AchievementId::LastSpecialMission);
    ASSERT_TRUE(landmarks && stadium);
    EXPECT_TRUE(landmarks->IsCompleted());
    EXPECT_TRUE(stadium->IsCompleted());
}

} // namespace
} // namespace sitework::test
