#include "support/allocation_counter.h"
#include "vehicle/truck_drivetrain_rig.h"

#include <benchmark/benchmark.h>

namespace sitework {
namespace {

/// One physics step of a truck's whole drivetrain (gear logic, brakes, four wheels' inputs, a Runge-Kutta solve and
/// the road reaction) while it pulls away and works up through the gears; restarted from a stand every 20 s.
void TruckDrivetrainStep(benchmark::State& state) {
    test::TruckDrivetrainRig truck;
    const test::AllocationCounter allocations;
    for (auto _ : state) {
        truck.Step(1.0f, 0.0f);
        if (truck.time > 20.0f) {
            state.PauseTiming();
            truck.speed = 0.0f;
            truck.time = 0.0f;
            truck.solver.Reset();
            truck.gearbox.requestedGear = 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(truck.speed);
    }
    state.counters["allocations"] = static_cast<double>(allocations.Count());
    state.SetLabel("target: under 30 us for the whole vehicle step, no allocation");
}

/// The same at a steady cruise in top gear, where nothing shifts.
void TruckDrivetrainCruiseStep(benchmark::State& state) {
    test::TruckDrivetrainRig truck;
    while (truck.time < 40.0f) {
        truck.Step(1.0f, 0.0f);
    }
    const test::AllocationCounter allocations;
    for (auto _ : state) {
        truck.Step(0.6f, 0.0f);
        benchmark::DoNotOptimize(truck.speed);
    }
    state.counters["allocations"] = static_cast<double>(allocations.Count());
    state.SetLabel("target: under 10 us, no allocation");
}

BENCHMARK(TruckDrivetrainStep);
BENCHMARK(TruckDrivetrainCruiseStep);

} // namespace
} // namespace sitework
