/// Times each way from the menu into a game, as the player waits for it: from the frame in which Play is pressed
/// (the game turns busy at the menu) to the first frame that ends in the game and no longer busy, when the
/// machine and the interface take input again. A busy spell that ends back at the menu is something else.
#pragma once

#include <optional>
#include <vector>

namespace sitework::app {

class PlayWatch {
public:
    struct Wait {
        int frames = 0;
        double gameSeconds = 0;      ///< on the game's own clock, as a player whose frames keep up sees it
        double processorSeconds = 0; ///< of the main thread, the work that the frames took
    };

    /// After each frame: where the game stands at its end, and how long the frame took.
    void AfterFrame(bool inGame, bool busy, double gameSeconds, double processorSeconds);
    /// The waits that ended, in order; one that is still going at the end of the run is left out.
    const std::vector<Wait>& Waits() const { return waits; }

private:
    bool idleAtMenu = false; // the last frame ended at the menu with nothing going on
    std::optional<Wait> current;
    std::vector<Wait> waits;
};

} // namespace sitework::app
