#include "data/config/game_flags.h"
#include "engine/core/engine.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/resources/resources.h"
#include "engine_api/time/thread_clock.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/physics/physics_layer.h"
#include "traffic/manager/traffic_manager.h"
#include "traffic/network/waypoint_node.h"
#include "traffic/vehicles/traffic_vehicle.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

namespace sitework {
namespace {

/// The most cars that the options' default density puts on the road.
constexpr int kDefaultDensity = 21;

/// The town's traffic driving its baked lanes: the given number of cars and vans, each frame their sensing, their
/// driving in the physics steps, their bodies, their lamps, the manager's upkeep of them, and the lights, speed
/// cameras and give-way zones that the game's scene holds below its traffic, with nothing else in the scene. Each
/// iteration is one frame of 1/30 s; the counters give the mean and the slowest frame's processor time of the main
/// thread. 21 is the default density; the rows at 0, 10, 50 and 200 show how the cost grows with the number.
void TrafficFrame(benchmark::State& state) {
    engine::Engine engine;
    GameObject& camera = GameObject::Create("Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>();
    camera.GetTransform().SetPosition({0, 60, 0});
    Instantiate(Resources::LoadPrefab("world/pools"));
    // What draws the cars' lamps, as in every scene of the game: without it, each lamp that comes on would look for it
    // through the whole scene.
    Instantiate(Resources::LoadPrefab("world/halos/light_halos"));
    GameObject& object = GameObject::Create("Traffic");
    TrafficManager& traffic = object.AddComponent<TrafficManager>();
    for (const char* name : {"hatchback", "saloon", "estate", "pickup", "panel_van", "box_van"}) {
        traffic.vehiclePrefabs.push_back(
            Resources::LoadPrefab(std::string("traffic/") + name)->GetComponent<TrafficVehicle>());
    }
    traffic.spawnWeights.assign(TrafficManager::kAreaCount, std::vector<float>(traffic.vehiclePrefabs.size(), 1));
    traffic.trafficLayerMask = LayerMask::Of(PhysicsLayer::kTrafficLayer);
    traffic.signalLayerMask = LayerMask::Of(2);
    traffic.innerRadius = 0;
    traffic.outerRadius = 2000;
    traffic.quiet = true;
    // The town's signalled crossings, speed cameras, the approaches of the crossings without lights and the yard gate's
    // give-way zones, as the game's scene has them below its traffic: without them the cars would cross every junction
    // unregulated and crash into one another, which they never do in play.
    Ref<GameObject> scenery =
        Instantiate(Resources::LoadPrefab("world/town_traffic"), Ref<Transform>(&object.GetTransform()));
    traffic.trafficRoot = scenery;
    traffic.junctionRoot = Ref<GameObject>(&scenery->GetTransform().Find("Junctions")->GetGameObject());
    Instantiate(Resources::LoadPrefab("world/yard_gate_traffic"), Ref<Transform>(&object.GetTransform()));
    const auto count = static_cast<int>(state.range(0));
    engine.RunFrame();
    engine.RunFrame();
    // After the set-up, which applies the options' density.
    traffic.maxVehicles = count;
    traffic.maxPooledPerArea = count;
    GameFlags::SetInGame(true);
    EventChannelRegistry::SiteAreaChanged.Raise({}, SiteAreaChangedArgs(4, true, 0, 0));
    traffic.Restart();
    for (int attempt = 0; attempt < 20 * count && traffic.AliveCount() < count; ++attempt) {
        if (const auto found = traffic.FindSpawnNode(false)) {
            traffic.SpawnAt(*found->first, found->second);
        }
    }
    for (int i = 0; i < 60; ++i) {
        engine.RunFrame();
    }
    double total = 0;
    double slowest = 0;
    int frames = 0;
    for (auto _ : state) {
        const double start = ThreadProcessorMilliseconds();
        engine.RunFrame();
        const double spent = ThreadProcessorMilliseconds() - start;
        total += spent;
        slowest = std::max(slowest, spent);
        ++frames;
    }
    state.counters["cars"] = static_cast<double>(traffic.AliveCount());
    state.counters["frame_ms"] = frames > 0 ? total / frames : 0;
    state.counters["slowest_ms"] = slowest;
    // At the default density and below, 0.3 ms a frame; above it, no faster than the number of cars on the road grows
    // from the row of 10.
    state.SetLabel(count <= kDefaultDensity
                       ? std::string("target: under 0.3 ms")
                       : fmt::format("target: at most {:g} times TrafficFrame/10", traffic.AliveCount() / 10.0));
    GameFlags::SetInGame(false);
}
BENCHMARK(TrafficFrame)
    ->Arg(0)
    ->Arg(10)
    ->Arg(kDefaultDensity)
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);

} // namespace
} // namespace sitework
