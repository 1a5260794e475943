#include "../world/town_run.h"
#include "engine/core/engine.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/resources/resources.h"
#include "vehicle/controllers/drivetrain_vehicle.h"
#include "vehicle/drivetrain/transmission_node.h"
#include "world/streaming/grid_streaming_manager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace sitework {
namespace {

/// Where the column of trucks starts, on the town's paved plain south of the yard, heading east along it.
constexpr Vector3 kColumnStart{-225, 32.3f, -100};
/// Metres from one truck of the column to the next.
constexpr float kColumnSpacing = 14;
/// m/s above which a truck counts as driving.
constexpr float kMovingSpeed = 2;
/// Frames of the settled town alone, timed for its own frame, then of the trucks getting up to speed, before the
/// frames that are counted.
constexpr int kTownFrames = 150;
constexpr int kStartFrames = 150;

/// The same flatbed trucks as `MachinesDriving`, in a column on the opened town's plain (the slab of paving that the
/// game lays under it) with the town's streaming, scenery and colliders at work around them: what driving machines
/// add to a frame of the town. `town_p50_ms` is the town's own frame before the trucks came, measured in the same run.
/// A frame with one truck driving is held to the headless game's frame.
void MachinesDrivingInTown(benchmark::State& state) {
    engine::Engine engine;
    GameObject& camera = bench::OpenTown(engine, 900);
    camera.GetTransform().SetPositionAndRotation(kColumnStart + Vector3(-12, 6, 0),
                                                 Quaternion::LookRotation(Vector3(1, -0.25f, 0)));
    GameObject& plain = GameObject::Create("Road Plain South");
    plain.GetTransform().SetPosition({0, 31.5f, -90});
    plain.AddComponent<BoxCollider>().SetSize({460, 1, 280});
    const Ref<GridStreamingManager> grid = GridStreamingManager::Instance();
    grid->gridFocus = &camera.GetTransform();
    grid->StartStreaming();
    if (!bench::SettleTownFor(state, engine)) {
        return;
    }
    std::vector<double> town;
    for (int i = 0; i < kTownFrames; ++i) {
        town.push_back(bench::RunPacedFrame(engine));
    }

    std::vector<DrivetrainVehicle*> trucks;
    for (int i = 0; i < state.range(0); ++i) {
        const Vector3 at = kColumnStart + Vector3(static_cast<float>(i) * kColumnSpacing, 0, 0);
        GameObject& truck = *Instantiate(Resources::LoadPrefab("machines/flatbed_truck"));
        truck.GetTransform().SetPositionAndRotation(at, Quaternion::LookRotation(Vector3(1, 0, 0)));
        trucks.push_back(truck.GetComponentInChildren<DrivetrainVehicle>().Get());
    }
    engine.RunFrame();
    for (DrivetrainVehicle* truck : trucks) {
        VehicleDataBus& bus = truck->dataBus;
        bus.Set(InputSlot::TransmissionMode, static_cast<int>(TransmissionMode::Drive));
        bus.Set(InputSlot::Gear, 1);
        bus.Set(InputSlot::Throttle, VehicleDataBus::FromAnalogue(0.4f));
    }
    for (int i = 0; i < kStartFrames; ++i) {
        bench::RunPacedFrame(engine);
    }
    std::vector<double> frames;
    for (auto _ : state) {
        frames.push_back(bench::RunPacedFrame(engine));
    }
    int moving = 0;
    for (const DrivetrainVehicle* truck : trucks) {
        moving += truck->GetForwardSpeed() > kMovingSpeed ? 1 : 0;
    }
    state.counters["moving"] = moving;
    bench::CountFramePercentiles(state, frames);
    std::sort(town.begin(), town.end());
    state.counters["town_p50_ms"] = town[town.size() / 2];
    state.SetLabel(state.range(0) == 1 ? "target: under 700 us" : "target: at most 6 times MachinesDrivingInTown/1");
}
// Ten seconds of driving: the column stays on the plain. The town's own frame walks a great many objects and waits on
// memory, which the machine's other work shares: one run of a row can read half again or half less than the next,
// most of all the one truck's, half of whose frame is the town's. Each row runs five times and its median is judged.
BENCHMARK(MachinesDrivingInTown)->Arg(1)->Arg(16)->Iterations(300)->Repetitions(5)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sitework
