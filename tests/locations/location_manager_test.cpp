#include "career/notifications/reward_notices.h"
#include "career/profile/game_state.h"
#include "career/save/save_file_store.h"
#include "data/config/game_flags.h"
#include "data/datafile/data_file_section.h"
#include "data/localization/localization.h"
#include "data/save/save_section_writers.h"
#include "locations/core/location_manager.h"
#include "locations/location_fixture.h"
#include "locations/menu/location_panel.h"
#include "machines/core/i_gate_marker.h"
#include "machines/core/i_located_cargo.h"
#include "machines/core/i_location_cargo.h"
#include "machines/core/i_location_missions.h"
#include "texts/locations.h"

#include <gmock/gmock.h>

namespace sitework::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A cargo piece that stands where the test puts it.
class TestCargo final : public Trackable, public ILocatedCargo {
public:
    Vector3 position;
    std::vector<std::string> locations;

    Vector3 GetPosition() const override { return position; }
    bool HasLocation(const std::string& name) const override {
        return std::find(locations.begin(), locations.end(), name) != locations.end();
    }
    void AddLocation(const std::string& name) override { locations.push_back(name); }
    void RemoveLocation(const std::string& name) override { std::erase(locations, name); }
    Ref<CargoComponent> GetComponent() const override { return {}; }
};

/// A cargo manager of the pieces the test makes.
class TestCargoSource final : public Trackable, public ILocationCargo {
public:
    std::vector<Ref<ILocatedCargo>> pieces;

    std::vector<Ref<ILocatedCargo>> GetSpawnedPieces() override { return pieces; }
    bool GetFootprint(const std::string&, Vector3& size, Vector3& offset) override {
        size = {1, 1, 1};
        offset = {};
        return true;
    }
    bool IsBoxFreeOfCargo(const Vector3&, const Vector3&) override { return true; }
};

/// The company yard of stage 1 and the plot of stage 3, a depot named like the yard, a place of no kind, three
/// spots, and two stage areas: stage 1 within 100 m of the origin, stage 3 around it.
constexpr std::string_view kPlaces = R"(name: Places
LocationManager:
  locations:
    - {name: CompanyYard, kind: StageYard, requiredStage: 1, position: [0, 0, 0],
       outline: [[-10, 0, -10], [10, 0, -10], [10, 0, 10], [-10, 0, 10]]}
    - {name: CompanyYard, kind: Depot, position: [500, 0, 0], outline: [[490, 0, -10], [510, 0, -10], [510, 0, 10]]}
    - {name: Nowhere, outline: [[0, 0, 0], [1, 0, 0], [1, 0, 1]]}
    - {name: SouthPlot, kind: StageYard, requiredStage: 3, position: [300, 0, 0],
       outline: [[290, 0, -10], [310, 0, -10], [310, 0, 10], [290, 0, 10]]}
  spots: [{position: [50, 0, 0]}, {position: [5, 0, 0]}, {position: [200, 0, 0]}]
  stageAreas:
    - {stageId: 1, bounds: [[-100, -100], [100, -100], [100, 100], [-100, 100]]}
    - {stageId: 3, bounds: [[-1000, -1000], [1000, -1000], [1000, 1000], [-1000, 1000]]}
children:
  - name: South Plot
    LocationPanel: {locationName: SouthPlot, buildOutline: false}
)";

class LocationManagerTest : public LocationTest {
protected:
    LocationManagerTest() {
        manager = Spawn(kPlaces).GetComponent<LocationManager>();
        RunFrames(3); // the managers' set-up
        registrationErrors = TakeErrors();
        LocationManager::SetCargo(&cargo);
        SaveSlotManager::GetCurrentGameState().SetEvoStage(1);
    }
    ~LocationManagerTest() override { LocationManager::SetCargo({}); }

    /// The places of the travel list, by name, in its order.
    std::vector<std::string> TravelDestinationNames() const {
        std::vector<std::string> names;
        for (const Ref<Location>& location : manager->GetTravelDestinations()) {
            names.push_back(location->name);
        }
        return names;
    }

    Ref<LocationManager> manager;
    std::vector<std::string> registrationErrors;
    TestCargoSource cargo;
};

TEST_F(LocationManagerTest, NamesAreFoundInTheMainPlacesFirstAndTheFirstOfANameKeepsIt) {
    EXPECT_EQ(registrationErrors.size(), 1u); // the place of no kind is refused
    EXPECT_FALSE(manager->HasLocation("Nowhere"));
    const Ref<Location> yard = manager->FindLocation("CompanyYard");
    ASSERT_TRUE(yard);
    EXPECT_EQ(yard->kind, LocationKind::StageYard);
    TakeWarnings(); // the double name

    const Ref<Location> zone = LocationManager::CreateLocationFromPoints(
        "CompanyYard", LocationKind::MissionZone, {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}}, nullptr, 3, false, false, 10);
    ASSERT_TRUE(zone);
    EXPECT_EQ(manager->FindLocation("CompanyYard"), yard);
    Ref<Location> found;
    EXPECT_TRUE(manager->TryGetLocation("SouthPlot", found));
    EXPECT_FALSE(manager->TryGetLocation("Harbour", found));
    EXPECT_FALSE(found);
    EXPECT_EQ(LocationManager::GetLocationNameForKind(0), LocationManager::GetLocationNameForKind(5));
    EXPECT_EQ(LocationManager::GetLocationNameForKind(3), "SouthPlot");
}

TEST_F(LocationManagerTest, SpotSearchesTakeTheNearestFreeSpotOfAnOpenStage) {
    // From the origin the spot 5 m away is nearest; from (190, 0) the one at 200 m lies in stage 3, not yet open.
    EXPECT_EQ(manager->FindFreeSpotNear({2, 2, 2}, {}, 0, 0).position, (Vector3{5, 0, 0}));
    EXPECT_EQ(manager->FindFreeSpotNear({2, 2, 2}, {}, 190, 0).position, (Vector3{50, 0, 0}));
    // The cargo search does not look at the stages.
    EXPECT_EQ(manager->FindCargoSpawnPose("Gravel", 190, 0, 0).position, (Vector3{200, 0, 0}));

    manager->SortPointsByDistance(0, 0, 0);
    const std::vector<PoseValue>& spots = manager->GetSpots();
    ASSERT_EQ(spots.size(), 3u);
    EXPECT_TRUE(std::is_sorted(spots.begin(), spots.end(),
                               [](const PoseValue& a, const PoseValue& b) { return a.position.x < b.position.x; }));
    EXPECT_EQ(manager->GetStageIdAt({50, 7, 50}), 1);
    EXPECT_EQ(manager->GetStageIdAt({500, 0, 0}), 3);
    EXPECT_EQ(manager->GetStageIdAt({5000, 0, 0}), 0);
}

TEST_F(LocationManagerTest, ARemovedZoneLetsItsCargoGoSoThatAZoneMadeAgainSeesItEnter) {
    TestCargo piece;
    piece.position = {52, 0, 2};
    cargo.pieces.emplace_back(&piece);
    const std::vector<Vector3> outline{{48, 0, -2}, {56, 0, -2}, {56, 0, 6}, {48, 0, 6}};
    ASSERT_TRUE(LocationManager::CreateLocationFromPoints("Drop", LocationKind::MissionZone, outline, nullptr, 3, false,
                                                          false, 10));
    EXPECT_TRUE(piece.HasLocation("Drop"));

    LocationManager::RemoveLocation("Drop");
    EXPECT_FALSE(manager->HasLocation("Drop"));
    EXPECT_FALSE(piece.HasLocation("Drop"));
    ASSERT_TRUE(LocationManager::CreateLocationFromPoints("Drop", LocationKind::MissionZone, outline, nullptr, 3, false,
                                                          false, 10));
    EXPECT_TRUE(piece.HasLocation("Drop"));
    EXPECT_THAT(log.cargoChanges, ElementsAre(true, false, true));

    LocationManager::RemoveLocation("CompanyYard"); // a place of the scene stays
    EXPECT_TRUE(manager->HasLocation("CompanyYard"));
    EXPECT_EQ(TakeWarnings().size(), 2u); // the double name at set-up, and this
}

TEST_F(LocationManagerTest, ARectangleOfNoCellsHoldsNothingAndTakesTheStageOfItsCentre) {
    const Ref<Location> point = LocationManager::CreateRectLocation("Camera", LocationKind::SpeedCamera, 0, 0, nullptr,
                                                                    3, false, {300, 0, 0}, 10, false);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->trackingRadius, 0);
    EXPECT_EQ(point->requiredStage, 3);
    EXPECT_FALSE(point->ContainsPoint({300, 0, 0}));
    TakeErrors(); // an outline of four equal points
}

TEST_F(LocationManagerTest, TheSaveKeepsTheUnlocksOfTheMainPlaces) {
    manager->FindLocation("CompanyYard")->SetUnlockedForLoad(true);
    DataFileSection section;
    manager->WriteLocationsSection(section);
    const auto stored = section.FirstValue<std::vector<Location>>();
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 2u);

    manager->FindLocation("CompanyYard")->Lock();
    std::vector<Location> read = *stored;
    Location stranger;
    stranger.name = "Harbour";
    stranger.SetUnlockedForLoad(true);
    read.push_back(stranger);
    manager->ApplyStoredLocations(read);
    EXPECT_TRUE(manager->FindLocation("CompanyYard")->IsUnlocked());
    EXPECT_FALSE(manager->FindLocation("SouthPlot")->IsUnlocked());
    EXPECT_FALSE(manager->HasLocation("Harbour"));

    // Through the slot's file, as leaving and loading the game does.
    SaveFileStore::SaveGame();
    manager->FindLocation("CompanyYard")->Lock();
    manager->ReadLocationsSection();
    EXPECT_TRUE(manager->FindLocation("CompanyYard")->IsUnlocked());
}

TEST_F(LocationManagerTest, ADamagedSectionOfTheSaveCostsOnlyTheStoredUnlocks) {
    {
        const Subscription damaged = SaveSectionWriters::Register(
            SaveSection::Locations, [](DataFileSection& section) { section.Add(std::string("\xff\xff\xff")); });
        SaveFileStore::SaveGame();
    }
    manager->FindLocation("CompanyYard")->SetUnlockedForLoad(true);
    TakeWarnings();
    manager->ReadLocationsSection();
    // The section is left out, and said so; the save that held it is kept aside rather than written over.
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_EQ(TakeWarnings().size(), 1u);
    EXPECT_TRUE(manager->FindLocation("CompanyYard")->IsUnlocked());
}

TEST_F(LocationManagerTest, AJumpInStageUnlocksTheStagesYardQuietlyAndTellsOnce) {
    manager->SetEvoStage(3);
    EXPECT_EQ(SaveSlotManager::GetCurrentGameState().GetEvoStage(), 3);
    EXPECT_TRUE(manager->FindLocation("SouthPlot")->IsUnlocked());
    EXPECT_THAT(log.evoStages, ElementsAre(3));
    EXPECT_TRUE(unlocks.empty()); // not the next stage: no notice
}

/// A plot's gate that keeps its presentation's end until the test lets it end.
class TestGateMarker final : public Trackable, public IGateMarker {
public:
    void SetTextKey(const std::string& key) override { textKey = key; }
    void SetNoticeStyle(bool /*notice*/) override {}
    void Activate(Action onDone) override { done = std::move(onDone); }

    std::string textKey = "WestPlotGate";
    Action done;
};

/// Takes the places whose opening the interface would announce.
class PlaceNoticeLog final : public Trackable, public IRewardNotices {
public:
    void ShowRewardPopup(Location& location) override { places.push_back(location.name); }
    void ShowRewardPopup(const Achievement& /*achievement*/, std::int32_t /*tier*/) override {}
    void ShowRewardPopup(std::int32_t /*messageId*/, std::int32_t /*value*/) override {}

    std::vector<std::string> places;
};

TEST_F(LocationManagerTest, TheNextStageBoughtInPlayAnnouncesItsPlotAndIsToldWhenTheFlightOverItEnds) {
    TestGateMarker gate;
    PlaceNoticeLog notices;
    manager->FindLocation("SouthPlot")->SetGateMarker(Ref<IGateMarker>(gate));
    RewardNotices::SetView(Ref<IRewardNotices>(notices));
    SaveSlotManager::GetCurrentGameState().SetEvoStage(2);
    GameFlags::SetInGame(true);
    manager->SetEvoStage(3);
    EXPECT_THAT(notices.places, ElementsAre("SouthPlot")) << "the player is told which plot the company took over";
    EXPECT_EQ(gate.textKey, "") << "the gate's own words give way to the notice";
    EXPECT_TRUE(log.evoStages.empty()) << "the stage is told once the camera's flight over the plot ends";
    ASSERT_TRUE(gate.done);
    gate.done();
    EXPECT_THAT(log.evoStages, ElementsAre(3));
    EXPECT_TRUE(manager->FindLocation("SouthPlot")->IsUnlocked());
    GameFlags::SetInGame(false);
    RewardNotices::SetView({});
    TakeErrors(); // the fixture has no reveal points for the rockets
}

TEST_F(LocationManagerTest, AJobSiteWithNoSpotsOfItsOwnIsReachedThroughItsPlotAndListedOnce) {
    manager->SetEvoStage(3);
    const std::vector<PoseValue> spots{PoseValue{{305, 0, 5}, {}}};
    // As a running job makes its site's place: never unlocked, and no navigation target.
    const auto site = [](const std::string& name, const Vector3& at, const std::vector<PoseValue>* own) {
        return LocationManager::CreateRectLocation(name, LocationKind::JobSite, 1, 1, own, 3, false, at, 10, false);
    };
    const Ref<Location> onPlot = site("PlotSite", {300, 0, 0}, nullptr);
    const Ref<Location> withSpots = site("SpotSite", {300, 0, 0}, &spots);
    const Ref<Location> offPlot = site("RoadSite", {700, 0, 0}, nullptr);
    const Ref<Location> plot = manager->FindLocation("SouthPlot");

    EXPECT_EQ(manager->FindTravelDestination(onPlot), plot);
    EXPECT_EQ(manager->FindTravelDestination(withSpots), withSpots);
    EXPECT_EQ(manager->FindTravelDestination(offPlot), offPlot);
    EXPECT_TRUE(offPlot->ArrivesNearby());
    EXPECT_FALSE(withSpots->ArrivesNearby());
    EXPECT_FALSE(plot->ArrivesNearby()); // a plot keeps to its own spots
    // The plot's row takes the player to the site on it; the other two sites are listed by their own names.
    EXPECT_THAT(TravelDestinationNames(), ElementsAre("SpotSite", "RoadSite", "SouthPlot")); // the yard is still shut

    // While the plot is shut its site is a place of its own, reached at a free spot near it.
    plot->Lock();
    EXPECT_EQ(manager->FindTravelDestination(onPlot), onPlot);
    EXPECT_THAT(TravelDestinationNames(), ElementsAre("PlotSite", "SpotSite", "RoadSite"));
}

/// A special job loaded while it lives, whose sites wait for the company's yard.
struct SpecialJob final : Trackable, ILocationMissions {
    SpecialJob() { LocationManager::SetMissions(this); }
    ~SpecialJob() override { LocationManager::SetMissions({}); }
    bool IsMissionLoaded() override { return true; }
    bool IsSpecialMissionLoaded() override { return true; }
    bool ChecksMissionArea() override { return false; }
    Ref<Location> GetMissionArea() override { return {}; }
    void EndBehindLoadingScreen(int) override {}
};

TEST_F(LocationManagerTest, AJobSiteWaitingForTheCompanysYardIsNotListedUntilTheYardOpens) {
    const SpecialJob job;
    const std::vector<PoseValue> spots{PoseValue{{705, 0, 5}, {}}};
    ASSERT_TRUE(LocationManager::CreateRectLocation("RoadSite", LocationKind::JobSite, 1, 1, &spots, 3, false,
                                                    {700, 0, 0}, 10, false));
    EXPECT_THAT(TravelDestinationNames(), IsEmpty());
    manager->FindLocation(LocationManager::kCompanyYardName)->Unlock(false);
    EXPECT_THAT(TravelDestinationNames(), ElementsAre("RoadSite", "CompanyYard"));
}

TEST_F(LocationManagerTest, APlaceWhoseOwnSpotsAreTakenOrMissingFallsBackToTheNearestOpenSpot) {
    manager->SetEvoStage(3);
    const std::vector<PoseValue> blocked; // no spots of its own, as a job site off any plot
    const Ref<Location> site = LocationManager::CreateRectLocation("FarSite", LocationKind::JobSite, 1, 1, &blocked, 3,
                                                                   false, {195, 0, 0}, 10, false);
    ASSERT_TRUE(site);
    // The search of its own spots finds none; the fallback takes the town's spot nearest to it.
    EXPECT_EQ(site->FindFreePose(true, {2, 2, 2}, {}).position, (Vector3{200, 0, 0}));
    EXPECT_TRUE(Location::IsNoPose(site->FindFreePose(false, {2, 2, 2}, {})));
    // A search that finds nothing is told as nothing found, never as the origin.
    EXPECT_TRUE(Location::IsNoPose(manager->FindPoseInLocation("Harbour", false, {2, 2, 2}, {})));
    EXPECT_TRUE(Location::IsNoPose(Location::kNoPose));
}

TEST_F(LocationManagerTest, TheTapMenuOfAPlotOffersItsStageOnlyWhenItIsNext) {
    const Ref<LocationPanel> panel = manager->FindPanel("SouthPlot");
    ASSERT_TRUE(panel);
    EXPECT_EQ(manager->FindPanel("CompanyYard"), Ref<LocationPanel>());
    const auto labels = [&panel] {
        std::vector<std::pair<std::string, bool>> shown;
        for (const ContextMenuEntry& entry : panel->GetContextEntries()) {
            shown.emplace_back(entry.label, entry.enabled);
        }
        return shown;
    };
    const std::string unlock = Localization::GetText(text::kUnlockStageEntry);
    EXPECT_THAT(labels(), ElementsAre(std::pair(unlock, false)));
    SaveSlotManager::GetCurrentGameState().SetEvoStage(2);
    EXPECT_THAT(labels(), ElementsAre(std::pair(unlock, true)));
    SaveSlotManager::GetCurrentGameState().SetEvoStage(3);
    EXPECT_THAT(labels(), IsEmpty()) << "no page of the place and no tour to lead to";
    *LocationPanel::siteTour = Action([] {});
    *LocationPanel::openLocationPage = [](const Location&) {};
    *LocationPanel::hasLocationPage = [](const Location& place) { return place.kind == LocationKind::Depot; };
    EXPECT_THAT(labels(), ElementsAre(std::pair(Localization::GetText(text::kSiteTourEntry), true)));
    *LocationPanel::hasLocationPage = [](const Location& place) { return place.kind == LocationKind::StageYard; };
    EXPECT_THAT(labels(), ElementsAre(std::pair(Localization::GetText(text::kOpenPlace), true),
                                      std::pair(Localization::GetText(text::kSiteTourEntry), true)));

    SaveSlotManager::GetCurrentGameState().SetSiteStage(3);
    EXPECT_TRUE(panel->IsContextMenuAvailable()); // locked, but the site has reached its stage
    SaveSlotManager::GetCurrentGameState().SetSiteStage(2);
    EXPECT_FALSE(panel->IsContextMenuAvailable());
    EXPECT_EQ(LocationPanel::GetStageCostStep(4), 3 * LocationPanel::GetStageCostStep(2));

    // The building gone on past the plot's stage before the company expanded: the plot still offers its stage.
    SaveSlotManager::GetCurrentGameState().SetEvoStage(2);
    SaveSlotManager::GetCurrentGameState().SetSiteStage(4);
    EXPECT_TRUE(panel->IsContextMenuAvailable()) << "a company that built on first could never expand";
    EXPECT_THAT(labels(), ElementsAre(std::pair(unlock, true)));

    // Leaving the game tears the panels down; the next game, in the same scene, sets them up again.
    panel->TearDown();
    EXPECT_TRUE(panel->IsTornDown());
    manager->StartCoroutine(manager->PrepareAll());
    RunFrames(3);
    EXPECT_FALSE(panel->IsTornDown());
    EXPECT_EQ(panel->GetLocation(), manager->FindLocation("SouthPlot"));
}

} // namespace
} // namespace sitework::test
