#include "engine/core/engine.h"
#include "engine_api/time/time.h"
#include "support/allocation_counter.h"
#include "vehicle/vehicle_truck_rig.h"

#include <benchmark/benchmark.h>

namespace sitework {
namespace {

/// One physics step of a truck's vehicle controller with its drivetrain (wheel contacts and refining rays, loads,
/// contact velocities, gear logic, brakes, steering, the solver, the tyre forces on the body), on flat ground at
/// about 40 km/h with the wheels turned a little; the world's own step is not timed.
void VehicleControllerStep(benchmark::State& state) {
    engine::Engine engine;
    test::MakeFlatGround();
    test::TruckRig rig({0.0f, 0.1f, 0.0f});
    VehicleDataBus& bus = rig.truck->dataBus;
    bus.Set(InputSlot::Throttle, VehicleDataBus::FromAnalogue(1.0f));
    for (int i = 0; i < 600 && rig.truck->GetForwardSpeed() < 11.0f; ++i) {
        engine.RunFrame(Time::FixedDeltaTime());
    }
    bus.Set(InputSlot::Throttle, VehicleDataBus::FromAnalogue(0.5f));
    bus.Set(InputSlot::Steering, VehicleDataBus::FromAnalogue(0.1f));
    const test::AllocationCounter allocations;
    for (auto _ : state) {
        rig.truck->FixedStep();
        benchmark::DoNotOptimize(rig.truck->GetWheelStates()[0].tireForce);
    }
    state.counters["allocations"] = static_cast<double>(allocations.Count());
    state.counters["speed_kmh"] = rig.truck->GetForwardSpeed() * 3.6f;
    state.SetLabel("target: under 30 us, no allocation");
}
BENCHMARK(VehicleControllerStep)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sitework
