/// Keeps the town's traffic alive around the player: it spawns cars and vans at lane points in a ring around the
/// camera's focus, out of sight, gives back to its pools those that fall behind, keeps their sounds and visibility,
/// ticks the traffic lights once a second, switches the lamps by day and night, closes roads inside a box, and can
/// be switched off and on as a whole from the options. Vehicles and lights run their per-frame work through it.
#pragma once

#include "data/config/game_options.h"
#include "data/config/game_settings.h"
#include "engine_api/coroutines/routine.h"
#include "engine_api/math/color.h"
#include "engine_api/objects/event.h"
#include "engine_api/objects/subscription.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/layer_mask.h"
#include "foundation/core/manager.h"
#include "foundation/events/site_events.h"
#include "foundation/spatial/spatial_tree.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace sitework {

class JunctionArm;

class TrafficVehicle;
class WaypointNode;

/// What the traffic's checks once a second found since the engine started, through every traffic manager: cars that
/// stood inside a building or inside another car (each time anew), those that left the road after standing still too
/// long, and the longest that one stood still.
struct TrafficFaultCounts {
    std::int32_t throughBuildings = 0;
    std::int32_t throughCars = 0;
    std::int32_t leftStuck = 0;
    float longestStandSeconds = 0;
};

class TrafficManager final : public Manager<TrafficManager> {
public:
    static constexpr int kAreaCount = 4;

    // Tuning that vehicles read.
    float lookAheadBase = 10;
    float speedVariation = 1.5f;
    float lateralJitter = 0;
    float defaultSpeed = 13.41f;
    /// What a vehicle's obstacle cast and lane-change rays see, and what its signal ray sees.
    LayerMask trafficLayerMask;
    LayerMask signalLayerMask;
    /// No warnings for stuck or crashed vehicles.
    bool quiet = false;

    // Spawning.
    std::int32_t spawnSpacing = 10;
    float innerRadius = 200;
    float outerRadius = 500;
    float spawnInterval = 5;
    std::int32_t maxVehicles = 21;
    std::int32_t maxPooledPerArea = 5;
    std::vector<Ref<TrafficVehicle>> vehiclePrefabs;
    /// One weight for each prefab, for each area 1 to 4.
    std::vector<std::vector<float>> spawnWeights;
    /// The object around which traffic lives; without one the camera's position.
    Ref<Transform> spawnCentre;
    Ref<GameObject> trafficRoot;
    /// Holds the approaches of the crossings without lights, and what it held when the traffic was set up.
    Ref<GameObject> junctionRoot;
    std::vector<Ref<JunctionArm>> junctionArms;

    // Traffic lights.
    Color redLampColour = Color(1, 0.12f, 0.08f, 1);
    Color yellowLampColour = Color(1, 0.7f, 0.1f, 1);
    Color greenLampColour = Color(0.2f, 1, 0.45f, 1);
    /// Once a second of unpaused play while traffic runs.
    Event<> tick;

    static void DescribeFields(FieldTable<TrafficManager>& fields);

    // Starting and stopping.
    Routine OnInitialize() override;
    Routine Deactivate() override;
    /// The road network outlives the game's scene: the roads that its blockers closed open with it gone.
    void OnDestroy() override;
    /// Collects and sets up the approaches below `junctionRoot`, once however often it is asked.
    void SetupJunctions();
    /// Starts the light tick, the spawn tick and the per-frame work, unless traffic is switched off. Again while it
    /// runs changes nothing.
    void Restart();
    void SetSuspended(bool value);
    bool IsSuspended() const { return suspended; }
    bool IsRunning() const { return running; }
    /// 0 to 3: 0, 7, 14 or 21 vehicles; others change nothing.
    void SetDensity(std::int32_t density);
    void SetLightsOn(bool on);
    void OnAreaEvent(int area, bool active);
    const std::set<int>& ActiveAreas() const { return activeAreas; }

    // Spawning and pooling.
    std::int32_t FreeSlots() const { return maxVehicles - aliveCount; }
    std::int32_t AliveCount() const { return aliveCount; }
    const std::vector<Ref<TrafficVehicle>>& GetVehicles() const { return vehicles; }
    void RequestDespawn(TrafficVehicle& vehicle);
    /// Resets and pools (or destroys) one vehicle; a vehicle that is not on the road is left alone.
    void Despawn(TrafficVehicle& vehicle);
    void DespawnAll(bool now);
    bool Unregister(TrafficVehicle& vehicle);
    void SpawnTick();
    /// A lane point for a new vehicle: near, within the inner radius; else in the ring between the radii.
    std::optional<std::pair<WaypointNode*, int>> FindSpawnNode(bool near);
    bool SpawnAt(WaypointNode& node, int area);
    Ref<TrafficVehicle> TakeVehicle(int area);
    Ref<TrafficVehicle> CreateVehicle(int area);
    Ref<TrafficVehicle> PickPrefab(const std::vector<float>& weights) const;
    std::size_t PooledCount(int area) const;

    // Road blocks, lights and road points.
    void SetAreaBlocked(const BoxCollider& box, bool blocked);
    void LightTick();
    /// Once a second while traffic runs: which cars stand inside a building or another car, and how long they stood.
    void CheckOverlaps();
    static void NoteLeftStuck();
    static const TrafficFaultCounts& FaultCounts();
    /// A lane point between the two distances from the camera that is not in front of it; the zero vector if none.
    Vector3 FindRoadPointBehindCamera(float minDistance, float maxDistance);
    Vector3 SpawnCentrePosition() const;
    const SpatialTree* NodeTree() const { return nodeTree ? &*nodeTree : nullptr; }

    // The per-frame work, public for the tests and the bench.
    void UpdateTraffic();
    void LateUpdateTraffic();
    void FixedUpdateSounds();

private:
    void EnsureInitialised();
    Routine Shutdown();
    void Stop();
    void OnSiteArea(const SiteAreaChangedArgs& args);
    void OnOption(GameOption option);
    void OnSetting(GraphicsSetting setting);
    void ApplySwitch();
    void OnDayPhase(int phase);

    bool suspended = false;
    bool running = false;
    bool initialised = false;
    std::int32_t aliveCount = 0;
    std::int32_t soundCursor = 0;
    std::optional<SpatialTree> nodeTree;
    std::vector<int> queryResult;
    std::set<int> activeAreas;
    /// The areas the controlled machine is in, kept while traffic is stopped too.
    std::set<int> machineAreas;
    Subscription optionsSubscription;
    Subscription settingsSubscription;
    std::map<int, std::vector<Ref<TrafficVehicle>>> pools;
    std::vector<Ref<TrafficVehicle>> vehicles;
    std::vector<Ref<TrafficVehicle>> pendingDespawns;
    Ref<Transform> poolRoot;
    Action updateCallback;
    Action lateCallback;
    Action fixedCallback;
    Action lightTickCall;
    Action spawnTickCall;
};

} // namespace sitework
