/*
 * Times the engine's basic object work: following references, resuming coroutines and copying a
 * prefab. The rows share the small Link component, which the first two read through a plain
 * pointer and through a Ref, and which the last loads from prefab text. Each row builds its own
 * engine and its scene before the timed loop.
 */
#include "engine/core/engine.h"
#include "engine/coroutines/scheduler.h"
#include "engine/time/frame_clock.h"
#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "support/allocation_counter.h"
#include "support/temporary_directory.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace sitework {
namespace {

struct Link : Behaviour {
    int weight = 1;
    Ref<Transform> target;

    // These names are the keys that the prefab text in Instantiate100Objects uses.
    static void DescribeFields(FieldTable<Link>& fields) {
        fields.Add("weight", &Link::weight);
        fields.Add("target", &Link::target);
    }
};
SITEWORK_COMPONENT(Link);

// Pointer is Link* or Ref<Link>; the loop is the same for both, so the rows differ only in the
// cost of following it. Each pass adds 1000 weights of 1.
template <class Pointer>
void Dereference1000(benchmark::State& state, const char* label) {
    const engine::Engine engine;
    std::vector<Pointer> links(1000);
    for (Pointer& link : links) {
        link = &GameObject::Create("Link").AddComponent<Link>();
    }
    for (auto _ : state) {
        int sum = 0;
        for (const Pointer& link : links) {
            sum += link->weight;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetLabel(label);
}

void Dereference1000Pointers(benchmark::State& state) {
    Dereference1000<Link*>(state, "the yardstick for references; target: under 2 us");
}
BENCHMARK(Dereference1000Pointers);

void Dereference1000Refs(benchmark::State& state) {
    Dereference1000<Ref<Link>>(state, "target: at most 2 times Dereference1000Pointers");
}
BENCHMARK(Dereference1000Refs);

// Counts once when first run and once at each resumption, without end, so the int must outlive the
// last resumption.
Routine CountFrames(int* count) {
    for (;; co_await NextFrame()) {
        ++*count;
    }
}

void Resume10000Coroutines(benchmark::State& state) {
    const engine::Engine engine;
    Behaviour& host = GameObject::Create("Host").AddComponent<Behaviour>();
    int count = 0;
    for (int i = 0; i < 10'000; ++i) {
        host.StartCoroutine(CountFrames(&count));
    }
    // Made after the coroutines have started, so that only what resuming them allocates is
    // counted.
    const test::AllocationCounter allocations;
    for (auto _ : state) {
        // The clock moves on and the Update phase runs alone, which leaves the rest of a frame out
        // of the time.
        engine::FrameClock::Get().Advance(engine::Engine::kFixedFrameSeconds);
        engine::Scheduler::Get().RunPhase(engine::Scheduler::Phase::Update);
    }
    const auto allocated = static_cast<double>(allocations.Count());
    state.counters["allocations"] = allocated;
    state.SetLabel("target: under 0.5 ms, no allocation");
}
BENCHMARK(Resume10000Coroutines);

// The root and 99 children make 100 objects: the root's target names Part 1, and each child's
// target is "..". For i = 7 the line describes Part 7 at [7, 0, 0] with weight 7.
void Instantiate100Objects(benchmark::State& state) {
    std::string prefab = "Link: {target: Part 1}\nchildren:\n";
    for (int i = 1; i < 100; ++i) {
        prefab += fmt::format("  - {{name: Part {0}, position: [{0}, 0, 0], Link: {{weight: {0}, target: ..}}}}\n", i);
    }
    const test::TemporaryDirectory content;
    content.Write("chain.prefab.yaml", prefab);
    engine::Engine engine({.extraContentDirectories = {content.Path()}});
    const Ref<GameObject> original = Resources::LoadPrefab("chain");
    for (auto _ : state) {
        const Ref<GameObject> copy = Instantiate(original);
        // Only Instantiate is timed; the copy is cleared away off the clock, so that copies do not
        // pile up.
        state.PauseTiming();
        Destroy(copy);
        engine.RunFrame();
        state.ResumeTiming();
    }
    state.SetLabel("target: under 0.3 ms");
}
BENCHMARK(Instantiate100Objects);

} // namespace
} // namespace sitework
