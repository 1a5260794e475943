/// What the runs through the baked town share: the town opened under a main camera with the worker pool, its assets
/// prepared, the streamed town settled before anything is timed, and the frame times of a run summed up as the
/// counters of its benchmark.
#pragma once

#include "engine/core/engine.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/resources/resources.h"
#include "engine_api/time/thread_clock.h"
#include "foundation/jobs/worker_thread_pool.h"
#include "world/streaming/asset_streamer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

namespace sitework::bench {

/// Frames run after the town is opened and again after its assets are asked for, before anything streams.
constexpr int kTownSettleFrames = 3;

/// What a frame of the town leaves to the workers after the main thread's part: the rest of a 30 Hz frame, in which
/// they keep pace as in play.
constexpr std::chrono::milliseconds kWorkersRest{4};

/// Runs one frame, then leaves the workers `rest`; returns the main thread's processor time for the frame, in
/// milliseconds.
inline double RunPacedFrame(engine::Engine& engine, std::chrono::milliseconds rest = kWorkersRest) {
    const double start = ThreadProcessorMilliseconds();
    engine.RunFrame();
    const double took = ThreadProcessorMilliseconds() - start;
    std::this_thread::sleep_for(rest);
    return took;
}

/// Opens the town under a new main camera, which sees as far as `farClipPlane` when given, and prepares the town's
/// assets; the grid does not stream yet. Returns the camera's object.
inline GameObject& OpenTown(engine::Engine& engine, std::optional<float> farClipPlane) {
    GameObject& camera = GameObject::Create("Camera");
    camera.SetTag("MainCamera");
    Camera& view = camera.AddComponent<Camera>();
    if (farClipPlane) {
        view.SetFarClipPlane(*farClipPlane);
    }
    GameObject::Create("Jobs").AddComponent<WorkerThreadPool>();
    Instantiate(Resources::LoadPrefab("world/town"));
    for (int i = 0; i < kTownSettleFrames; ++i) {
        engine.RunFrame();
    }
    const Ref<AssetStreamer> streamer = AssetStreamer::Instance();
    streamer->StartCoroutine(streamer->PrepareAll());
    for (int i = 0; i < kTownSettleFrames; ++i) {
        engine.RunFrame();
    }
    return camera;
}

/// The most frames that the streamed town may take to settle: ten seconds of the game's clock. It settles in under
/// five: every cell of the window has its far mesh by then.
constexpr int kTownSettleLimit = 300;

/// Frames, a second, that the settled town must stay so: what follows the last load comes in them, such as the far
/// meshes merged for one draw once they have stood for ten frames.
constexpr int kTownQuietFrames = 30;

/// Runs paced frames (`RunPacedFrame`) until the streamer has
/// brought in everything that the grid asks for around the focus and no file load waits, and for
/// `kTownQuietFrames` more in which it stays so: the town as a player finds it once the game has loaded, the same
/// in every run however fast the workers were. Returns the frames it took, or nothing when the town did not settle
/// within `kTownSettleLimit`.
inline std::optional<int> SettleTown(engine::Engine& engine) {
    const Ref<AssetStreamer> streamer = AssetStreamer::Instance();
    const Ref<WorkerThreadPool> pool = WorkerThreadPool::Instance();
    int settled = 0;
    for (int frame = 1; frame <= kTownSettleLimit; ++frame) {
        RunPacedFrame(engine);
        const bool quiet = streamer->IsSettled() && (!pool || pool->QueuedCount() == 0);
        settled = quiet ? settled + 1 : 0;
        if (settled >= kTownQuietFrames) {
            return frame;
        }
    }
    return std::nullopt;
}

/// Settles the town for a benchmark, counting the frames it took as `settle_frames`; a town that does not settle
/// stops the benchmark with an error, as its frames would time a town still loading.
inline bool SettleTownFor(benchmark::State& state, engine::Engine& engine) {
    const std::optional<int> frames = SettleTown(engine);
    if (!frames) {
        state.SkipWithError("the town was still streaming in after ten seconds");
        return false;
    }
    state.counters["settle_frames"] = *frames;
    return true;
}

/// The median and the 99th percentile of the frame times, in milliseconds, as counters; sorts `frames`.
inline void CountFramePercentiles(benchmark::State& state, std::vector<double>& frames) {
    std::sort(frames.begin(), frames.end());
    state.counters["p50_ms"] = frames.empty() ? 0 : frames[frames.size() / 2];
    state.counters["p99_ms"] = frames.empty() ? 0 : frames[frames.size() * 99 / 100];
}

} // namespace sitework::bench
