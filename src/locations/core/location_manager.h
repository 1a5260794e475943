/// The scene's one owner of every `Location`: it files them by name, finds free spots for machines and cargo,
/// refreshes which locations each machine and cargo piece stands in, keeps the controlled machine inside the world's
/// height limits, stores the unlocked flags in the save, and runs the expansion and site stages of the construction
/// site. Machines reach it through `MachineServices` as their locations.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "engine_api/objects/subscription.h"
#include "foundation/core/manager.h"
#include "foundation/math/pose_value.h"
#include "locations/collectibles/collectible_spot.h"
#include "locations/collectibles/hidden_collectibles.h"
#include "locations/core/cargo_slot.h"
#include "locations/core/location.h"
#include "locations/core/location_table.h"
#include "locations/core/mission_area_guard.h"
#include "locations/core/spawn_spots.h"
#include "locations/stages/construction_stages.h"
#include "locations/stages/qv_evo_bounds.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sitework {

class IGateMarker;
class Collectible;
class DataFileSection;
struct CalendarTime;
class GameObject;
class ILocatedCargo;
class ILocationCargo;
class ILocationMissions;
class IMachineLocations;
class LocationPanel;
class Machine;
class MachineRecord;
struct InGameChangedArgs;
struct MachineLocationChangedArgs;

class LocationManager final : public Manager<LocationManager> {
public:
    /// Metres: the side of one cell of a rectangular location.
    static constexpr float kRectCellSize = 25.0f;
    /// A run-time location's tracking radius is this many times the larger side of its box.
    static constexpr float kRadiusFactor = 4.0f;
    /// The three site-stage steps whose scenery stands for unfinished work.
    static constexpr int kSiteStepCount = ConstructionStages::kSiteStepCount;
    /// The company's own yard: the site that a machine entered last starts as, where mission machines are lent and
    /// where a machine that left the mission area is brought back to.
    static constexpr std::string_view kCompanyYardName = "CompanyYard";

    // Content.

    /// The scene's places, registered at start-up in this order.
    std::vector<Location> locations;
    /// Free-standing spawn spots, after those of the locations.
    std::vector<PoseValue> extraSpots;
    /// In scene order, which decides the area that answers a point lying in two.
    std::vector<QvEvoBounds> stageAreas;
    /// Indexed by the expansion stage.
    std::vector<Vector3> stageRevealPoints;
    /// The scenery that stands for the unfinished work of site-stage steps 1, 2 and 3.
    std::array<std::string, kSiteStepCount> siteStagePrefabPaths{"locations/site_step_1", "locations/site_step_2",
                                                                 "locations/site_step_3"};
    /// Where mission machines must stay, and how far from it (metres, on the ground).
    Vector3 missionAreaCentre;
    float missionAreaRadius = 0;
    /// Metres: above or below these the controlled machine is put back.
    float maxHeight = 100.0f;
    float minHeight = -50.0f;
    /// The hidden places, and the prefabs of the collectible of every day and of the three seasons.
    std::vector<CollectibleSpot> collectibleSpots;
    std::string defaultCollectiblePrefab;
    std::string springCollectiblePrefab;
    std::string winterCollectiblePrefab;
    std::string autumnCollectiblePrefab;
    /// The collectibles keep turning towards the camera; not while a seasonal model, which has a front, is shown.
    bool collectiblesFaceCamera = true;

    LocationManager();
    ~LocationManager() override;

    static void DescribeFields(FieldTable<LocationManager>& fields);

    /// The cargo manager and the mission manager put themselves in while they live.
    static void SetCargo(Ref<ILocationCargo> cargo);
    static Ref<ILocationCargo> GetCargo();
    static void SetMissions(Ref<ILocationMissions> missions);
    static Ref<ILocationMissions> GetMissions();

    // Look-ups. The main locations are asked before the quiet ones.

    Ref<Location> FindLocation(std::string_view name) const;
    /// The location of that name in the running manager; none while no manager runs (menus, tests without one).
    static Ref<Location> Lookup(std::string_view name);
    /// Files a look-at shot as the presentation of the place of that name, if there is one.
    static void FileGateMarker(std::string_view locationName, const Ref<IGateMarker>& shot);
    bool HasLocation(std::string_view name) const;
    bool TryGetLocation(std::string_view name, Ref<Location>& location) const;
    /// The yard of expansion stages 1 to 4, and the company yard for any other number.
    static std::string GetLocationNameForKind(std::int32_t stage);
    static std::string GetAlternateLocationNameForKind(std::int32_t stage);
    const LocationTable& GetMainLocations() const { return mainLocations; }
    const LocationTable& GetQuietLocations() const { return quietLocations; }
    Ref<Location> GetCurrentLocation() const { return currentLocation; }
    const std::string& GetCurrentSiteName() const { return currentSiteName; }
    Ref<LocationPanel> FindPanel(std::string_view locationName) const;

    // Spot searches. Each reorders the spots by distance; the empty pose when none passes.

    CargoSlot GetCargoSpawnPose(const std::string& cargoName, std::string_view locationName) const;
    PoseValue FindCargoSpawnPose(const std::string& cargoName, float x, float y, float z);
    PoseValue FindFreeSpotNear(const Vector3& size, const Vector3& centre, float x, float z);
    PoseValue FindMachineSpawnPose(Machine& machine, bool withCoupling, float x, float z);
    PoseValue FindPoseInLocation(std::string_view locationName, bool fallback, const Vector3& size,
                                 const Vector3& centre) const;
    PoseValue FindMachinePoseInLocation(Machine& machine, std::string_view locationName, bool fallback,
                                        bool withCoupling) const;
    /// Sorts the spots by their distance on the ground from (x, z); `y` is not used.
    void SortPointsByDistance(float x, float y, float z);
    const std::vector<PoseValue>& GetSpots() const { return spawnSpots.spots; }

    // Travel.

    /// Where a travel to `location` arrives: the place itself, or for a job site with no spots of its own the unlocked
    /// main place that holds its middle, the plot it lies on.
    Ref<Location> FindTravelDestination(const Ref<Location>& location) const;
    /// The travel list's places, in its order: the job sites of the running jobs that are their own destination (none
    /// that waits for the company's yard to open), then every unlocked main place. A job site reached through its plot
    /// is not listed twice: the plot's row takes the player there.
    std::vector<Ref<Location>> GetTravelDestinations() const;

    // Registration and run-time locations.

    /// Files the location by its kind, validated; refreshes every machine's and cargo piece's memberships.
    /// None for an undefined kind. A name filed already keeps its first location.
    static Ref<Location> AddLocation(Location location);
    static Ref<Location> CreateLocation(const std::string& name, LocationKind kind, std::vector<Vector3> outline,
                                        const std::vector<PoseValue>* spots, std::int32_t trackFlags, bool heightBand,
                                        bool requireAllPoints, const Vector3& centre, float heightRange);
    static Ref<Location> CreateRectLocation(const std::string& name, LocationKind kind, std::int32_t cellsX,
                                            std::int32_t cellsZ, const std::vector<PoseValue>* spots,
                                            std::int32_t trackFlags, bool heightBand, const Vector3& centre,
                                            float heightRange, bool requireAllPoints);
    static Ref<Location> CreateLocationFromPoints(const std::string& name, LocationKind kind,
                                                  std::vector<Vector3> outline, const std::vector<PoseValue>* spots,
                                                  std::int32_t trackFlags, bool heightBand, bool requireAllPoints,
                                                  float heightRange);
    /// Only run-time (quiet) locations can be removed; the machines and cargo in it leave it first.
    static void RemoveLocation(std::string_view name);

    // Membership.

    /// Of one machine in every location.
    void UpdateMachineLocations(MachineRecord& record);
    void UpdateMachineLocation(MachineRecord& record, Location& location);
    /// Of every owned machine in one location.
    void UpdateLocationMachines(Location& location);
    /// Of one cargo piece in every location.
    void UpdateCargoLocations(ILocatedCargo& cargo);

    // The save: the unlocked flag of every main location.

    void WriteLocationsSection(DataFileSection& section) const;
    void ReadLocationsSection();
    /// The stored records applied to the registered locations.
    void ApplyStoredLocations(std::span<const Location> stored);

    // Stages of the construction site.

    /// Any stage is taken; only the next one, in game, plays the unlock sequence and notifies.
    void SetEvoStage(std::int32_t stage) { stages.SetEvoStage(stage); }
    void SetSiteStage(std::int32_t stage, bool store) { stages.SetSiteStage(stage, store); }
    std::int32_t GetStageIdAt(const Vector3& position) const { return stages.GetStageIdAt(position); }
    std::int32_t GetStageIdAtOwnPosition() const { return GetStageIdAt(currentMachinePosition); }
    bool CanPlaceMachineAt(Machine& machine, const PoseValue& pose, bool withCoupling) const {
        return stages.CanPlaceMachineAt(machine, pose, withCoupling);
    }
    PoseValue FindMachinePoseAtStageLocation(Machine& machine, bool fallback, bool withCoupling) const {
        return stages.FindMachinePoseAtStageLocation(machine, fallback, withCoupling);
    }
    void UpdateStageAreaEvents() { stages.UpdateStageAreaEvents(); }
    Ref<GameObject> GetSiteStageObject(int step) const { return stages.GetSiteStageObject(step); }

    // Hidden collectibles.

    /// At game start: the pool emptied and the model chosen by the day of the year.
    void PrepareCollectibles(const CalendarTime& today) { collectibles.Prepare(today); }
    /// The model of a day: the seasonal ones in their windows, the default on every other day.
    const std::string& ChooseCollectiblePrefab(int month, int day) const {
        return collectibles.ChoosePrefab(month, day);
    }
    /// Ten places of the frame, seen from the camera at `camera` looking along `forward`.
    void UpdateCollectibles(const Vector3& camera, const Vector3& forward) { collectibles.Update(camera, forward); }
    void CollectItem(Collectible& collectible) { collectibles.Collect(collectible); }
    void ReleaseCollectible(Ref<Collectible> collectible) { collectibles.Release(std::move(collectible)); }
    void DrawShownCollectibles() const { collectibles.DrawShown(); }
    const std::vector<Ref<Collectible>>& GetShownCollectibles() const { return collectibles.GetShown(); }
    void WriteCollectiblesSection(DataFileSection& section) const { collectibles.WriteSection(section); }
    void ReadCollectiblesSection() { collectibles.ReadSection(); }
    /// The stored found flags, when there is one for every place.
    void ApplyCollectedFlags(const std::vector<bool>& stored) { collectibles.ApplyCollectedFlags(stored); }

    /// The per-frame step while a game runs.
    void UpdateFrame();

protected:
    void Awake() override;
    void OnDestroy() override;
    Routine OnInitialize() override;
    Routine OnPrepare() override;
    Routine Deactivate() override;

private:
    friend class ConstructionStages;
    friend class Location;

    Location* Find(std::string_view name) const;
    /// The main places, then the quiet ones.
    void CollectLocations(std::vector<Ref<Location>>& all) const;
    /// Calls `visit` with every place, walking a copy of the lists: a channel listener may make or remove a place,
    /// and one that is gone is passed over.
    template <class Visit>
    void ForEachLocation(Visit visit);
    Ref<Location> File(Location location);
    void OnInGameChanged(const InGameChangedArgs& args);
    void OnMachineLocationChanged(const MachineLocationChangedArgs& args);
    void ResetRuntimeState();

    LocationTable mainLocations;
    LocationTable quietLocations;
    /// Locations refused as doubles of a filed name: kept, so that the caller's reference holds, until the reset.
    std::vector<std::unique_ptr<Location>> unfiled;
    std::string currentSiteName;
    Ref<Location> currentLocation;
    std::vector<Ref<LocationPanel>> panels;
    std::vector<std::pair<std::string, Ref<LocationPanel>>> locationPanels;
    std::size_t recordCursor = 0;
    Vector3 currentMachinePosition;
    bool updating = false;
    bool sceneRegistered = false;
    /// Kept between frames, so that the membership walk allocates nothing once warm. A nested walk, started by a
    /// listener, takes a buffer of its own.
    std::vector<Ref<Location>> walkBuffer;
    std::vector<Vector3> worldPoints;
    std::unique_ptr<IMachineLocations> machineService;
    Subscription saveWriter;
    Subscription collectiblesWriter;
    HiddenCollectibles collectibles{*this};
    ConstructionStages stages{*this};
    SpawnSpots spawnSpots{*this};
    MissionAreaGuard missionArea{*this};
};

} // namespace sitework
