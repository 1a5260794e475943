/// What the application may ask of the renderer about the last frame.
#pragma once

#include <filesystem>
#include <memory>

namespace sitework {
class Texture2D;
}

namespace sitework::engine {

struct FrameStats {
    int drawCalls = 0; ///< Counted also when nothing is really drawn, unless the run leaves such frames uncounted.
    int triangles = 0; ///< Likewise.
    /// What the frame asked of a real device: programs, values, textures, buffers and fixed state set, and bytes
    /// sent as textures and buffers (zero headless, where nothing is sent).
    int stateChanges = 0;
    int uploads = 0;
    /// Processor time that the main thread spent in the graphics driver, presenting included, for a report to leave
    /// out: on a software device that is the device's own work. Culling and sorting are not in it.
    double glSeconds = 0;
    /// A graphics context was up as the frame was drawn: from the first such frame on, the driver holds its memory.
    bool deviceInUse = false;
};

FrameStats LastFrameStats();

/// The picture of the last frame; a headless run draws it now. None while the screen has no pixels, as a minimised
/// window may leave it. Throws `WindowError` when there is no OpenGL.
std::shared_ptr<Texture2D> CaptureScreen();

/// The same as a PNG file, with the folders that lead to it. Throws when it cannot be written, or when the screen
/// has no pixels.
void SaveScreenshot(const std::filesystem::path& file);

} // namespace sitework::engine
