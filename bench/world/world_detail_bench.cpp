#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "town_run.h"
#include "world/instancing/instanced_prop_renderer.h"
#include "world/streaming/collider_proxy_pool.h"
#include "world/streaming/collider_proxy_record.h"
#include "world/streaming/grid_streaming_manager.h"
#include "world/streaming/world_detail_streamer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace sitework {
namespace {

/// A chase camera over a truck that drives round the town's ring roads at 72 km/h, in frames of 1/30 s, with
/// everything of the world detail at work: the scenery effects, the collider boxes that attach and detach along the
/// way, the instanced trees, bins, posts and shrubs, and the cells that stream in and out. Each iteration is one
/// frame; the counters give the median, the 99th percentile and the slowest frame in processor time of the main
/// thread, and how many proxies were attached on average.
void DrivingThroughTheTown(benchmark::State& state) {
    engine::Engine engine;
    GameObject& camera = bench::OpenTown(engine, 900);
    const Ref<GridStreamingManager> grid = GridStreamingManager::Instance();
    /// The camera rides 12 m behind the truck and 6 m above the town's plain.
    constexpr float kEyeHeight = 38;
    // The ring road, corner to corner, and the main street across the middle.
    const Vector3 route[] = {{-300, 0, -220}, {300, 0, -220}, {300, 0, 260}, {-300, 0, 260},
                             {-300, 0, 20},   {300, 0, 20},   {300, 0, -220}};
    auto place = [&](Vector3 at, Vector3 heading) {
        camera.GetTransform().SetPositionAndRotation(at - heading * 12 + Vector3(0, kEyeHeight, 0),
                                                     Quaternion::LookRotation(heading + Vector3(0, -0.25f, 0)));
    };
    place(route[0], (route[1] - route[0]).Normalized());
    grid->gridFocus = &camera.GetTransform();
    grid->StartStreaming();
    if (!bench::SettleTownFor(state, engine)) {
        return;
    }

    constexpr float kStep = 20.0f / 30; // metres in a frame at 72 km/h
    std::size_t leg = 0;
    float along = 0;
    double attachedSum = 0;
    std::vector<double> frames;
    frames.reserve(8192);
    const ColliderProxyPool& pool = WorldDetailStreamer::Instance()->GetColliderProxyPool();
    for (auto _ : state) {
        const Vector3 from = route[leg];
        const Vector3 to = route[leg + 1];
        const float length = (to - from).Magnitude();
        along += kStep;
        if (along > length) {
            along = 0;
            leg = (leg + 1) % (std::size(route) - 1);
        }
        const Vector3 heading = (to - from).Normalized();
        place(from + heading * along, heading);
        frames.push_back(bench::RunPacedFrame(engine));
        attachedSum += static_cast<double>(
            std::count_if(pool.GetRecords().begin(), pool.GetRecords().end(), [](const auto& r) { return r->active; }));
    }
    bench::CountFramePercentiles(state, frames);
    state.SetLabel("target: p50_ms under 2, p99_ms under 8");
    state.counters["max_ms"] = frames.empty() ? 0 : frames.back();
    state.counters["proxies"] = frames.empty() ? 0 : attachedSum / static_cast<double>(frames.size());
    state.counters["records"] = static_cast<double>(pool.GetRecords().size());
}
BENCHMARK(DrivingThroughTheTown)->Iterations(3600)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sitework
