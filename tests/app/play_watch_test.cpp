#include "app/play_watch.h"

#include <gtest/gtest.h>

#include <string_view>

namespace sitework::app {
namespace {

/// Plays frames of 1/30 s and 2 ms each, one letter a frame: 'm' ends at the menu, 'b' busy at the menu,
/// 'l' busy in the game (loading in, or leaving), 'g' in the game with control.
PlayWatch Watch(std::string_view frames) {
    PlayWatch watch;
    for (const char frame : frames) {
        watch.AfterFrame(frame == 'l' || frame == 'g', frame == 'b' || frame == 'l', 1.0 / 30, 0.002);
    }
    return watch;
}

TEST(PlayWatch, TimesEachWayFromAnIdleMenuToControlInTheGame) {
    const struct {
        std::string_view frames;
        std::vector<int> waits; // frames of each
    } cases[] = {
        {"mmbbblllgg", {7}},         // Play at the menu, the scene loads, the machine is handed over
        {"bbbmmgg", {}},             // busy as the game starts: no Play was pressed
        {"mbbgglllmmbblgg", {3, 4}}, // in, out through the leaving overlay, and in again
        {"mmbbbll", {}},             // still loading when the run ends
        {"mbmbbg", {3}},             // a busy spell that ends back at the menu is no way into the game
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        const PlayWatch watch = Watch(c.frames);
        std::vector<int> frames;
        for (const PlayWatch::Wait& wait : watch.Waits()) {
            frames.push_back(wait.frames);
            EXPECT_NEAR(wait.gameSeconds, wait.frames / 30.0, 1e-9);
            EXPECT_NEAR(wait.processorSeconds, wait.frames * 0.002, 1e-9);
        }
        EXPECT_EQ(frames, c.waits);
    }
}

} // namespace
} // namespace sitework::app
