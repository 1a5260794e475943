/// The picture of the game view that a long press on the camera button takes, without the HUD: shared where the
/// build shares pictures and the player agreed, otherwise kept among the player's files.
#pragma once

#include "engine_api/coroutines/routine.h"

namespace sitework {

class HudController;

class HudScreenshot {
public:
    explicit HudScreenshot(HudController& hud) : hud(hud) {}

    /// Hides the HUD for the frame it reads, then shows it again; the picture is written on a worker.
    Routine Capture();

private:
    HudController& hud;
};

} // namespace sitework
