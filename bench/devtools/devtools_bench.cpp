#include "data/ini/ini_settings.h"
#include "devtools/panels/developer_tools.h"
#include "engine/core/engine.h"
#include "engine/gui/gui_system.h"
#include "engine_api/system/log.h"
#include "support/temporary_directory.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace sitework {
namespace {

engine::RunSettings Phone() {
    engine::RunSettings settings;
    settings.width = 1136;
    settings.height = 640;
    return settings;
}

/// The settings file of a developer, or of a player when `tools` is false; the engine's settings last as long as it.
void UseSettings(const test::TemporaryDirectory& folder, bool tools) {
    const std::filesystem::path file = folder.Path() / "settings.ini";
    IniSettings::UseFile(file);
    IniSettings::SetBool(DeveloperTools::kSettingsSection, DeveloperTools::kSettingsKey, tools);
}

/// A developer's tools with the log, the timers and the chart open over 200 lines of the game's log, 60 frames on.
void OpenPanels(engine::Engine& engine, const test::TemporaryDirectory& folder) {
    UseSettings(folder, true);
    const Ref<DeveloperTools> tools = DeveloperTools::StartIfEnabled();
    tools->ShowWindow("Profiling", true);
    tools->ShowWindow("Graph", true);
    for (int i = 0; i < 200; ++i) {
        Log::Info("Line {} of the game's log, as long as a usual one", i);
    }
    for (int i = 0; i < 60; ++i) {
        engine.RunFrame();
    }
}

/// A frame of a player's game: the tools are off, and the immediate-mode layer is never run.
void FrameWithToolsOff(benchmark::State& state) {
    const test::TemporaryDirectory folder;
    engine::Engine engine(Phone());
    UseSettings(folder, false);
    const bool started = static_cast<bool>(DeveloperTools::StartIfEnabled());
    engine.RunFrame();
    const int before = engine::GuiSystem::Get().FramesRun();
    for (auto _ : state) {
        engine.RunFrame();
    }
    state.counters["tools_started"] = started ? 1 : 0;
    state.counters["layer_frames"] = engine::GuiSystem::Get().FramesRun() - before;
    state.SetLabel("target: under 1 ms, tools_started at most 0, layer_frames at most 0");
}
BENCHMARK(FrameWithToolsOff)->Unit(benchmark::kMicrosecond);

/// A whole frame with the log, the timers and the chart open over 200 lines of the game's log.
void FrameWithPanelsOpen(benchmark::State& state) {
    const test::TemporaryDirectory folder;
    engine::Engine engine(Phone());
    OpenPanels(engine, folder);
    for (auto _ : state) {
        engine.RunFrame();
    }
    // The scene is empty, so the whole frame is what the windows add to it.
    state.SetLabel("target: under 500 us");
}
BENCHMARK(FrameWithPanelsOpen)->Unit(benchmark::kMicrosecond);

/// The layer of the open windows on its own: its passes over the frame's input, and its drawing.
void PanelsAlone(benchmark::State& state) {
    const test::TemporaryDirectory folder;
    engine::Engine engine(Phone());
    OpenPanels(engine, folder);
    engine::GuiSystem& gui = engine::GuiSystem::Get();
    for (auto _ : state) {
        gui.AfterLateUpdate();
    }
    state.SetLabel("target: under 500 us");
}
BENCHMARK(PanelsAlone)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sitework
