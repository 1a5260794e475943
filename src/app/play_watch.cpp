// Times each way from the menu into a game, as the player waits for it: from the frame in which Play is pressed (the
// game turns busy at the menu) to the first frame that ends in the game and no longer busy, when the machine and the
// interface take input again.
#include "app/play_watch.h"

namespace sitework::app {

void PlayWatch::AfterFrame(bool inGame, bool busy, double gameSeconds, double processorSeconds) {
    // Leaving a game turns it busy as well, but from within the game: only a start from an idle menu counts.
    if (!current && idleAtMenu && busy && !inGame) {
        current = Wait{};
    }
    if (current) {
        ++current->frames;
        current->gameSeconds += gameSeconds;
        current->processorSeconds += processorSeconds;
        if (inGame && !busy) {
            waits.push_back(*current);
            current.reset();
        } else if (!inGame && !busy) {
            current.reset(); // back at the menu: it was something else that kept the game busy
        }
    }
    idleAtMenu = !inGame && !busy;
}

} // namespace sitework::app
