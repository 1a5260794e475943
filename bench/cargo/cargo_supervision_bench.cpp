#include "cargo/manager/cargo_manager.h"
#include "data/config/game_flags.h"
#include "data/localization/localization_manager.h"
#include "engine/core/engine.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace sitework {
namespace {

/// Radians between one piece and the next round the player: the golden angle, so that no two line up.
constexpr float kGoldenAngle = 2.39996323f;

/// One frame of the cargo manager's supervision over pieces spread round the player as a town holds them: one in
/// ten near enough for an object (a third of those with a rigid body), the rest numbers only. The same share is live
/// at every count, so that the time grows with the number of pieces alone.
void SupervisePieces(benchmark::State& state) {
    engine::Engine engine;
    LocalizationManager::LoadTexts(true);
    // The game's camera: each live piece's renderers follow its view.
    Instantiate(Resources::LoadPrefab("camera/game_camera"));
    const Ref<CargoManager> manager =
        Instantiate(Resources::LoadPrefab("cargo/cargo_manager"))->GetComponent<CargoManager>();
    engine.RunFrame();
    engine.RunFrame();
    manager->referenceTransform = GameObject::Create("Player").GetTransform();
    const auto count = static_cast<int>(state.range(0));
    const int near = count / 10;
    for (int i = 0; i < count; ++i) {
        // Metres on the ground: the near ones from 20 to 240, the others from 300 to 2,000. 1 m high, so that none
        // counts as fallen.
        const float share =
            static_cast<float>(i < near ? i : i - near) / static_cast<float>(i < near ? near : count - near);
        const float distance = i < near ? 20.0f + 220.0f * share : 300.0f + 1700.0f * share;
        const float angle = kGoldenAngle * static_cast<float>(i);
        manager->CreateInstance("BrickPallet", {}, {}, {}, {distance * std::cos(angle), 1, distance * std::sin(angle)},
                                Quaternion::Identity(), 0);
    }
    GameFlags::Set(static_cast<std::int32_t>(GameFlag::InGame));
    manager->SupervisePieces();
    for (auto _ : state) {
        manager->SupervisePieces();
    }
    state.SetComplexityN(count);
    state.SetLabel("target: under 1 ms");
}
BENCHMARK(SupervisePieces)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond)->Complexity();

} // namespace
} // namespace sitework
