/// Plays the game from its first scene until the player quits, the frames run out or the replay ends.
#pragma once

#include "app/app_options.h"
#include "app/app_services.h"

namespace sitework::app {

enum ExitCode : int {
    kExitSuccess = 0,
    /// The content, the replay or the machine failed the run, or a replay logged errors.
    kExitFailure = 1,
};

/// Says what went wrong in the log, once, and never throws.
int RunGame(const AppOptions& options, const AppServices& services);

} // namespace sitework::app
