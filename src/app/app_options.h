/// How the player asked the game to run: what the command line says, with its defaults filled in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace sitework::app {

struct AppOptions {
    /// No window and no sound device; a picture is drawn off screen only for a screenshot.
    bool headless = false;
    int width = 1280;
    int height = 720;
    /// 0 asks the display.
    float dpi = 0;
    /// Saves and preferences.
    std::filesystem::path dataDirectory;
    /// With a seed the run repeats exactly: frames of 1/30 s, as fast as the machine allows.
    std::optional<std::uint64_t> seed;
    /// Stops after this many frames.
    std::optional<int> frames;
    std::filesystem::path replay;
    /// Of the last frame.
    std::filesystem::path screenshot;
    std::filesystem::path report;
    /// Where to list the classes of component that the run made, for the check that each is of use.
    std::filesystem::path createdComponents;

    /// Searched before the game's own content. Tests use it for scenes of their own.
    std::vector<std::filesystem::path> extraContentDirectories;

    /// Without a window and with a replay the frames cannot follow the clock, so they are of fixed length.
    bool IsRepeatable() const { return seed || !replay.empty() || headless; }
};

} // namespace sitework::app
