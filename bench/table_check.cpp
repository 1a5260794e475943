// Two benchmarks that count different things, for the check that one table of comma-separated values holds both.
#include <benchmark/benchmark.h>

namespace {

void Wheels(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(state.iterations());
    }
    state.counters["wheels"] = 6;
}
BENCHMARK(Wheels)->Iterations(10);

void Loads(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(state.iterations());
    }
    state.counters["tonnes"] = 12.5;
    state.counters["trips"] = 3;
}
BENCHMARK(Loads)->Iterations(10);

} // namespace
