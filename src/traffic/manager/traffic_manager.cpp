// Keeps the town's traffic alive around the player: it spawns cars and vans at lane points in a ring around the
// camera's focus, out of sight, gives back to its pools those that fall behind, keeps their sounds and visibility,
// ticks the traffic lights once a second, switches the lamps by day and night, closes roads inside a box, and can be
// switched off and on as a whole from the options.
#include "traffic/manager/traffic_manager.h"

#include "audio/core/audio_manager.h"
#include "audio/world/traffic_vehicle_sound.h"
#include "camera_input/camera/game_camera_controller.h"
#include "data/config/game_flags.h"
#include "data/config/game_options.h"
#include "data/config/game_settings.h"
#include "engine_api/math/random.h"
#include "engine_api/objects/component_cast.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/object.h"
#include "engine_api/physics/mesh_collider.h"
#include "engine_api/physics/physics.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/guid.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "foundation/core/box_test.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/math/flat_vector.h"
#include "foundation/physics/box_probe_queries.h"
#include "foundation/physics/physics_layer.h"
#include "locations/core/location_manager.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "machines/fleet/fleet_manager.h"
#include "traffic/junctions/junction_arm.h"
#include "traffic/manager/traffic_registry.h"
#include "traffic/network/waypoint_node.h"
#include "traffic/vehicles/traffic_vehicle.h"
#include "world/environment/drifting_object_spawner.h"
#include "world/environment/environment_controller.h"

#include <algorithm>

namespace sitework {
namespace {

// Running totals shared by NoteLeftStuck and CheckOverlaps, which add to them, and FaultCounts,
// which hands them out read-only. Stop leaves them as they are, so they span switching traffic off
// and on.
EngineStatic<TrafficFaultCounts> faultCounts;

// Vehicles per step of the density option: SetDensity turns levels 0 to 3 into limits of 0, 7, 14
// and 21.
constexpr int kDensityStep = 7;
/// Vehicles are put on the road only where the player cannot see them appear: beyond this, or outside the view.
constexpr float kSightDistance = 300;
/// How much of the audio manager's traffic range is heard.
constexpr float kHearingShare = 0.7f;
/// The backward walk of a road block.
constexpr int kBlockSteps = 20;

// Compares addresses, so it finds this very vehicle and not one like it. RequestDespawn,
// DespawnAll and UpdateTraffic ask it before they queue a vehicle, which keeps each one in
// pendingDespawns once.
bool Contains(const std::vector<Ref<TrafficVehicle>>& list, const TrafficVehicle& vehicle) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<TrafficVehicle>& v) { return v.Get() == &vehicle; });
}

// Also sweeps out references whose vehicle is gone, so the list can shrink by more than one. It
// shifts the elements behind: never call it on a list that is being looped over.
void Erase(std::vector<Ref<TrafficVehicle>>& list, const TrafficVehicle& vehicle) {
    std::erase_if(list, [&](const Ref<TrafficVehicle>& v) { return !v || v.Get() == &vehicle; });
}

/// Whether the camera could see a vehicle put at `point`.
bool InSight(const Vector3& point) {
    // With no camera nothing counts as seen, and spawning is allowed everywhere.
    const Ref<GameCameraController> camera = GameCameraController::Instance();
    if (!camera) {
        return false;
    }
    const CameraFrustum& frustum = camera->GetFrustum();
    // Both conditions must hold: a point 350 away is out of sight even straight ahead, and one 50
    // away is out of sight when a sphere of radius 3 around it misses the frustum. The sphere
    // leaves room for the vehicle's body, which reaches beyond the point itself.
    return (point - GameCameraController::GetCameraPosition()).SqrMagnitude() < kSightDistance * kSightDistance &&
           frustum.IsSphereVisibleVec(point, 3);
}

} // namespace

// Registers the tuning values, prefabs and scene references. Running state such as vehicles,
// pools, activeAreas and aliveCount stays out, as Restart, Stop and the spawning code build it up
// themselves.
void TrafficManager::DescribeFields(FieldTable<TrafficManager>& fields) {
    fields.Inherit<ManagerBase>();
    fields.Add("lookAheadBase", &TrafficManager::lookAheadBase);
    fields.Add("speedVariation", &TrafficManager::speedVariation);
    fields.Add("lateralJitter", &TrafficManager::lateralJitter);
    fields.Add("defaultSpeed", &TrafficManager::defaultSpeed);
    fields.Add("trafficLayerMask", &TrafficManager::trafficLayerMask);
    fields.Add("signalLayerMask", &TrafficManager::signalLayerMask);
    fields.Add("quiet", &TrafficManager::quiet);
    fields.Add("spawnSpacing", &TrafficManager::spawnSpacing);
    fields.Add("innerRadius", &TrafficManager::innerRadius);
    fields.Add("outerRadius", &TrafficManager::outerRadius);
    fields.Add("spawnInterval", &TrafficManager::spawnInterval);
    fields.Add("maxVehicles", &TrafficManager::maxVehicles);
    fields.Add("maxPooledPerArea", &TrafficManager::maxPooledPerArea);
    fields.Add("vehiclePrefabs", &TrafficManager::vehiclePrefabs);
    fields.Add("spawnWeights", &TrafficManager::spawnWeights);
    fields.Add("spawnCentre", &TrafficManager::spawnCentre);
    fields.Add("trafficRoot", &TrafficManager::trafficRoot);
    fields.Add("junctionRoot", &TrafficManager::junctionRoot);
    fields.Add("redLampColour", &TrafficManager::redLampColour);
    fields.Add("yellowLampColour", &TrafficManager::yellowLampColour);
    fields.Add("greenLampColour", &TrafficManager::greenLampColour);
}
SITEWORK_COMPONENT(TrafficManager);

// Starting and stopping.

Routine TrafficManager::OnInitialize() {
    // The wind's litter is dropped on the roads near the camera.
    DriftingObjectSpawner::SetRoadPointSource({this, &TrafficManager::FindRoadPointBehindCamera});
    // A wrong table is only reported, and traffic still starts. CreateVehicle refuses a row that
    // is not there, and PickPrefab reads no further than the shorter of the weights and the
    // prefabs.
    if (spawnWeights.size() != kAreaCount) {
        Log::Error(*this, "The traffic has spawn weights for {} areas of {}", spawnWeights.size(), kAreaCount);
    }
    // Rows count from 0 and areas from 1, hence the `area + 1` in the message: row 0 holds the
    // weights of area 1.
    for (std::size_t area = 0; area < spawnWeights.size(); ++area) {
        if (spawnWeights[area].size() != vehiclePrefabs.size()) {
            Log::Error(*this, "The spawn weights of traffic area {} are {} for {} vehicles", area + 1,
                       spawnWeights[area].size(), vehiclePrefabs.size());
        }
    }
    // The callbacks are kept as members because Restart registers them and Stop must hand over the
    // same ones to take them off again.
    updateCallback = {this, &TrafficManager::UpdateTraffic};
    lateCallback = {this, &TrafficManager::LateUpdateTraffic};
    fixedCallback = {this, &TrafficManager::FixedUpdateSounds};
    lightTickCall = {this, &TrafficManager::LightTick};
    spawnTickCall = {this, &TrafficManager::SpawnTick};
    EventChannelRegistry::SiteAreaChanged.Add({this, &TrafficManager::OnSiteArea});
    // The remover looks the manager up at each call instead of capturing `this`, so it does
    // nothing when there is no manager.
    BoxProbeQueries::SetTrafficRemover([](GameObject& object) {
        const Ref<TrafficManager> traffic = Instance();
        const Ref<TrafficVehicle> vehicle = object.GetComponent<TrafficVehicle>();
        // A machine's stand-in among the traffic stays with its machine.
        if (traffic && vehicle && !vehicle->IsObstacleVehicle()) {
            Log::Info("A traffic vehicle in the way of a placed object leaves the road");
            traffic->Despawn(*vehicle);
        }
    });
    optionsSubscription = GameOptions::Subscribe({this, &TrafficManager::OnOption});
    settingsSubscription = GameSettings::Subscribe({this, &TrafficManager::OnSetting});
    // When traffic starts out switched off, the node tree and junctions are not built here.
    // Restart, SetAreaBlocked and FindRoadPointBehindCamera each call EnsureInitialised, so
    // whichever comes first builds them.
    if (!suspended) {
        EnsureInitialised();
    }
    co_await NextFrame();
    // The lights and cameras serve only while traffic runs: switched off, they neither show nor fine.
    if (trafficRoot) {
        // Reads `suspended` after the wait, so a switch made during that frame is respected.
        trafficRoot->SetActive(!suspended);
    }
}

// Builds once what the rest relies on: the pool's parent, the search tree over the lane nodes and
// the junction list. Later calls return at once, so any method that needs them may call it first.
void TrafficManager::EnsureInitialised() {
    if (initialised) {
        return;
    }
    initialised = true;
    if (!poolRoot) {
        const Ref<GameObject> root = GameObject::Create("Traffic Pool");
        root->GetTransform().SetParent(&GetTransform(), false);
        poolRoot = &root->GetTransform();
    }
    // Points go into the tree in the order of GetAllNodes, so an index that a tree query returns
    // is also the node's index in that span. FindSpawnNode, SetAreaBlocked and
    // FindRoadPointBehindCamera all count on this; filtering or sorting the points here would make
    // them pick the wrong nodes.
    const std::span<WaypointNode> nodes = WaypointNode::GetAllNodes();
    std::vector<Vector3> points;
    points.reserve(nodes.size());
    for (const WaypointNode& node : nodes) {
        points.push_back(node.position);
    }
    nodeTree = SpatialTree::Build(points);
    SetupJunctions();
}

void TrafficManager::SetupJunctions() {
    // The first test keeps Init from running twice on an arm, which would empty a queue with
    // vehicles in it.
    if (!junctionArms.empty() || !junctionRoot) {
        return;
    }
    for (const Ref<JunctionArm>& arm : junctionRoot->GetComponentsInChildren<JunctionArm>(true)) {
        junctionArms.push_back(arm);
        // Init must come before the first Regulate: it sets the travel axes and the zone collider
        // from which an arm judges turns and whether its first vehicle is through.
        arm->Init();
    }
}

// Starts the timers and per-frame callbacks, and does nothing while traffic is suspended or
// already running, so they are never registered twice. Stop is its counterpart and must undo each
// registration made here.
void TrafficManager::Restart() {
    if (suspended || running) {
        return;
    }
    EnsureInitialised();
    running = true;
    if (trafficRoot) {
        trafficRoot->SetActive(true);
    }
    // Areas entered or left while traffic stood still were noted in machineAreas only, so the
    // active set is taken afresh from there.
    activeAreas = machineAreas;
    if (const Ref<EnvironmentController> environment = EnvironmentController::Instance()) {
        // The listener is kept once however often traffic starts.
        environment->AddDayPhaseListener({this, &TrafficManager::OnDayPhase});
    }
    // The lights tick every second, beginning at once; spawning is tried every spawnInterval.
    InvokeRepeating(lightTickCall, 0, 1);
    InvokeRepeating(spawnTickCall, 0, spawnInterval);
    AddUpdate(updateCallback);
    AddLateUpdate(lateCallback);
    AddFixedUpdate(fixedCallback);
}

// Takes traffic off the road in one go. The timers and callbacks go first, then the vehicles are
// given back while the list still names them, and only then are the list and the count reset.
void TrafficManager::Stop() {
    if (!running) {
        return;
    }
    running = false;
    CancelInvoke(lightTickCall);
    CancelInvoke(spawnTickCall);
    RemoveUpdate(updateCallback);
    RemoveLateUpdate(lateCallback);
    RemoveFixedUpdate(fixedCallback);
    // `true` empties the whole queue now. Left to LateUpdateTraffic the vehicles would stay, since
    // that callback has just been removed.
    DespawnAll(true);
    vehicles.clear();
    aliveCount = 0;
    activeAreas.clear();
    // Pooled vehicles still exist, so Regulate would not weed them out as destroyed. Clearing the
    // arms frees the queues and tells each queued vehicle that it is in no junction.
    for (const Ref<JunctionArm>& arm : junctionArms) {
        if (arm) {
            arm->Clear();
        }
    }
    if (trafficRoot) {
        trafficRoot->SetActive(false);
    }
}

Routine TrafficManager::Deactivate() {
    Stop();
    co_await NextFrame();
}

void TrafficManager::OnDestroy() {
    // The nodes are reached through a static call and are not the manager's own, so the closures
    // it put on them are lifted here. A manager that never initialised has closed nothing.
    if (initialised) {
        for (WaypointNode& node : WaypointNode::GetAllNodes()) {
            node.blocked = false;
        }
    }
    Manager::OnDestroy();
}

// Switches traffic off or on as a whole; a value that is already set changes nothing. The flag is
// stored before Restart is called, as Restart refuses to run while it is set.
void TrafficManager::SetSuspended(bool value) {
    if (value == suspended) {
        return;
    }
    suspended = value;
    if (value) {
        // Read before Stop, which sets the count to zero.
        const std::int32_t leaving = aliveCount;
        Stop();
        // Stop returns early when traffic was not running, so the root is switched off here for
        // that case as well.
        if (trafficRoot) {
            trafficRoot->SetActive(false);
        }
        Log::Info("Traffic is switched off: {} vehicles left the road", leaving);
        return;
    }
    // Outside the game only the flag is cleared, and traffic waits for a later call of Restart.
    if (GameFlags::IsInGame()) {
        Restart();
    }
}

// A level outside 0 to 3 is ignored and the old limit stays. Lowering the limit removes nobody:
// from 21 to 7 with 15 on the road, SpawnTick adds none until fewer than 7 are left.
void TrafficManager::SetDensity(std::int32_t density) {
    if (density >= 0 && density <= 3) {
        maxVehicles = density * kDensityStep;
    }
}

void TrafficManager::OnOption(GameOption option) {
    if (option == GameOption::TrafficDensity) {
        // The limit is set before the switch is applied, so traffic that starts again through
        // ApplySwitch already runs with the new density.
        SetDensity(GameOptions::GetTrafficDensity());
        ApplySwitch();
    }
}

void TrafficManager::OnSetting(GraphicsSetting setting) {
    if (setting == GraphicsSetting::Traffic) {
        ApplySwitch();
    }
}

void TrafficManager::ApplySwitch() {
    // No traffic is traffic switched off: every vehicle leaves at once, and the density brings them back.
    SetSuspended(!GameSettings::GetTrafficEnabled() || GameOptions::GetTrafficDensity() == 0);
}

void TrafficManager::SetLightsOn(bool on) {
    // The registry, when there is one, does the switching alone. The loop below is the fallback
    // and reaches only vehicles in the list, not those in the pools or already taken out to be
    // despawned.
    if (const Ref<TrafficRegistry> registry = TrafficRegistry::Instance()) {
        registry->SetAllLights(on);
        return;
    }
    for (const Ref<TrafficVehicle>& vehicle : vehicles) {
        if (vehicle) {
            vehicle->SetLights(on, true);
        }
    }
}

void TrafficManager::OnDayPhase(int phase) {
    SetLightsOn(phase == static_cast<int>(DayPhase::Night));
}

// Keeps two sets: machineAreas follows every event, running or not, while activeAreas follows only
// while traffic runs. An area entered with traffic off is thus still known when Restart copies the
// set.
void TrafficManager::OnSiteArea(const SiteAreaChangedArgs& args) {
    if (args.entered) {
        machineAreas.insert(args.area);
    } else {
        machineAreas.erase(args.area);
    }
    if (running) {
        OnAreaEvent(args.area, args.entered);
    }
}

void TrafficManager::OnAreaEvent(int area, bool active) {
    if (active) {
        activeAreas.insert(area);
    } else {
        activeAreas.erase(area);
    }
}

// The per-frame work.

Vector3 TrafficManager::SpawnCentrePosition() const {
    // The centre is the assigned transform if there is one, else the camera, else the manager's
    // own place. Spawning and the distance check in UpdateTraffic share it, so both use the same
    // ring.
    if (spawnCentre) {
        return spawnCentre->Position();
    }
    return GameCameraController::Instance() ? GameCameraController::GetCameraPosition() : GetTransform().Position();
}

void TrafficManager::UpdateTraffic() {
    if (!GameFlags::IsInGame()) {
        return;
    }
    // Each arm decides anew every frame whether its first vehicle must wait, and drops vehicles
    // destroyed while queued.
    for (const Ref<JunctionArm>& arm : junctionArms) {
        if (arm) {
            arm->Regulate();
        }
    }
    const Vector3 centre = SpawnCentrePosition();
    const float outerSqr = outerRadius * outerRadius;
    // Runs from the back, so erasing an element does not shift those still to be visited. The
    // reference is copied out first, because the erase would otherwise pull it away while it is in
    // use.
    for (std::size_t i = vehicles.size(); i-- > 0;) {
        const Ref<TrafficVehicle> vehicle = vehicles[i];
        if (!vehicle) {
            vehicles.erase(vehicles.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Distance is measured on the ground plane, so height does not count. A vehicle that has
        // fallen behind leaves the list now but is given back later by LateUpdateTraffic; until
        // then aliveCount still includes it.
        if (FlatVector::SqrDistanceXZ(vehicle->Position(), centre) >= outerSqr) {
            if (!Contains(pendingDespawns, *vehicle)) {
                pendingDespawns.push_back(vehicle);
            }
            vehicles.erase(vehicles.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    const Ref<Machine> machine = FleetManager::GetCurrentMachine();
    // Fills a nearly empty road faster than SpawnTick does while the player's machine stands
    // still. With a limit of 21 it starts below 4 vehicles and makes 10 attempts, so at most 13
    // are out afterwards. With 7 it starts only at none and makes 3. The attempts search inside
    // the inner radius, and SpawnAt still refuses places in sight.
    if (aliveCount < maxVehicles / 5 && machine && !machine->IsMoving() && maxVehicles >= 2) {
        for (int attempt = 0; attempt < maxVehicles / 2; ++attempt) {
            if (const auto found = FindSpawnNode(true)) {
                SpawnAt(*found->first, found->second);
            }
        }
    }
    if (!vehicles.empty() && GameCameraController::Instance()) {
        // One vehicle a frame gets its sound updated, in turn: with 20 on the road each is reached
        // about every 20 frames. The modulo also brings the cursor back into range after the list
        // has shrunk.
        soundCursor = (soundCursor + 1) % static_cast<std::int32_t>(vehicles.size());
        const Ref<TrafficVehicle> vehicle = vehicles[static_cast<std::size_t>(soundCursor)];
        if (vehicle && vehicle->IsInitialised() && vehicle->sound) {
            const Ref<AudioManager> audio = AudioManager::Instance();
            // The range is a squared distance, and so is the share taken of it: the fallback of
            // 10000 gives 7000, which is about 84 units, not 70.
            const float range = audio ? audio->TrafficDistanceSquared() : 100 * 100;
            const Vector3 camera = GameCameraController::GetCameraPosition();
            const Vector3 toVehicle = vehicle->Position() - camera;
            vehicle->SetHeard(toVehicle.SqrMagnitude() < kHearingShare * range);
            // Vehicles behind the camera or exactly beside it play at half volume.
            vehicle->sound->SetVolumeFactor(
                Vector3::Dot(toVehicle, GameCameraController::GetCameraForward()) > 0 ? 1.0f : 0.5f);
        }
    }
}

void TrafficManager::LateUpdateTraffic() {
    // Gives back at most one vehicle a frame, the last one queued, which spreads the work when
    // many fall behind together. The copy is needed because pop_back removes the queue's own
    // reference.
    if (!pendingDespawns.empty()) {
        const Ref<TrafficVehicle> vehicle = pendingDespawns.back();
        pendingDespawns.pop_back();
        if (vehicle) {
            Despawn(*vehicle);
        }
    }
    if (const Ref<GameCameraController> camera = GameCameraController::Instance()) {
        for (const Ref<TrafficVehicle>& vehicle : vehicles) {
            if (vehicle) {
                vehicle->UpdateVisibility(camera->GetFrustum());
            }
        }
    }
}

void TrafficManager::FixedUpdateSounds() {
    for (const Ref<TrafficVehicle>& vehicle : vehicles) {
        if (vehicle) {
            vehicle->UpdateEngineSound(Time::FixedDeltaTime());
        }
    }
}

// Spawning and pooling.

void TrafficManager::RequestDespawn(TrafficVehicle& vehicle) {
    // Only queues, so a vehicle can ask for its own removal in the middle of its work, and no list
    // of vehicles changes under a running loop.
    if (!Contains(pendingDespawns, vehicle)) {
        pendingDespawns.push_back(&vehicle);
    }
}

// The one way off the road: undoes what TakeVehicle and SpawnAt did and puts the vehicle into the
// pool of its area. It erases from both `vehicles` and pendingDespawns, so a caller looping over
// either must queue instead, as DespawnAll does.
void TrafficManager::Despawn(TrafficVehicle& vehicle) {
    // A vehicle is given back once: one that is in the pool already, or was never out, is left alone.
    if (!vehicle.onRoad) {
        // Going on here would lower aliveCount twice and put the vehicle into its pool twice, from
        // where two spawns could take the same one.
        Erase(pendingDespawns, vehicle);
        return;
    }
    vehicle.onRoad = false;
    vehicle.ResetForPool();
    vehicle.SetSimulationActive(false);
    vehicle.SetHeard(false);
    --aliveCount;
    Erase(vehicles, vehicle);
    if (const Ref<TrafficRegistry> registry = TrafficRegistry::Instance()) {
        registry->RemoveVehicle(vehicle);
    }
    Erase(pendingDespawns, vehicle);
    // The pool is chosen by the area the vehicle was taken for, not by where it is now, because
    // its prefab was picked by that area's weights. A full pool destroys it instead.
    std::vector<Ref<TrafficVehicle>>& pool = pools[vehicle.area];
    if (static_cast<std::int32_t>(pool.size()) >= maxPooledPerArea) {
        Destroy(&vehicle.GetGameObject());
    } else {
        pool.push_back(&vehicle);
    }
}

void TrafficManager::DespawnAll(bool now) {
    // Queues first and despawns afterwards, since Despawn erases from the list this loop walks.
    // Vehicles that UpdateTraffic had already moved to the queue are given back along with the
    // rest.
    for (const Ref<TrafficVehicle>& vehicle : vehicles) {
        if (vehicle && !Contains(pendingDespawns, *vehicle)) {
            pendingDespawns.push_back(vehicle);
        }
    }
    if (now) {
        while (!pendingDespawns.empty()) {
            const Ref<TrafficVehicle> vehicle = pendingDespawns.back();
            pendingDespawns.pop_back();
            if (vehicle) {
                Despawn(*vehicle);
            }
        }
    }
}

bool TrafficManager::Unregister(TrafficVehicle& vehicle) {
    const std::size_t before = vehicles.size();
    Erase(vehicles, vehicle);
    if (const Ref<TrafficRegistry> registry = TrafficRegistry::Instance()) {
        registry->RemoveVehicle(vehicle);
    }
    return vehicles.size() != before;
}

// Tries for one vehicle per tick. A tick that finds no node, or whose node SpawnAt refuses, is
// simply lost and the next one tries again.
void TrafficManager::SpawnTick() {
    const Ref<TrafficRegistry> registry = TrafficRegistry::Instance();
    if (!GameFlags::IsInGame() || GameFlags::IsShowroomActive() || aliveCount >= maxVehicles ||
        (registry && !registry->CanAddVehicle())) {
        return;
    }
    if (const auto found = FindSpawnNode(false)) {
        SpawnAt(*found->first, found->second);
    }
}

// Draws one random node from the disc within innerRadius, when `near` is set, or from the ring
// between the two radii. The second value is the area for SpawnAt. The active areas only decide
// whether there is any spawning; they do not filter the nodes.
std::optional<std::pair<WaypointNode*, int>> TrafficManager::FindSpawnNode(bool near) {
    if (activeAreas.empty() || !nodeTree) {
        return std::nullopt;
    }
    queryResult.clear();
    const Vector3 centre = SpawnCentrePosition();
    if (near) {
        nodeTree->QueryRadius(queryResult, centre, innerRadius);
    } else {
        nodeTree->QueryRing(queryResult, centre, innerRadius, outerRadius);
    }
    if (queryResult.empty()) {
        return std::nullopt;
    }
    const int item = queryResult[static_cast<std::size_t>(
        Random::AmbientGenerator().Range(0, static_cast<int>(queryResult.size())))];
    const std::span<WaypointNode> nodes = WaypointNode::GetAllNodes();
    // A blocked node ends the attempt without a second draw.
    if (item < 0 || static_cast<std::size_t>(item) >= nodes.size() || nodes[static_cast<std::size_t>(item)].blocked) {
        return std::nullopt;
    }
    WaypointNode& node = nodes[static_cast<std::size_t>(item)];
    return std::make_pair(&node, node.sourceValue);
}

// Puts a vehicle on `node`, facing its next node. All tests that need no vehicle come first,
// because TakeVehicle already counts it as on the road; from there on every failure must go
// through Despawn, or the count would stay too high.
bool TrafficManager::SpawnAt(WaypointNode& node, int area) {
    if (area == 0 || node.blocked || InSight(node.position)) {
        return false;
    }
    // Squared on both sides to save the root: a spacing of 20 compares against 400. Machines in
    // the world keep the same distance as traffic.
    const float spacingSqr = static_cast<float>(spawnSpacing * spawnSpacing);
    for (const Ref<TrafficVehicle>& vehicle : vehicles) {
        if (vehicle && FlatVector::SqrDistanceXZ(vehicle->Position(), node.position) < spacingSqr) {
            return false;
        }
    }
    if (const Ref<FleetManager> fleet = FleetManager::Instance()) {
        for (const MachineRecord& record : fleet->records) {
            if (record.IsInWorld() && record.machine &&
                FlatVector::SqrDistanceXZ(record.machine->GetPosition(), node.position) < spacingSqr) {
                return false;
            }
        }
    }
    const Ref<TrafficVehicle> vehicle = TakeVehicle(area);
    if (!vehicle) {
        return false;
    }
    WaypointNode* target = node.GetPreferredNext();
    // Without a preferred successor the first plain link is taken, and failing that the first
    // branch. A node with neither is a dead end, and the vehicle goes back.
    if (!target) {
        target = node.NextCount() > 0 ? node.GetLinked(0, 0) : node.BranchCount() > 0 ? node.GetLinked(0, 1) : nullptr;
    }
    if (!target) {
        Despawn(*vehicle);
        return false;
    }
    Transform& transform = vehicle->GetTransform();
    vehicle->SetCurrentNode(target);
    transform.SetPosition(node.position);
    if (vehicle->body) {
        vehicle->body->MovePosition(node.position);
    }
    vehicle->steeringTarget->position = node.position;
    // Two nodes less than about 0.00001 apart give no direction to face, so the vehicle aims one
    // node further on. If that one is missing or in the same place too, the spawn is given up.
    if ((target->position - node.position).SqrMagnitude() < 1e-10f) {
        SuccessorChoice choice;
        target = target->ChooseNext(choice);
        vehicle->SetCurrentNode(target);
        if (!target || (target->position - node.position).SqrMagnitude() < 1e-10f) {
            Log::Warning(vehicle->GetGameObject(), "A traffic vehicle found no way on from its spawn point");
            Despawn(*vehicle);
            return false;
        }
    }
    const Quaternion facing = Quaternion::LookRotation((target->position - node.position).Normalized(), Vector3::Up());
    transform.SetRotation(facing);
    if (vehicle->body) {
        vehicle->body->MoveRotation(facing);
    }
    vehicle->GetGameObject().SetActive(true);
    vehicle->cruiseSpeed = vehicle->targetSpeed = target->speed;
    vehicle->Init();
    // Listed only once it is placed and initialised, so the per-frame loops and the spacing test
    // never meet a half-prepared vehicle.
    vehicles.push_back(vehicle);
    if (const Ref<TrafficRegistry> registry = TrafficRegistry::Instance()) {
        registry->AddVehicle(*vehicle);
    }
    vehicle->SetSimulationActive(true);
    return true;
}

// Takes a vehicle from the area's pool or creates one, and marks it as out. The increment and
// onRoad here pair with the decrement and reset in Despawn.
Ref<TrafficVehicle> TrafficManager::TakeVehicle(int area) {
    Ref<TrafficVehicle> vehicle;
    std::vector<Ref<TrafficVehicle>>& pool = pools[area];
    // References to vehicles destroyed while pooled are thrown away until a live one turns up or
    // the pool is empty.
    while (!vehicle && !pool.empty()) {
        vehicle = pool.back();
        pool.pop_back();
        if (vehicle) {
            vehicle->reused = true;
        }
    }
    if (!vehicle) {
        vehicle = CreateVehicle(area);
        if (!vehicle) {
            return {};
        }
        vehicle->reused = false;
    }
    ++aliveCount;
    vehicle->onRoad = true;
    vehicle->area = area;
    return vehicle;
}

Ref<TrafficVehicle> TrafficManager::CreateVehicle(int area) {
    // Area 2 reads row 1, area 3 row 2 and so on up to kAreaCount; area 1 and anything outside the
    // range read row 0.
    const std::size_t row = static_cast<std::size_t>(area >= 2 && area <= kAreaCount ? area - 1 : 0);
    if (row >= spawnWeights.size()) {
        return {};
    }
    const std::vector<float>& weights = spawnWeights[row];
    const Ref<TrafficVehicle> prefab = PickPrefab(weights);
    if (!prefab) {
        return {};
    }
    const Ref<TrafficVehicle> vehicle = Instantiate(prefab, poolRoot);
    // Stays inactive until SpawnAt has given it a place, a direction and a target.
    vehicle->GetGameObject().SetActive(false);
    vehicle->idText = Guid::NewGuid().ToString();
    vehicle->RandomizeColour();
    // Must be set up here, since SpawnAt writes through steeringTarget without testing it.
    vehicle->steeringTarget.emplace(*vehicle);
    return vehicle;
}

// Weighted draw: a random number in the sum of the weights falls into one prefab's stretch. With
// weights 1, 0 and 3 the sum is 4; a draw of 0.5 takes the first, and 2.5 passes the running
// totals 1 and 1 and takes the third at 4. Returns none when no weight is positive.
Ref<TrafficVehicle> TrafficManager::PickPrefab(const std::vector<float>& weights) const {
    const std::size_t count = std::min(weights.size(), vehiclePrefabs.size());
    float sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sum += weights[i];
    }
    if (sum <= 0) {
        return {};
    }
    const float r = Random::AmbientGenerator().Range(0.0f, sum);
    float total = 0;
    for (std::size_t i = 0; i < count; ++i) {
        total += weights[i];
        // The test for a positive weight matters at a draw of exactly 0, which would otherwise
        // pick a leading prefab of weight 0.
        if (weights[i] > 0 && r <= total) {
            return vehiclePrefabs[i];
        }
    }
    return {};
}

std::size_t TrafficManager::PooledCount(int area) const {
    // Uses find because indexing would add an empty pool, which a const method cannot do.
    const auto found = pools.find(area);
    return found == pools.end() ? 0 : found->second.size();
}

// Road blocks, lights and road points.

void TrafficManager::SetAreaBlocked(const BoxCollider& box, bool blocked) {
    EnsureInitialised();
    // The sphere round the box, from the box itself rather than the physics' bounds: the box may be only an outline,
    // switched off, and a blocker that leaves play with its object sees its collider switched off first.
    const Transform& frame = box.GetTransform();
    const Vector3 centre = frame.Position() + frame.Rotation() * box.Center();
    // Half the diagonal, so the sphere reaches the corners: a box of 6 by 4 by 12 gives the root
    // of 9 + 4 + 36, which is 7. The sphere takes in nodes outside the box too, hence the exact
    // test in the loop.
    const float radius = (box.Size() * 0.5f).Magnitude();
    const std::vector<int> found = nodeTree->QueryRadius(centre, radius);
    const std::span<WaypointNode> nodes = WaypointNode::GetAllNodes();
    for (const int index : found) {
        WaypointNode& node = nodes[static_cast<std::size_t>(index)];
        if (!BoxTest::ContainsPointInCollider(box, node.position, 0)) {
            continue;
        }
        node.blocked = blocked;
        const std::vector<std::int32_t> incoming = node.GetIncomingLinks();
        for (const std::int32_t link : incoming) {
            // Links from inside the box are passed over, so the backward walk starts only where a
            // lane enters the box. It carries the closure up to 20 steps upstream, to warn traffic
            // before it reaches the box; opening walks the same number of steps.
            if (BoxTest::ContainsPointInCollider(box, nodes[static_cast<std::size_t>(link)].position, 0)) {
                continue;
            }
            if (blocked) {
                node.BlockBackward(kBlockSteps);
            } else {
                node.UnblockBackward(kBlockSteps);
            }
        }
    }
}

void TrafficManager::LightTick() {
    // While the game is paused the lights hold their phase and no overlaps are counted.
    if (!GameFlags::IsPaused()) {
        tick.Raise();
        CheckOverlaps();
    }
}

void TrafficManager::NoteLeftStuck() {
    ++faultCounts->leftStuck;
}

const TrafficFaultCounts& TrafficManager::FaultCounts() {
    return *faultCounts;
}

// Counts traffic vehicles that stand inside buildings or other vehicles, once per stay: a count
// rises only when the vehicle was clear at the previous tick, one second earlier.
void TrafficManager::CheckOverlaps() {
    TrafficFaultCounts& faults = *faultCounts;
    // Buildings are the solid boxes of the town's scenery: not the ground's mesh, nor the traffic's own triggers, the
    // small props, machines, cargo or the places that take material.
    static constexpr LayerMask kScenery =
        LayerMask::All().Without(2, 4, 11, 15, 17, 19, 20, PhysicsLayer::kTrafficLayer, 29);
    for (const Ref<TrafficVehicle>& vehicle : vehicles) {
        if (!vehicle || !vehicle->onRoad || !vehicle->bodyCollider || !vehicle->GetGameObject().IsActiveInHierarchy()) {
            continue;
        }
        faults.longestStandSeconds = std::max(faults.longestStandSeconds, vehicle->stuckTimer);
        // The body's upper half, a fifth smaller all round: a graze, a kerb or a slope is no drive through.
        const BoxCollider& body = *vehicle->bodyCollider;
        const Transform& transform = body.GetTransform();
        const Vector3 scale = transform.LossyScale();
        const Vector3 size(body.Size().x * scale.x, body.Size().y * scale.y, body.Size().z * scale.z);
        // These are half extents. A body 2 wide and 1.5 high gets a box 1.6 wide and 0.6 high
        // whose centre is raised by 0.375, so it spans 0.075 to 0.675 above the body's middle.
        const Vector3 half(size.x * 0.4f, size.y * 0.2f, size.z * 0.4f);
        const OrientedBox box{transform.TransformPoint(body.Center()) + transform.Up() * (size.y * 0.25f), half,
                              transform.Rotation()};
        bool inBuilding = false;
        bool inCar = false;
        for (const Ref<Collider>& hit :
             Physics::OverlapBox(box, QueryFilter::Solid(kScenery | LayerMask::Of(PhysicsLayer::kTrafficLayer)))) {
            if (!hit || hit->IsTrigger() || ComponentAs<const MeshCollider>(hit.Get())) {
                continue;
            }
            const Ref<Rigidbody> attached = hit->AttachedRigidbody();
            if (hit->GetGameObject().Layer() == PhysicsLayer::kTrafficLayer) {
                const Ref<TrafficVehicle> other =
                    attached ? attached->GetComponent<TrafficVehicle>() : Ref<TrafficVehicle>();
                // The query also finds the vehicle's own colliders, so a hit counts only when its
                // rigidbody belongs to another traffic vehicle.
                inCar = inCar || (other && other.Get() != vehicle.Get());
            } else if (!attached || attached->IsKinematic()) {
                inBuilding = true;
            }
        }
        if (inBuilding && !vehicle->insideBuilding) {
            ++faults.throughBuildings;
            if (!quiet) {
                Log::Warning("A traffic vehicle stands inside a building at ({:.0f}, {:.0f})", vehicle->Position().x,
                             vehicle->Position().z);
            }
        }
        if (inCar && !vehicle->insideCar) {
            ++faults.throughCars;
            if (!quiet) {
                Log::Warning("A traffic vehicle stands inside another at ({:.0f}, {:.0f})", vehicle->Position().x,
                             vehicle->Position().z);
            }
        }
        // Stored after the comparison above, ready for the next tick; leaving the overlap resets
        // the flag, and a new one counts again.
        vehicle->insideBuilding = inBuilding;
        vehicle->insideCar = inCar;
    }
}

// Returns the first node in the ring that lies behind the camera or level with it, or the zero
// vector when there is none. It works with traffic switched off too, since it builds the node tree
// itself if need be.
Vector3 TrafficManager::FindRoadPointBehindCamera(float minDistance, float maxDistance) {
    EnsureInitialised();
    const Ref<Camera> camera = GameCameraController::GetCamera();
    if (!camera || !nodeTree) {
        return Vector3::Zero();
    }
    const Vector3 position = camera->GetTransform().Position();
    const Vector3 forward = camera->GetTransform().Forward();
    // The result buffer is shared with FindSpawnNode, so each user empties it before its query.
    queryResult.clear();
    nodeTree->QueryRing(queryResult, position, minDistance, maxDistance);
    const std::span<WaypointNode> nodes = WaypointNode::GetAllNodes();
    for (const int index : queryResult) {
        const Vector3 d = nodes[static_cast<std::size_t>(index)].position - position;
        // A node practically at the camera has no direction; the zero vector gives a dot product
        // of 0, so such a node is accepted.
        const Vector3 direction = d.Magnitude() > 1e-5f ? d.Normalized() : Vector3::Zero();
        if (Vector3::Dot(forward, direction) <= 0) {
            return nodes[static_cast<std::size_t>(index)].position;
        }
    }
    return Vector3::Zero();
}

} // namespace sitework
