/// What the menus and the developer's pages ask of the game that runs behind them: to pause it, to save it and to
/// leave it for the main menu. The pause is the same wherever it is asked; the save and the leave are answered by the
/// game controller, which gives its answers as it wakes. Until then, and once it is gone, they reach nobody.
#pragma once

#include "engine_api/objects/delegate.h"
#include "engine_api/objects/ref.h"

namespace sitework {

class GameSession {
public:
    struct Answers {
        /// Told whether the save goes to the cloud folder too; the save is written at the end of the frame.
        Delegate<void(bool)> save;
        /// Saves, then returns from the game to the main menu behind the loading screen.
        Action leave;
    };

    static void Answer(Answers answers);

    /// Pauses or resumes the game: its flag, the clock, and the `PausedChanged` channel with `sender`; false when it
    /// already was in that state.
    static bool SetPaused(Ref<Trackable> sender, bool paused);
    static void RequestSave(bool uploadToCloud);
    static void Leave();
};

} // namespace sitework
