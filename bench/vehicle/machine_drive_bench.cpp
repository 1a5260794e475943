#include "engine/core/engine.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/resources/resources.h"
#include "engine_api/time/time.h"
#include "support/allocation_counter.h"
#include "vehicle/controllers/drivetrain_vehicle.h"
#include "vehicle/controllers/simple_tracked_machine.h"
#include "vehicle/drivetrain/transmission_node.h"

#include <benchmark/benchmark.h>

namespace sitework {
namespace {

GameObject& MakeGround() {
    GameObject& ground = GameObject::Create("Ground");
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<BoxCollider>().SetSize({4000.0f, 1.0f, 4000.0f});
    return ground;
}

/// One physics step of the game's flatbed truck on its drivetrain vehicle (six wheels, engine, automatic gearbox,
/// tandem differentials, brakes, anti-roll bars, steering) at about 40 km/h in a gentle curve; the world's own step
/// is not timed.
void FlatbedTruckStep(benchmark::State& state) {
    engine::Engine engine;
    MakeGround();
    GameObject& truck = *Instantiate(Resources::LoadPrefab("machines/flatbed_truck"));
    truck.GetTransform().SetPosition({0.0f, 0.3f, 0.0f});
    engine.RunFrame(Time::FixedDeltaTime());
    DrivetrainVehicle& vehicle = *truck.GetComponentInChildren<DrivetrainVehicle>();
    VehicleDataBus& bus = vehicle.dataBus;
    bus.Set(InputSlot::TransmissionMode, static_cast<int>(TransmissionMode::Drive));
    bus.Set(InputSlot::Gear, 1);
    bus.Set(InputSlot::Throttle, VehicleDataBus::FromAnalogue(1.0f));
    for (int i = 0; i < 1200 && vehicle.GetForwardSpeed() < 11.0f; ++i) {
        engine.RunFrame(Time::FixedDeltaTime());
    }
    bus.Set(InputSlot::Throttle, VehicleDataBus::FromAnalogue(0.4f));
    bus.Set(InputSlot::Steering, VehicleDataBus::FromAnalogue(0.1f));
    for (int i = 0; i < 100; ++i) {
        vehicle.FixedStep();
    }
    const test::AllocationCounter allocations;
    for (auto _ : state) {
        vehicle.FixedStep();
        benchmark::DoNotOptimize(vehicle.GetWheelStates()[0].tireForce);
    }
    state.counters["allocations"] = static_cast<double>(allocations.Count());
    state.counters["speed_kmh"] = vehicle.GetForwardSpeed() * 3.6f;
    state.SetLabel("target: under 30 us, no allocation");
}
BENCHMARK(FlatbedTruckStep)->Unit(benchmark::kMicrosecond);

/// One physics step of the game's tracked excavator on its eight road wheels, turning on the spot.
void TrackedExcavatorStep(benchmark::State& state) {
    engine::Engine engine;
    MakeGround();
    GameObject& excavator = *Instantiate(Resources::LoadPrefab("machines/tracked_excavator"));
    excavator.GetTransform().SetPosition({0.0f, 0.2f, 0.0f});
    engine.RunFrame(Time::FixedDeltaTime());
    SimpleTrackedMachine& drive = *excavator.GetComponentInChildren<SimpleTrackedMachine>();
    drive.leftCommand = 1.0f;
    drive.rightCommand = -1.0f;
    for (int i = 0; i < 100; ++i) {
        engine.RunFrame(Time::FixedDeltaTime());
    }
    // The first contacts size the vehicle's buffers once; the steady step is measured.
    for (int i = 0; i < 1000; ++i) {
        drive.FixedStep();
    }
    const test::AllocationCounter allocations;
    for (auto _ : state) {
        drive.FixedStep();
        benchmark::DoNotOptimize(drive.GetWheelStates()[0].tireForce);
    }
    state.counters["allocations"] = static_cast<double>(allocations.Count());
    state.SetLabel("target: under 30 us, no allocation");
}
BENCHMARK(TrackedExcavatorStep)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sitework
