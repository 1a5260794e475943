#include "engine/core/engine.h"
#include "engine_api/resources/scene_manager.h"
#include "support/temporary_directory.h"
#include "ui/canvas/interface_root.h"
#include "ui/windows/menu_panel.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace sitework {
namespace {

/// From an empty data folder: the start-up scene, the shader warm-up, the main scene and the menu start, until the
/// main menu is open. Each iteration is a whole start of the game, headless.
void MenuIsUpAfterStart(benchmark::State& state) {
    constexpr int kFrameLimit = 300;
    int frames = 0;
    for (auto _ : state) {
        const test::TemporaryDirectory data;
        engine::Engine engine(
            {.headless = true, .width = 1136, .height = 640, .dpi = 326, .dataDirectory = data.Path()});
        const auto start = std::chrono::steady_clock::now();
        SceneManager::LoadScene("scenes/startup");
        frames = 0;
        while (frames < kFrameLimit) {
            engine.RunFrame(engine::Engine::kFixedFrameSeconds);
            ++frames;
            const Ref<MenuPanel> panel = InterfaceRoot::ActiveMenuPanel();
            if (panel && panel->IsOpen()) {
                break;
            }
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (frames == kFrameLimit) {
            state.SkipWithError("the main menu did not open");
            break;
        }
    }
    state.counters["frames"] = frames;
    state.SetLabel("headless; target: under 1 s");
}
BENCHMARK(MenuIsUpAfterStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace sitework
