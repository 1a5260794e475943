/// The way from the menu into a game: behind the loading screen it loads the game scene once, sets up its managers,
/// spawns the fleet, restores what the save holds and hands control of the machine to the player.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/objects/ref.h"

namespace sitework {

class GameController;
class GameState;

class GameLoadRoutine {
public:
    /// The bar's values as the load goes on; it steps back once the scene is in and the world starts.
    static constexpr float kSceneProgress = 0.16f;
    static constexpr float kWorldProgress = 0.12f;
    static constexpr float kFleetProgress = 0.44f;
    static constexpr float kCargoProgress = 0.55f;
    static constexpr float kMissionProgress = 0.7f;
    static constexpr float kEconomyProgress = 0.85f;
    static constexpr float kDoneProgress = 1.0f;
    /// Frames of the streaming wait after which it ends as soon as nothing is pending.
    static constexpr int kStreamWaitFrames = 31;

    /// One load; the loading screen runs it.
    static Routine Run(GameController& controller);
    /// Shows the main menu (when leaving a game) or hides it (when entering one).
    static void ShowMenu(bool shown);
    /// The ledgers of the current slot's save: the running ledger goes on, the closed statements are kept.
    static void RestoreBooks(GameState& profile);

private:
    /// The game scene, loaded beside the menu's the first time.
    static Routine LoadSceneStage(Ref<GameController> owner);
    /// The achievements' definitions once, then their progress from the slot's save.
    static void RestoreAchievements();
    /// The world starts to stream; the books, the places, the laid ground and the job sites come back from the save.
    static void StartWorld(const GameController& controller, GameState& profile);
    /// The finance period clock: a new period for a new game, else where the save left it.
    static void StartPeriodClock(const GameState& profile);
    /// Cargo restored from the save; the cargo manager fills this in.
    static Routine RestoreCargoStage();
    /// Missions restored from the save; the mission manager fills this in.
    static Routine RestoreMissionStage();
    /// A few frames for the world around the machines to stream in.
    static Routine StreamingWaitStage();
    /// The player's machine, the weather and the traffic start, and the messages of the load are shown.
    static void HandOver(GameController& controller, GameState& profile);
};

} // namespace sitework
