/// What the runs through the baked town share: the town opened under a main camera with the worker pool, its assets
/// prepared, and the frame times of a run summed up as the counters of its benchmark.
#pragma once

#include "engine/core/engine.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/resources/resources.h"
#include "foundation/jobs/worker_thread_pool.h"
#include "world/streaming/asset_streamer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace sitework::bench {

/// Frames run after the town is opened and again after its assets are asked for, before anything streams.
constexpr int kTownSettleFrames = 3;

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

/// The median and the 99th percentile of the frame times, in milliseconds, as counters; sorts `frames`.
inline void CountFramePercentiles(benchmark::State& state, std::vector<double>& frames) {
    std::sort(frames.begin(), frames.end());
    state.counters["p50_ms"] = frames.empty() ? 0 : frames[frames.size() / 2];
    state.counters["p99_ms"] = frames.empty() ? 0 : frames[frames.size() * 99 / 100];
}

} // namespace sitework::bench
