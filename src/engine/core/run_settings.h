/// What one run of the engine is started with.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace sitework::engine {

struct RunSettings {
    /// No window and no sound device; pictures are drawn off screen, and only when one is asked for.
    bool headless = true;
    /// The run must repeat exactly: no clock of the machine may reach the game, and background work is handed
    /// over in a fixed frame.
    bool deterministic = true;
    /// For the random source and GUIDs; drawn from the machine when absent.
    std::optional<std::uint64_t> seed = 1;
    /// A frame that nothing draws still culls, sorts and batches what it would draw, so that it can be counted (as
    /// the tests of what the cameras draw read it). A game run without a window has no use for the lists.
    bool countUndrawnFrames = true;

    int width = 1280;
    int height = 720;
    /// 0 asks the display.
    float dpi = 0;

    /// Saves and preferences.
    std::filesystem::path dataDirectory;
    /// Searched before the game's own content.
    std::vector<std::filesystem::path> extraContentDirectories;
};

} // namespace sitework::engine
