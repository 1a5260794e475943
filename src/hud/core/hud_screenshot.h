/// The picture of the game view that a long press on the camera button takes, without the HUD: shared where the
/// build shares pictures and the player agreed, otherwise kept among the player's files.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/objects/event.h"

namespace sitework {

class HudController;

class HudScreenshot {
public:
    explicit HudScreenshot(HudController& hud) : hud(hud) {}

    /// Hides the HUD for the frame it reads, then shows it again; the picture is written on a worker.
    Routine Capture();

    /// Raised with true as the frame that the picture reads begins to be drawn without the HUD, and with false once
    /// it has been read: what stands over the game beside the HUD, such as the Leave button, keeps out of it too.
    static Event<bool>& Taking();

private:
    HudController& hud;
};

} // namespace sitework
