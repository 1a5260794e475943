#include "../rendering/prop_yard.h"
#include "engine/core/engine.h"
#include "engine/rendering/frame_capture.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/render_texture.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace sitework {
namespace {

using bench::BuildYard;

/// The software driver is told, before its first context, to take every call but draw nothing: what stays on the
/// main thread is the game's culling, sorting and batching and the driver's handling of each call, buffer and state,
/// while the vertex and pixel work that a graphics card would take off the processor is left out. A program of its
/// own, as the setting holds for the whole process.
const bool kDeviceDrawsNothing = setenv("GALLIUM_NOOP", "1", 1) == 0;

void Submit2000RenderersWithoutDeviceWork(benchmark::State& state) {
    constexpr int kPictureWidth = 1280;
    constexpr int kPictureHeight = 720;
    if (!kDeviceDrawsNothing) {
        state.SkipWithError("the driver's setting could not be made");
        return;
    }
    bench::TimeYardPictures(state, kPictureWidth, kPictureHeight, "target: under 2 ms of processor time");
}
BENCHMARK(Submit2000RenderersWithoutDeviceWork)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("plain")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace sitework
