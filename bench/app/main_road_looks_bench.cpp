#include "app/app_options.h"
#include "app/game_run.h"
#include "app/game_services.h"
#include "data/config/game_settings.h"
#include "engine/system/build_info.h"
#include "engine_api/rendering/render_settings.h"
#include "support/temporary_directory.h"
#include "world/environment/environment_controller.h"

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

namespace sitework {
namespace {

/// A run's main-thread frame times from its report: the median and the 99th percentile, in milliseconds.
struct FrameTimes {
    double p50 = 0;
    double p99 = 0;
};

std::optional<FrameTimes> ReadFrameTimes(const std::filesystem::path& report) {
    std::ifstream file(report);
    std::stringstream text;
    text << file.rdbuf();
    static const std::regex kFrameMs(R"re("frame_ms": \{"p50": ([\d.]+), "p99": ([\d.]+))re");
    std::smatch match;
    const std::string json = text.str();
    if (!std::regex_search(json, match, kFrameMs)) {
        return std::nullopt;
    }
    return FrameTimes{std::stod(match[1]), std::stod(match[2])};
}

/// Switches the world's looks off where the game has a switch for them: the live reflections, the weather's
/// particles with the effect props (chimney smoke, litter), the colour grade and the fog. Only what is still on is
/// switched, so that nothing is told again each frame.
void SwitchLooksOff() {
    if (GameSettings::GetRealtimeReflections()) {
        GameSettings::SetRealtimeReflections(false);
    }
    if (GameSettings::GetAmbientProps()) {
        GameSettings::SetAmbientProps(false);
    }
    QualitySettings::Current().colorGrading = false;
    if (const Ref<EnvironmentController> environment = EnvironmentController::Instance()) {
        environment->SetFogEnabled(false);
    }
}

/// The main road, as its test plays it headless from an empty data folder with the seed whose offers hold its job,
/// four times in one program, twice with the world's looks switched off and twice with all of them on as the game
/// has them (the road's weather is clear in all). The figures are the runs' reports' main-thread processor time of a
/// frame, each the mean of its two runs; what the looks add is to stay within a fifth of the frame without them, and
/// within a fifth of the road's target of 0.7 ms.
void MainRoadLooks(benchmark::State& state) {
    // Off, on, on, off: the machine's drift over the four runs, and the first run's cold files, weigh on both alike.
    constexpr std::array<bool, 4> kRuns{false, true, true, false};
    FrameTimes off;
    FrameTimes on;
    for (auto _ : state) {
        for (const bool looks : kRuns) {
            const test::TemporaryDirectory data;
            app::AppOptions options;
            options.headless = true;
            options.width = 1136;
            options.height = 640;
            options.dpi = 326;
            options.dataDirectory = data.Path();
            options.seed = 8;
            options.replay = engine::build_info::SourceDirectory() / "tests/replays/main_road.replay";
            options.report = data.Path() / "main_road.json";
            // The game's own services, so that the replay reads the world as it does in the game.
            app::AppServices services = app::GameServices();
            if (!looks) {
                services.afterFrame = SwitchLooksOff;
            }
            // The replay's pictures go into the run's own folder.
            const std::filesystem::path workingDirectory = std::filesystem::current_path();
            std::filesystem::current_path(data.Path());
            const int exitCode = app::RunGame(options, services);
            std::filesystem::current_path(workingDirectory);
            const std::optional<FrameTimes> times = ReadFrameTimes(options.report);
            if (exitCode != app::kExitSuccess || !times) {
                state.SkipWithError("the main road did not play through");
                return;
            }
            FrameTimes& sum = looks ? on : off;
            sum.p50 += times->p50 / 2;
            sum.p99 += times->p99 / 2;
        }
    }
    state.counters["off_p50_ms"] = off.p50;
    state.counters["off_p99_ms"] = off.p99;
    state.counters["on_p50_ms"] = on.p50;
    state.counters["on_p99_ms"] = on.p99;
    state.counters["on_over_off"] = off.p50 > 0 ? on.p50 / off.p50 : 0;
    state.counters["added_ms"] = on.p50 - off.p50;
    // Within a fifth of the frame without them, and at most a fifth of the road's 0.7 ms target.
    state.SetLabel("headless; target: on_over_off at most 1.2, added_ms under 0.14");
}
BENCHMARK(MainRoadLooks)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace sitework
