#include "cargo/manager/cargo_manager.h"
#include "data/config/game_flags.h"
#include "engine/core/engine.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"

#include <benchmark/benchmark.h>

namespace sitework {
namespace {

/// One frame of the cargo manager's supervision over pieces spread along a line away from the player, as a town
/// holds them: one in ten near enough for an object, the rest numbers only.
void SupervisePieces(benchmark::State& state) {
    engine::Engine engine;
    const Ref<CargoManager> manager =
        Instantiate(Resources::LoadPrefab("cargo/cargo_manager"))->GetComponent<CargoManager>();
    engine.RunFrame();
    engine.RunFrame();
    manager->referenceTransform = GameObject::Create("Player").GetTransform();
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        // 1 m high, so that none counts as fallen; 25 m apart beyond the first tenth.
        const float x = i < count / 10 ? static_cast<float>(i) * 2.0f : 300.0f + static_cast<float>(i) * 25.0f;
        manager->CreateInstance("BrickPallet", {}, {}, {}, {x, 1, 5}, Quaternion::Identity(), 0);
    }
    GameFlags::Set(static_cast<std::int32_t>(GameFlag::InGame));
    manager->SupervisePieces();
    for (auto _ : state) {
        manager->SupervisePieces();
    }
    state.SetComplexityN(count);
}
BENCHMARK(SupervisePieces)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond)->Complexity();

} // namespace
} // namespace sitework
