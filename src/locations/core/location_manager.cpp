// The scene's one owner of every `Location`: it files them by name, finds free spots for machines and cargo, refreshes
// which locations each machine and cargo piece stands in, keeps the controlled machine inside the world's height
// limits, stores the unlocked flags in the save, and runs the expansion and site stages of the construction site.
#include "locations/core/location_manager.h"

#include "audio/core/audio_manager.h"
#include "camera_input/camera/game_camera_controller.h"
#include "camera_input/camera/look_at_camera.h"
#include "career/save/save_file_store.h"
#include "data/datafile/data_file_section.h"
#include "data/save/save_section_writers.h"
#include "engine_api/math/format.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/date_time.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/math/math_util.h"
#include "locations/ambient/location_area.h"
#include "locations/core/machine_location_service.h"
#include "locations/menu/location_panel.h"
#include "machines/core/i_located_cargo.h"
#include "machines/core/i_location_cargo.h"
#include "machines/core/i_location_missions.h"
#include "machines/core/i_machine_locations.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "machines/core/machine_services.h"
#include "machines/fleet/fleet_manager.h"
#include "world/environment/drifting_object_spawner.h"
#include "world/map_view/map_site_plots.h"

#include <algorithm>

namespace sitework {

namespace {

/// The place names of expansion stages 1 to 4, and of any other number.
constexpr std::array<std::string_view, 5> kStageLocationNames{"TownDepot", LocationManager::kCompanyYardName,
                                                              "WestPlot", "SouthPlot", "FarSouthPlot"};
// Indexed the same way as the table before it: entry 0 answers for a number outside 1 to 4, and
// the others sit at their own stage number. Stage 3 gives FarEastPlot, while 0, -1 and 7 give
// GravelSupplier.
constexpr std::array<std::string_view, 5> kAlternateLocationNames{"GravelSupplier", "TownDepot", "EastPlot",
                                                                  "FarEastPlot", "NorthPlot"};
constexpr std::int32_t kRecoverSound = 34;

// The cargo service sits beside the manager and not inside it, so setting or reading it touches no
// manager instance.
struct Services {
    Ref<ILocationCargo> cargo;
};
EngineStatic<Services> services;

// The range is checked before the cast to an unsigned index: a negative stage would otherwise
// become a huge index. Both tables must keep five entries, the fallback first.
std::string_view StageName(const std::array<std::string_view, 5>& names, std::int32_t stage) {
    return stage >= 1 && stage <= 4 ? names[static_cast<std::size_t>(stage)] : names[0];
}

} // namespace

// The site has a name before a machine has entered any stage yard; UpdateMachineLocation replaces
// it at the first entry.
LocationManager::LocationManager() : currentSiteName(kCompanyYardName) {}

LocationManager::~LocationManager() = default;

void LocationManager::DescribeFields(FieldTable<LocationManager>& fields) {
    fields.Inherit<ManagerBase>();
    fields.Add("locations", &LocationManager::locations);
    fields.Flatten(&LocationManager::spawnSpots);
    fields.Add("extraSpots", &LocationManager::extraSpots);
    fields.Add("stageAreas", &LocationManager::stageAreas);
    fields.Add("stageRevealPoints", &LocationManager::stageRevealPoints);
    fields.Add("missionAreaCentre", &LocationManager::missionAreaCentre);
    fields.Add("missionAreaRadius", &LocationManager::missionAreaRadius);
    fields.Add("maxHeight", &LocationManager::maxHeight);
    fields.Add("minHeight", &LocationManager::minHeight);
    fields.Add("collectibleSpots", &LocationManager::collectibleSpots);
    fields.Add("defaultCollectiblePrefab", &LocationManager::defaultCollectiblePrefab);
    fields.Add("springCollectiblePrefab", &LocationManager::springCollectiblePrefab);
    fields.Add("winterCollectiblePrefab", &LocationManager::winterCollectiblePrefab);
    fields.Add("autumnCollectiblePrefab", &LocationManager::autumnCollectiblePrefab);
}
SITEWORK_COMPONENT(LocationManager);

void LocationManager::SetCargo(Ref<ILocationCargo> cargo) {
    services->cargo = cargo;
}

Ref<ILocationCargo> LocationManager::GetCargo() {
    return services->cargo;
}

// Unlike the cargo service, the missions go into MachineServices, so whoever reads them there and
// whoever calls GetMissions see the same object.
void LocationManager::SetMissions(Ref<ILocationMissions> missions) {
    MachineServices::Get().missions = missions;
}

Ref<ILocationMissions> LocationManager::GetMissions() {
    return MachineServices::Get().missions;
}

// ---- Look-ups ----------------------------------------------------------------------------------------------------

Location* LocationManager::Find(std::string_view name) const {
    // The main table is asked first. File checks for a duplicate name in one table at a time, so a
    // main and a quiet location may share a name; the main one then answers.
    if (Location* main = mainLocations.Find(name)) {
        return main;
    }
    return quietLocations.Find(name);
}

Ref<Location> LocationManager::FindLocation(std::string_view name) const {
    return Find(name);
}

// Given to LookAtCamera in Awake as a plain function, so it finds the manager and the location at
// the moment of each call. A marker for an unknown name, or one that comes while there is no
// manager, is dropped without a message.
void LocationManager::FileGateMarker(std::string_view locationName, const Ref<IGateMarker>& shot) {
    if (const Ref<Location> location = Lookup(locationName)) {
        location->SetGateMarker(shot);
    }
}

Ref<Location> LocationManager::Lookup(std::string_view name) {
    const Ref<LocationManager> manager = Instance();
    return manager ? manager->FindLocation(name) : Ref<Location>();
}

bool LocationManager::HasLocation(std::string_view name) const {
    return mainLocations.Contains(name) || quietLocations.Contains(name);
}

// The output is overwritten on failure too: after a false result it is empty and not the caller's
// earlier value.
bool LocationManager::TryGetLocation(std::string_view name, Ref<Location>& location) const {
    location = Find(name);
    return static_cast<bool>(location);
}

// The argument is a stage number and is not compared with LocationKind. Stage 2 gives WestPlot and
// stage 9 falls back to TownDepot.
std::string LocationManager::GetLocationNameForKind(std::int32_t stage) {
    return std::string(StageName(kStageLocationNames, stage));
}

std::string LocationManager::GetAlternateLocationNameForKind(std::int32_t stage) {
    return std::string(StageName(kAlternateLocationNames, stage));
}

// A walk in the order the panels were filed, so the first match wins. OnInitialize uses the same
// search to notice a second panel for a name.
Ref<LocationPanel> LocationManager::FindPanel(std::string_view locationName) const {
    for (const auto& [name, panel] : locationPanels) {
        if (name == locationName) {
            return panel;
        }
    }
    return {};
}

// ---- Spot searches -----------------------------------------------------------------------------------------------

CargoSlot LocationManager::GetCargoSpawnPose(const std::string& cargoName, std::string_view locationName) const {
    const Location* location = Find(locationName);
    // An unknown location gives a default slot and no message, so the caller has to test what it
    // gets.
    return location ? location->GetFreePose(cargoName) : CargoSlot{};
}

// The unnamed middle argument is the height, which is ignored: spots are sought by x and z alone.
PoseValue LocationManager::FindCargoSpawnPose(const std::string& cargoName, float x, float, float z) {
    return spawnSpots.FindCargoPose(cargoName, x, z);
}

PoseValue LocationManager::FindFreeSpotNear(const Vector3& size, const Vector3& centre, float x, float z) {
    return spawnSpots.FindFreeNear(size, centre, x, z);
}

PoseValue LocationManager::FindMachineSpawnPose(Machine& machine, bool withCoupling, float x, float z) {
    return spawnSpots.FindMachinePose(machine, withCoupling, x, z);
}

PoseValue LocationManager::FindPoseInLocation(std::string_view locationName, bool fallback, const Vector3& size,
                                              const Vector3& centre) const {
    const Location* location = Find(locationName);
    // An unknown name gives the same kNoPose that the machine search below gives, so callers of
    // either can test for one value.
    return location ? location->FindFreePose(fallback, size, centre) : Location::kNoPose;
}

PoseValue LocationManager::FindMachinePoseInLocation(Machine& machine, std::string_view locationName, bool fallback,
                                                     bool withCoupling) const {
    const Location* location = Find(locationName);
    return location ? location->FindFreeMachinePose(machine, fallback, withCoupling) : Location::kNoPose;
}

void LocationManager::SortPointsByDistance(float x, float, float z) {
    spawnSpots.SortByDistance(x, z);
}

// ---- Travel -------------------------------------------------------------------------------------------------------

Ref<Location> LocationManager::FindTravelDestination(const Ref<Location>& location) const {
    // The null test comes first, so a null location is handed straight back, as is one that does
    // not arrive nearby.
    if (!location || !location->ArrivesNearby()) {
        return location;
    }
    // The first unlocked main location whose outline holds the point wins. The test is made in the
    // XZ plane, so height plays no part, and overlapping outlines are decided by table order.
    for (const std::unique_ptr<Location>& plot : mainLocations.Values()) {
        if (plot->IsUnlocked() && MathUtil::PointInPolygonXZ(plot->outline, location->position)) {
            return plot.get();
        }
    }
    // On no unlocked plot, the location remains its own destination. GetTravelDestinations
    // compares against exactly this result.
    return location;
}

std::vector<Ref<Location>> LocationManager::GetTravelDestinations() const {
    std::vector<Ref<Location>> destinations;
    // A job site that FindTravelDestination redirects to a plot is left out here. That plot is
    // unlocked by the same test the second loop uses, so it is listed there and the place is not
    // offered twice.
    for (const std::unique_ptr<Location>& location : quietLocations.Values()) {
        // A job site stands while a job runs on it: the player who took the job can go there, on a plot or off one.
        if (location->kind == LocationKind::JobSite && !location->IsAwaitingSiteUnlock() &&
            FindTravelDestination(location.get()) == location.get()) {
            destinations.emplace_back(location.get());
        }
    }
    for (const std::unique_ptr<Location>& location : mainLocations.Values()) {
        if (location->IsUnlocked()) {
            destinations.emplace_back(location.get());
        }
    }
    return destinations;
}

// ---- Registration and run-time locations -------------------------------------------------------------------------

Ref<Location> LocationManager::File(Location location) {
    // Refused before anything is stored, so neither table can hold an Undefined location; callers
    // get an empty handle.
    if (location.kind == LocationKind::Undefined) {
        Log::Error("the location {} has no kind: it is not registered", location.name);
        return {};
    }
    // The kind chosen at filing settles the location's later treatment: main locations go into the
    // save and survive a reset, quiet ones can be removed by name and are dropped at a reset.
    LocationTable& table = IsQuietKind(location.kind) ? quietLocations : mainLocations;
    auto owned = std::make_unique<Location>(std::move(location));
    // Taken before ownership moves on: the location stays at the same heap address whichever
    // container ends up owning it.
    const Ref<Location> result = owned.get();
    // A duplicate is still owned, through unfiled, so the returned handle works. It is not
    // validated, however, and neither look-ups by name nor the membership walks reach it.
    if (table.Contains(owned->name)) {
        Log::Warning("a second location is named {}: the first keeps the name", owned->name);
        unfiled.push_back(std::move(owned));
    } else {
        owned->Validate();
        table.Insert(owned);
    }
    // Machines and cargo may already stand where the new location appears, so their membership is
    // worked out now and not at their next update. Each call walks every filed location, not just
    // the new one.
    if (const Ref<FleetManager> fleet = FleetManager::Instance()) {
        for (MachineRecord& record : fleet->records) {
            if (record.IsOwned()) {
                UpdateMachineLocations(record);
            }
        }
    }
    if (const Ref<ILocationCargo> cargo = GetCargo()) {
        for (const Ref<ILocatedCargo>& piece : cargo->GetSpawnedPieces()) {
            if (piece) {
                UpdateCargoLocations(*piece);
            }
        }
    }
    return result;
}

// A caller must expect an empty handle: it comes back both when there is no manager and when File
// refuses the kind.
Ref<Location> LocationManager::AddLocation(Location location) {
    const Ref<LocationManager> manager = Instance();
    if (!manager) {
        Log::Error("there is no location manager to register the location {}", location.name);
        return {};
    }
    return manager->File(std::move(location));
}

Ref<Location> LocationManager::CreateLocation(const std::string& name, LocationKind kind, std::vector<Vector3> outline,
                                              const std::vector<PoseValue>* spots, std::int32_t trackFlags,
                                              bool heightBand, bool requireAllPoints, const Vector3& centre,
                                              float heightRange) {
    Location location;
    location.name = name;
    location.kind = kind;
    location.trackingFlags = trackFlags;
    location.position = centre;
    location.useHeightBand = heightBand;
    location.heightRange = heightRange;
    location.requireAllPoints = requireAllPoints;
    // A null list means no spots were given, and the location keeps its default list. The caller's
    // list is copied, so it may be a temporary.
    if (spots) {
        location.spawnPoses = *spots;
    }
    // The stage is taken at the centre alone. An outline reaching into another stage's ground does
    // not change it.
    if (const Ref<LocationManager> manager = Instance()) {
        location.requiredStage = manager->GetStageIdAt(centre);
    }
    // The box grows from the centre, which counts even when it lies outside the outline.
    Vector3 min = centre;
    // With the centre at x 0 and an outline from x 10 to 30, the box runs from 0 to 30, so its
    // side is 30 and not 20.
    Vector3 max = centre;
    for (const Vector3& point : outline) {
        min = Vector3::Min(min, point);
        max = Vector3::Max(max, point);
    }
    // The longer horizontal side decides and height is left out. An outline 20 by 8 about its
    // centre gives kRadiusFactor times 20.
    location.trackingRadius = kRadiusFactor * std::max(max.x - min.x, max.z - min.z);
    // Moved only after the loop has read the points; moving it earlier would leave the box at the
    // centre and the radius at zero.
    location.outline = std::move(outline);
    return AddLocation(std::move(location));
}

Ref<Location> LocationManager::CreateRectLocation(const std::string& name, LocationKind kind, std::int32_t cellsX,
                                                  std::int32_t cellsZ, const std::vector<PoseValue>* spots,
                                                  std::int32_t trackFlags, bool heightBand, const Vector3& centre,
                                                  float heightRange, bool requireAllPoints) {
    const float halfX = kRectCellSize / 2 * static_cast<float>(cellsX);
    const float halfZ = kRectCellSize / 2 * static_cast<float>(cellsZ);
    // The corners run round the rectangle in order, because the outline is read as a polygon and
    // swapping two neighbours would make its edges cross. With 4 by 2 cells they lie 2 cell sizes
    // from the centre along x and 1 along z. The sides follow the world axes, and the corners take
    // the centre's height.
    std::vector<Vector3> outline{centre + Vector3{halfX, 0, halfZ}, centre + Vector3{halfX, 0, -halfZ},
                                 centre + Vector3{-halfX, 0, -halfZ}, centre + Vector3{-halfX, 0, halfZ}};
    return CreateLocation(name, kind, std::move(outline), spots, trackFlags, heightBand, requireAllPoints, centre,
                          heightRange);
}

Ref<Location> LocationManager::CreateLocationFromPoints(const std::string& name, LocationKind kind,
                                                        std::vector<Vector3> outline,
                                                        const std::vector<PoseValue>* spots, std::int32_t trackFlags,
                                                        bool heightBand, bool requireAllPoints, float heightRange) {
    // The box starts from the first point, so an empty outline has to be turned away before
    // front() is called.
    if (outline.empty()) {
        Log::Error("the location {} is made from no points: it is not registered", name);
        return {};
    }
    Vector3 min = outline.front();
    Vector3 max = outline.front();
    for (const Vector3& point : outline) {
        min = Vector3::Min(min, point);
        max = Vector3::Max(max, point);
    }
    // This is the middle of the bounding box, not the average of the points: x values of 0, 0 and
    // 10 give 5, not 3.3. Extra points along one edge therefore do not pull the centre towards it.
    const Vector3 centre = (min + max) * 0.5f;
    return CreateLocation(name, kind, std::move(outline), spots, trackFlags, heightBand, requireAllPoints, centre,
                          heightRange);
}

// Takes away quiet locations only. A main location is kept with a warning, and an unknown or empty
// name does nothing. Machines and cargo are made to leave while the location still exists, and it
// is erased last.
void LocationManager::RemoveLocation(std::string_view name) {
    const Ref<LocationManager> manager = Instance();
    if (name.empty() || !manager) {
        return;
    }
    if (Location* location = manager->quietLocations.Find(name)) {
        if (const Ref<FleetManager> fleet = FleetManager::Instance()) {
            // Goes through all records, owned or not, unlike the owned-only loops that enter
            // machines when a location is filed.
            for (MachineRecord& record : fleet->records) {
                location->ExitMachine(record);
            }
        }
        // The cargo leaves too: a zone made again under this name must see its pieces enter.
        for (const Ref<ILocatedCargo>& piece : std::vector<Ref<ILocatedCargo>>(location->GetCargoInside())) {
            if (piece) {
                location->ExitCargo(*piece);
            }
        }
        // The current location must not go on naming a place that the erase below destroys.
        if (manager->currentLocation.Get() == location) {
            manager->currentLocation = {};
        }
        manager->quietLocations.Erase(name);
    } else if (manager->mainLocations.Contains(name)) {
        Log::Warning("the location {} belongs to the scene and is not removed", name);
    }
}

// ---- Membership --------------------------------------------------------------------------------------------------

void LocationManager::UpdateMachineLocation(MachineRecord& record, Location& location) {
    // A record without a machine in the world has no points to test, so its memberships stay as
    // they were.
    const Ref<Machine> machine = record.machine;
    if (!machine) {
        return;
    }
    // Read before the rule runs: comparing it with the state afterwards is what tells an entry or
    // an exit from merely staying.
    const bool wasInside = location.ContainsMachine(record);
    const Transform& body = machine->GetBodyTransform();
    // The buffer is a member that is cleared and refilled, which keeps its memory from one call to
    // the next. Its contents hold for this machine and this call only.
    worldPoints.clear();
    for (const Vector3& point : machine->GetLocalPoints()) {
        worldPoints.push_back(body.TransformPoint(point));
    }
    // The machines carry no probe lines of their own: only their points decide. The body is where the machine is:
    // its root stays where it was put while the body drives off.
    location.ApplyMachineRule(record, body.Position(), worldPoints, false);
    const bool isInside = location.ContainsMachine(record);
    if (isInside && !wasInside) {
        // Leaving a yard does not clear this name, so it goes on naming the last yard entered
        // while currentLocation can become empty.
        if (location.kind == LocationKind::StageYard) {
            currentSiteName = location.name;
        }
        // The latest entry wins. After entering A and then B, leaving A keeps B, because an exit
        // clears the field only when it names the location being left.
        currentLocation = &location;
    } else if (!isInside && wasInside && currentLocation.Get() == &location) {
        currentLocation = {};
    }
}

// Gathers handles, main locations first. Locations in unfiled are left out, so they take no part
// in membership.
void LocationManager::CollectLocations(std::vector<Ref<Location>>& all) const {
    all.clear();
    for (const LocationTable* table : {&mainLocations, &quietLocations}) {
        for (const auto& location : table->Values()) {
            all.emplace_back(location.get());
        }
    }
}

// Walks a snapshot, because a visit may add or remove locations and so change the tables under a
// direct loop. A removed location's handle tests false and is skipped; one added during the walk
// is not in this snapshot.
template <class Visit>
void LocationManager::ForEachLocation(Visit visit) {
    // The shared buffer is moved out for the walk, so a walk started from inside a visit finds an
    // empty one and fills its own list without disturbing this one.
    std::vector<Ref<Location>> all = std::move(walkBuffer);
    CollectLocations(all);
    for (const Ref<Location>& location : all) {
        if (location) {
            visit(*location);
        }
    }
    // Handed back so that the next walk can reuse the memory.
    walkBuffer = std::move(all);
}

void LocationManager::UpdateMachineLocations(MachineRecord& record) {
    ForEachLocation([&](Location& location) { UpdateMachineLocation(record, location); });
}

void LocationManager::UpdateLocationMachines(Location& location) {
    // Entering or leaving may cause this very location to be removed. The handle is tested before
    // each record, since the reference alone could not show that its target is gone.
    const Ref<Location> alive = &location;
    if (const Ref<FleetManager> fleet = FleetManager::Instance()) {
        for (MachineRecord& record : fleet->records) {
            if (!alive) {
                return;
            }
            if (record.IsOwned()) {
                UpdateMachineLocation(record, location);
            }
        }
    }
}

void LocationManager::UpdateCargoLocations(ILocatedCargo& cargo) {
    ForEachLocation([&](Location& location) { location.ApplyCargoRule(cargo); });
}

// ---- The save ----------------------------------------------------------------------------------------------------

void LocationManager::WriteLocationsSection(DataFileSection& section) const {
    std::vector<Location> stored;
    stored.reserve(mainLocations.Count());
    // Quiet locations are not written. Each stored record carries just the name and the unlocked
    // flag, with other fields at their defaults, so the outlines and spots of the scene are not
    // taken from a save.
    for (const auto& location : mainLocations.Values()) {
        Location record;
        record.name = location->name;
        record.SetUnlockedForLoad(location->IsUnlocked());
        stored.push_back(std::move(record));
    }
    section.Add(stored);
}

void LocationManager::ReadLocationsSection() {
    // A damaged section costs the unlocks, not the game: the places keep what their machines give them.
    try {
        // When the save gives no value for this section, nothing is applied and the flags stay as
        // they are.
        if (const auto stored = SaveFileStore::ReadSectionValue<std::vector<Location>>(SaveSection::Locations)) {
            ApplyStoredLocations(*stored);
        }
    } catch (const std::exception& error) {
        Log::Warning("the places' unlocks could not be read from the save: {}", error.what());
    }
}

void LocationManager::ApplyStoredLocations(std::span<const Location> stored) {
    for (const Location& record : stored) {
        // Matched by name, not by position, so a scene whose locations were reordered still reads
        // correctly. A stored name with no main location is skipped, and a location absent from
        // the save keeps its flag.
        if (Location* location = mainLocations.Find(record.name)) {
            location->CopyUnlockedFrom(record);
        }
    }
}

// ---- Start, game and reset ---------------------------------------------------------------------------------------

void LocationManager::Awake() {
    Manager::Awake();
    LookAtCamera::SetGateFiler(&FileGateMarker);
    // Built before it is published on the next line; the manager owns it, and MachineServices
    // merely refers to it.
    machineService = std::make_unique<MachineLocationService>(*this);
    MachineServices::Get().locations = dynamic_cast<MachineLocationService*>(machineService.get());
}

void LocationManager::OnDestroy() {
    // Withdrawn only while it is still this manager's service: if another manager has published
    // its own since, that one must stay.
    if (MachineServices::Get().locations.Get() == machineService.get()) {
        MachineServices::Get().locations = {};
    }
    EventChannelRegistry::InGameChanged.Remove({this, &LocationManager::OnInGameChanged});
    EventChannelRegistry::MachineLocationChanged.Remove({this, &LocationManager::OnMachineLocationChanged});
    Manager::OnDestroy();
}

Routine LocationManager::OnInitialize() {
    // The map tints the scenery of the stages not yet reached.
    MapSitePlots::SetStageObjectSource([self = Ref<LocationManager>(this)] {
        std::vector<Ref<GameObject>> objects;
        // The source may be asked after this manager is gone. The handle is tested at each step,
        // and an empty one ends the loop with an empty list.
        for (int step = 0; self && step < kSiteStepCount; ++step) {
            if (const Ref<GameObject> object = self->GetSiteStageObject(step)) {
                objects.push_back(object);
            }
        }
        return objects;
    });
    // The wind drops its litter only in the first stages of the town.
    DriftingObjectSpawner::SetStageSource({this, &LocationManager::GetStageIdAtOwnPosition});
    // The framework may run the set-up again while the scene stays; the scene's places are filed once.
    if (sceneRegistered) {
        co_return;
    }
    // Set before the filing starts, so a repeated set-up returns above and does not file the
    // places twice, append the extra spots twice or register the save writers again.
    sceneRegistered = true;
    for (const Location& location : locations) {
        // File takes its argument by value, so each entry is copied: unlocks and memberships
        // change the filed copy and leave the scene's list as it was.
        File(location);
    }
    panels = GetComponentsInChildren<LocationPanel>(true);
    for (const Ref<LocationPanel>& panel : panels) {
        // An inactive panel stays in the panels list but is not filed under its location's name,
        // so FindPanel does not return it.
        if (!panel->GetGameObject().IsActiveInHierarchy()) {
            continue;
        }
        if (FindPanel(panel->locationName)) {
            Log::Warning("a second panel is given for the location {}: the first answers for it", panel->locationName);
        } else {
            locationPanels.emplace_back(panel->locationName, panel);
        }
        panel->Init();
    }
    spawnSpots.Append(extraSpots);
    // The writers hold a plain pointer to this manager, so the registrations must not outlive it.
    saveWriter = SaveSectionWriters::Register(SaveSection::Locations,
                                              [this](DataFileSection& section) { WriteLocationsSection(section); });
    collectiblesWriter = SaveSectionWriters::Register(
        SaveSection::Collectibles, [this](DataFileSection& section) { WriteCollectiblesSection(section); });
    collectibles.ResetMapView();
}

Routine LocationManager::OnPrepare() {
    // The reset of the last game tore the panels down; the scene stays, so they are set up again for this one.
    for (const Ref<LocationPanel>& panel : panels) {
        if (panel && panel->IsTornDown()) {
            panel->Init();
        }
    }
    // Removing before adding leaves exactly one subscription however often the game is prepared;
    // two would run the handler twice for each event.
    EventChannelRegistry::InGameChanged.Remove({this, &LocationManager::OnInGameChanged});
    EventChannelRegistry::InGameChanged.Add({this, &LocationManager::OnInGameChanged});
    EventChannelRegistry::MachineLocationChanged.Remove({this, &LocationManager::OnMachineLocationChanged});
    EventChannelRegistry::MachineLocationChanged.Add({this, &LocationManager::OnMachineLocationChanged});
    PrepareCollectibles(DateTime::Now().Calendar());
    co_return;
}

Routine LocationManager::Deactivate() {
    // Unsubscribed before the update is stopped, so an in-game event arriving during the shutdown
    // cannot start it again.
    EventChannelRegistry::InGameChanged.Remove({this, &LocationManager::OnInGameChanged});
    EventChannelRegistry::MachineLocationChanged.Remove({this, &LocationManager::OnMachineLocationChanged});
    if (updating) {
        RemoveUpdate({this, &LocationManager::UpdateFrame});
        updating = false;
    }
    // Runs after the frame update is off, so no frame works on locations that are being cleared.
    ResetRuntimeState();
    // The town's people go back to their pools: nobody walks behind the slot screen, and the next game puts people
    // on the road about its machine.
    for (const Ref<LocationArea>& area : FindObjectsOfType<LocationArea>()) {
        area->ReleaseAll();
    }
    co_await NextFrame();
}

void LocationManager::ResetRuntimeState() {
    for (QvEvoBounds& area : stageAreas) {
        area.isInside = false;
    }
    // Main locations outlive the game and are reset in place; the quiet ones and the duplicates
    // are dropped below.
    for (const auto& location : mainLocations.Values()) {
        location->ResetRuntimeState();
    }
    for (const Ref<LocationPanel>& panel : panels) {
        if (panel) {
            panel->TearDown();
        }
    }
    quietLocations.Clear();
    unfiled.clear();
    // It may name one of the quiet locations just cleared, so it is emptied along with them.
    currentLocation = {};
    collectibles.PutBackShown();
}

void LocationManager::OnInGameChanged(const InGameChangedArgs& args) {
    // The flag keeps a repeated event from adding the update twice or removing one that is not
    // there.
    if (args.inGame && !updating) {
        AddUpdate({this, &LocationManager::UpdateFrame});
        updating = true;
    } else if (!args.inGame && updating) {
        RemoveUpdate({this, &LocationManager::UpdateFrame});
        updating = false;
    }
}

void LocationManager::OnMachineLocationChanged(const MachineLocationChangedArgs& args) {
    if (args.record && args.location) {
        Log::Info("{} {} {}", args.record->GetDebugName(), args.entered ? "entered" : "left", args.location->name);
    }
}

// ---- The frame ---------------------------------------------------------------------------------------------------

void LocationManager::UpdateFrame() {
    const Ref<FleetManager> fleet = FleetManager::Instance();
    if (!fleet) {
        return;
    }
    std::vector<MachineRecord>& records = fleet->records;
    if (!records.empty()) {
        // The fleet may have shrunk since the last frame, so the cursor is brought back into range
        // before use: 5 with 3 records becomes 2. The test for an empty fleet has to come first,
        // as a remainder by zero is undefined.
        recordCursor %= records.size();
        // One record is handled each frame in turn, which spreads the cost: in a fleet of 40, a
        // given record comes round every 40 frames. The controlled machine does not wait for its
        // turn and is updated every frame below.
        MachineRecord& record = records[recordCursor];
        missionArea.Check(record);
        if (record.IsCarried() && record.IsInWorld() && record.machine) {
            currentMachinePosition = record.machine->GetPosition();
            UpdateMachineLocations(record);
        }
        recordCursor = (recordCursor + 1) % records.size();
    }
    const Ref<Machine> machine = FleetManager::GetCurrentMachine();
    if (!machine) {
        return;
    }
    // Overwrites what the carried record above may have set, so the controlled machine's position
    // takes precedence whenever there is one.
    currentMachinePosition = machine->GetPosition();
    // The limits themselves are allowed: a machine exactly at maxHeight or minHeight is left
    // alone.
    if (currentMachinePosition.y > maxHeight || currentMachinePosition.y < minHeight) {
        Log::Warning("the machine {} left the world's height limits at {}: it is put back",
                     machine->GetRecord() ? machine->GetRecord()->GetDebugName() : "?", currentMachinePosition);
        machine->Recover();
        if (const Ref<AudioManager> audio = AudioManager::Instance()) {
            audio->PlayUISound(kRecoverSound);
        }
        // The rest of the frame is skipped, since the position read above is from before the
        // recovery; the next frame reads a new one.
        return;
    }
    if (const Ref<MachineRecord> record = machine->GetRecord()) {
        UpdateMachineLocations(*record);
    }
    if (machine->IsAttachedToHost()) {
        // The controlled machine may be attached to another, which then moves with it. The host is
        // updated here so that its membership does not lag until its turn comes round.
        if (const Ref<Machine> host = machine->GetHost(); host && host->GetRecord()) {
            UpdateMachineLocations(*host->GetRecord());
        }
    }
    // A trailer towed by the controlled machine goes where it goes: a job that asks for the trailer in a place finds
    // it there.
    if (machine->HasImplement()) {
        // The comparison with the machine itself avoids a second update of the same record in one
        // frame.
        if (const Ref<Machine> implement = machine->GetImplement();
            implement && implement != machine && implement->GetRecord()) {
            UpdateMachineLocations(*implement->GetRecord());
        }
    }
    // Reached only with a controlled machine inside the height limits, after its memberships have
    // been brought up to date.
    UpdateStageAreaEvents();
    // The hidden places show to a camera; a scene without the game's camera has none to show to.
    if (GameCameraController::Instance()) {
        UpdateCollectibles(GameCameraController::GetCameraPosition(), GameCameraController::GetCameraForward());
    }
}

} // namespace sitework
