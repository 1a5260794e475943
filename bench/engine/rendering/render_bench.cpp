#include "engine/core/engine.h"
#include "engine/rendering/frame_capture.h"
#include "engine/rendering/render_system.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/render_texture.h"
#include "prop_yard.h"
#include "support/allocation_counter.h"

#include <benchmark/benchmark.h>

namespace sitework {
namespace {

using bench::BuildYard;

/// What every frame costs the processor: culling, sorting and batching, with nothing sent to a device.
void CullSortBatch2000Renderers(benchmark::State& state) {
    engine::Engine engine;
    BuildYard(false);
    engine.RunFrame();
    engine::RenderSystem& renderer = engine::RenderSystem::Get();
    const test::AllocationCounter allocations;
    for (auto _ : state) {
        const double start = ThreadProcessorSeconds();
        renderer.Render();
        state.SetIterationTime(ThreadProcessorSeconds() - start);
    }
    state.counters["draw_calls"] = engine::LastFrameStats().drawCalls;
    state.counters["allocations"] = static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    state.SetLabel("nothing sent; target: under 2 ms");
}
BENCHMARK(CullSortBatch2000Renderers)->UseManualTime()->Unit(benchmark::kMillisecond);

/// The same, sent to the device: the shadow map, then a small picture, so that little time goes to filling pixels.
/// The time is the main thread's processor time. Inside the device's draw calls it holds, on a software device, the
/// device's vertex work on the yard's triangles, which a graphics card takes off the processor: that is given apart,
/// and the target is for the rest, the game's culling, sorting and submission with the driver's handling of its calls.
void CullSortSubmit2000Renderers(benchmark::State& state) {
    constexpr int kPictureWidth = 320;
    constexpr int kPictureHeight = 180;
    bench::TimeYardPictures(state, kPictureWidth, kPictureHeight,
                            "game_ms without the device's draw calls, device_ms in them; target: game_ms under 10",
                            true);
}
BENCHMARK(CullSortSubmit2000Renderers)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("plain")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace sitework
