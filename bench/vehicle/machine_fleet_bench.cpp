#include "engine/core/engine.h"
#include "engine/physics/physics_system.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/resources.h"
#include "engine_api/time/time.h"
#include "vehicle/controllers/drivetrain_vehicle.h"
#include "vehicle/drivetrain/transmission_node.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace sitework {
namespace {

/// The game's frame: one drawn frame at 30 a second, with the physics steps that fall in it.
constexpr double kFrameSeconds = 1.0 / 30.0;
/// Metres between the trucks of the fleet, side by side, so that none meets another.
constexpr float kSpacing = 20.0f;
/// m/s above which a truck of the fleet counts as driving.
constexpr float kMovingSpeed = 2.0f;
/// Ten seconds for the fleet to settle on its springs, or to get up to speed.
constexpr int kSettleFrames = 300;
/// Twenty more for a standing fleet's idling drivetrains to come to their rest, after which a truck costs nothing.
constexpr int kRestFrames = 600;

/// `count` flatbed trucks from the game's prefab, on flat ground, each with its engine running.
struct Fleet {
    std::vector<DrivetrainVehicle*> trucks;

    explicit Fleet(int count) {
        GameObject& ground = GameObject::Create("Ground");
        ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        ground.AddComponent<BoxCollider>().SetSize({4000.0f, 1.0f, 4000.0f});
        for (int i = 0; i < count; ++i) {
            GameObject& truck = *Instantiate(Resources::LoadPrefab("machines/flatbed_truck"));
            truck.GetTransform().SetPosition(
                {static_cast<float>(i % 4) * kSpacing * 4, 0.3f, static_cast<float>(i / 4) * kSpacing * 4});
            trucks.push_back(truck.GetComponentInChildren<DrivetrainVehicle>().Get());
        }
    }

    /// Drive on, straight ahead at a steady part throttle.
    void Drive() const {
        for (DrivetrainVehicle* truck : trucks) {
            VehicleDataBus& bus = truck->dataBus;
            bus.Set(InputSlot::TransmissionMode, static_cast<int>(TransmissionMode::Drive));
            bus.Set(InputSlot::Gear, 1);
            bus.Set(InputSlot::Throttle, VehicleDataBus::FromAnalogue(0.4f));
        }
    }
};

/// Whole frames of the engine (updates, physics, contacts, wheels) with `N` trucks standing on flat ground: what
/// parked machines cost, which should be next to nothing.
void MachinesStanding(benchmark::State& state) {
    engine::Engine engine;
    const Fleet fleet(static_cast<int>(state.range(0)));
    for (int i = 0; i < kSettleFrames + kRestFrames; ++i) {
        engine.RunFrame(kFrameSeconds);
    }
    for (auto _ : state) {
        engine.RunFrame(kFrameSeconds);
    }
    int asleep = 0;
    int resting = 0;
    int waiting = 0;
    for (const DrivetrainVehicle* truck : fleet.trucks) {
        asleep += truck->GetBody() && truck->GetBody()->IsSleeping() ? 1 : 0;
        resting += truck->IsAtRest() ? 1 : 0;
        waiting += truck->IsWaiting() ? 1 : 0;
    }
    state.counters["asleep"] = asleep;
    state.counters["at_rest"] = resting;
    state.counters["waiting"] = waiting;
    state.counters["out_of_step"] = engine::PhysicsSystem::Get().BodiesRestingOut();
    state.SetLabel(state.range(0) == 1 ? "target: under 100 us" : "target: at most 1.5 times MachinesStanding/1");
}
BENCHMARK(MachinesStanding)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

/// The same fleet driving side by side: what each moving machine adds.
void MachinesDriving(benchmark::State& state) {
    engine::Engine engine;
    const Fleet fleet(static_cast<int>(state.range(0)));
    engine.RunFrame(kFrameSeconds);
    fleet.Drive();
    for (int i = 0; i < kSettleFrames; ++i) {
        engine.RunFrame(kFrameSeconds);
    }
    for (auto _ : state) {
        engine.RunFrame(kFrameSeconds);
    }
    int moving = 0;
    for (const DrivetrainVehicle* truck : fleet.trucks) {
        moving += truck->GetForwardSpeed() > kMovingSpeed ? 1 : 0;
    }
    state.counters["moving"] = moving;
    state.SetLabel(state.range(0) == 1 ? "target: under 400 us" : "target: at most 6 times MachinesDriving/1");
}
BENCHMARK(MachinesDriving)->Arg(1)->Arg(16)->Iterations(900)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sitework
