/*
 * Times a thousand member-function calls made in two ways: as a manager's update callbacks inside
 * a whole engine frame, and as the handlers of one event channel. Both benchmarks subscribe
 * everything before the allocation counter is made, so subscribing is not counted. The reported
 * allocations are a total over the timed loop, not a mean.
 */
#include "engine/core/engine.h"
#include "engine_api/objects/game_object.h"
#include "foundation/core/manager.h"
#include "foundation/events/event_channel_registry.h"
#include "support/allocation_counter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace sitework {
namespace {

class BenchYard : public Manager<BenchYard> {};

struct Counter : Trackable {
    int count = 0;
    void Tick() { ++count; }
    void Hear(const GameplayActionArgs& args) { count += args.value; }
};

// The targets follow from this number: 50 us a frame leaves 50 ns a callback, and 20 us a raise
// leaves 20 ns a handler.
constexpr int kSubscribers = 1000;

void DispatchTo1000Callbacks(benchmark::State& state) {
    engine::Engine engine;
    BenchYard& yard = GameObject::Create("Yard").AddComponent<BenchYard>();
    // Each counter is a heap object of its own, so the pointer given at subscribing still holds
    // when the vector grows.
    std::vector<std::unique_ptr<Counter>> counters;
    for (int i = 0; i < kSubscribers; ++i) {
        yard.AddUpdate({counters.emplace_back(std::make_unique<Counter>()).get(), &Counter::Tick});
    }
    // Untimed frames, so that work done only in the first frames stays out of the figures.
    for (int i = 0; i < 4; ++i) {
        engine.RunFrame();
    }
    const test::AllocationCounter allocations;
    for (auto _ : state) {
        engine.RunFrame();
        benchmark::DoNotOptimize(counters.front()->count);
    }
    state.counters["allocations"] = static_cast<double>(allocations.Count());
    state.SetLabel("a whole frame; target: under 50 us, no allocation");
}

void Raise1000Handlers(benchmark::State& state) {
    EventChannel<GameplayActionArgs> channel("Bench");
    std::vector<std::unique_ptr<Counter>> counters;
    for (int i = 0; i < kSubscribers; ++i) {
        channel += {counters.emplace_back(std::make_unique<Counter>()).get(), &Counter::Hear};
    }
    GameObject* sender = nullptr;
    const test::AllocationCounter allocations;
    for (auto _ : state) {
        channel.Raise(sender, GameplayActionArgs(1, 2));
        benchmark::DoNotOptimize(counters.front()->count);
    }
    state.counters["allocations"] = static_cast<double>(allocations.Count());
    state.SetLabel("target: under 20 us, no allocation");
}

BENCHMARK(DispatchTo1000Callbacks);
BENCHMARK(Raise1000Handlers);

} // namespace
} // namespace sitework
