#include "engine/canvas/canvas_system.h"
#include "engine/core/engine.h"
#include "engine_api/canvas/canvas.h"
#include "engine_api/canvas/grid_layout_group.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace sitework {
namespace {

constexpr int kWidgets = 200;
constexpr std::array kPrefabs{"ui/button",   "ui/toggle",      "ui/slider",   "ui/progress_bar",
                              "ui/list_row", "ui/input_field", "ui/dropdown", "ui/tab"};

/// A screen of 200 widgets of every kind, laid out in a grid, with one frame run.
Ref<GameObject> BuildPage() {
    GameObject& root = GameObject::Create<RectTransform>("Page");
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.SetScaleFactor(1);
    GameObject& grid = GameObject::Create<RectTransform>("Grid", root.GetTransform());
    RectTransform& gridRect = RectTransform::Of(grid);
    gridRect.SetAnchors({0, 0}, {1, 1});
    gridRect.SetSizeDelta({});
    GridLayoutGroup& layout = grid.AddComponent<GridLayoutGroup>();
    layout.SetCellSize({150, 40});
    layout.SetSpacing({4, 4});
    for (int i = 0; i < kWidgets; ++i) {
        const Ref<GameObject> prefab = Resources::LoadPrefab(kPrefabs[i % kPrefabs.size()]);
        Instantiate(prefab, grid.GetTransform());
    }
    return root;
}

engine::RunSettings Screen() {
    engine::RunSettings settings;
    settings.width = 2048;
    settings.height = 1536;
    return settings;
}

/// A frame in which nothing on the page changes: no layout, no batching, only handing the lists over.
void IdlePage(benchmark::State& state) {
    engine::Engine engine(Screen());
    BuildPage();
    engine.RunFrame();
    engine.RunFrame();
    engine::CanvasStatistics& statistics = engine::CanvasSystem::Get().Statistics();
    const int passes = statistics.layoutPasses;
    const int rebuilds = statistics.rebuiltCanvases;
    for (auto _ : state) {
        engine.RunFrame();
    }
    state.counters["draw_calls"] = statistics.batches;
    state.counters["layout_passes"] = statistics.layoutPasses - passes;
    state.counters["rebuilds"] = statistics.rebuiltCanvases - rebuilds;
    state.SetLabel("target: under 100 us, at most 10 draw calls, no layout passes");
}
BENCHMARK(IdlePage)->Unit(benchmark::kMicrosecond);

/// A frame in which one label of the page changes its text: its group is laid out and the page batched again.
void OneLabelChanges(benchmark::State& state) {
    engine::Engine engine(Screen());
    const Ref<GameObject> page = BuildPage();
    engine.RunFrame();
    Text& label = *page->GetComponentInChildren<Text>();
    int count = 0;
    for (auto _ : state) {
        label.SetText(fmt::format("{}", ++count));
        engine.RunFrame();
    }
    state.counters["draw_calls"] = engine::CanvasSystem::Get().Statistics().batches;
    state.SetLabel("target: under 500 us, at most 10 draw calls");
}
BENCHMARK(OneLabelChanges)->Unit(benchmark::kMicrosecond);

/// A frame in which one picture on the page turns, as the minimap's needle does: on the page's own canvas the whole
/// page is batched again; on an inner canvas of its own only that canvas is.
void TurnPicture(benchmark::State& state, bool ownCanvas) {
    engine::Engine engine(Screen());
    const Ref<GameObject> page = BuildPage();
    GameObject& dial = GameObject::Create<RectTransform>("Dial", page->GetTransform());
    if (ownCanvas) {
        dial.AddComponent<Canvas>();
    }
    GameObject& needle = GameObject::Create<RectTransform>("Needle", dial.GetTransform());
    RectTransform::Of(needle).SetSizeDelta({10, 80});
    needle.AddComponent<Image>();
    engine.RunFrame();
    engine.RunFrame();
    engine::CanvasStatistics& statistics = engine::CanvasSystem::Get().Statistics();
    const int rebuilds = statistics.rebuiltCanvases;
    float degrees = 0;
    for (auto _ : state) {
        needle.GetTransform().SetLocalEulerAngles({0, 0, degrees += 1});
        engine.RunFrame();
    }
    state.counters["draw_calls"] = statistics.batches;
    state.counters["rebuilds"] =
        benchmark::Counter(statistics.rebuiltCanvases - rebuilds, benchmark::Counter::kAvgIterations);
}

void APictureTurnsOnThePage(benchmark::State& state) {
    TurnPicture(state, false);
    state.SetLabel("target: under 500 us, at most 10 draw calls");
}
BENCHMARK(APictureTurnsOnThePage)->Unit(benchmark::kMicrosecond);

void APictureTurnsOnItsOwnCanvas(benchmark::State& state) {
    TurnPicture(state, true);
    state.SetLabel("target: under 100 us, at most 0.25 times APictureTurnsOnThePage, at most 12 draw calls");
}
BENCHMARK(APictureTurnsOnItsOwnCanvas)->Unit(benchmark::kMicrosecond);

/// The first frame of a page: layout of everything, the meshes of every graphic, and their glyphs and pictures.
void BuildAndLayOutPage(benchmark::State& state) {
    engine::Engine engine(Screen());
    engine.RunFrame(); // fills the atlas, so that only the page is measured
    for (auto _ : state) {
        const Ref<GameObject> page = BuildPage();
        engine.RunFrame();
        DestroyImmediate(page);
    }
    state.SetLabel("target: under 10 ms");
}
BENCHMARK(BuildAndLayOutPage)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace sitework
