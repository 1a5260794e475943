/// What the engine knows of the computer it runs on: the state behind `Application`, `Screen`, the clock and GUIDs.
#pragma once

#include "engine_api/system/screen.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace sitework::engine {

struct HostSettings {
    bool headless = true;
    Resolution screenSize{1280, 720};

    /// 0 when unknown; a window then asks its display.
    float dpi = 0.0f;

    /// When empty, a temporary folder that is removed as the engine stops.
    std::filesystem::path dataDirectory;

    /// With a seed the run is repeatable: the clock, GUIDs, language and network no longer come from the computer.
    std::optional<std::uint64_t> seed = 0;
};

class Host {
public:
    /// Called as the engine starts, before any other thread runs.
    static void Configure(const HostSettings& settings);
    static const HostSettings& Settings();
    static bool IsRepeatable() { return Settings().seed.has_value(); }

    /// Moves a repeatable run's clock on and writes the preferences if they changed.
    static void EndFrame(double realSeconds);

    /// The sum of all frames' real times.
    static double ElapsedSeconds();

    static std::filesystem::path DataDirectory();
    static void SetScreenSize(Resolution size);
    /// The window's drawable area took this size: the screen takes it too, and `Screen::WindowResized` is raised.
    static void ResizeWindow(Resolution drawable);
    static void SetDpi(float dpi);
};

/// The player's folder by the XDG rules. Throws when the environment names no home.
std::filesystem::path DefaultDataDirectory();

} // namespace sitework::engine
