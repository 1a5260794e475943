#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "town_run.h"
#include "world/streaming/grid_streaming_manager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace sitework {
namespace {

/// A camera driving along the main street of the baked town while the grid streams the cells around it; each
/// iteration is one frame. It moves 2 m a frame and pauses 8 ms between frames, so that it crosses cells ten times as
/// often as a truck at 72 km/h while the workers still keep pace. The counters give the slowest frame of the run and
/// of the frames in which the focus entered another cell or its new cells were loading (the next 60 frames), in
/// processor time of the main thread.
void CrossingCells(benchmark::State& state) {
    engine::Engine engine;
    GameObject& camera = bench::OpenTown(engine, std::nullopt);
    const Ref<GridStreamingManager> grid = GridStreamingManager::Instance();
    grid->gridFocus = &camera.GetTransform();
    camera.GetTransform().SetLocalPosition({-400, 36, 20});
    camera.GetTransform().SetLocalEulerAngles({10, 90, 0});
    grid->StartStreaming();
    if (!bench::SettleTownFor(state, engine)) {
        return;
    }

    constexpr float kStep = 2; // metres in a frame
    float x = -400;
    IntPoint cell = grid->GetGridStreamer()->GetFocusCell();
    int sinceCrossing = 1000;
    int crossings = 0;
    double slowest = 0;
    double slowestCrossing = 0;
    std::vector<double> frames;
    frames.reserve(4096);
    for (auto _ : state) {
        x += kStep;
        if (x > 400) {
            x = -400;
        }
        camera.GetTransform().SetLocalPosition({x, 36, 20});
        const double spent = bench::RunPacedFrame(engine, std::chrono::milliseconds(8));
        frames.push_back(spent);
        slowest = std::max(slowest, spent);
        if (grid->GetGridStreamer()->GetFocusCell() != cell) {
            cell = grid->GetGridStreamer()->GetFocusCell();
            sinceCrossing = 0;
            ++crossings;
        }
        if (sinceCrossing++ < 60) {
            slowestCrossing = std::max(slowestCrossing, spent);
        }
    }
    bench::CountFramePercentiles(state, frames);
    state.SetLabel("target: crossing_max_ms under 2");
    state.counters["crossings"] = crossings;
    state.counters["max_ms"] = slowest;
    state.counters["crossing_max_ms"] = slowestCrossing;
}
BENCHMARK(CrossingCells)->Iterations(1200)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sitework
