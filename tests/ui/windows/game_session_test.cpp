/*
 * Checks that pausing sets the game flag, stops time, and tells the paused channel only when the
 * state really changes.
 */
#include "data/config/game_flags.h"
#include "engine_api/time/time.h"
#include "foundation/events/event_channel_registry.h"
#include "support/engine_test.h"
#include "ui/windows/game_session.h"

#include <gtest/gtest.h>

#include <vector>

namespace sitework {
namespace {

using GameSessionTest = test::EngineTest;

TEST_F(GameSessionTest, APauseFromAnyPageTellsThePausedChannelOncePerChange) {
    std::vector<bool> told;
    const EventChannel<PausedChangedArgs>::Handler handler(
        [&told](const PausedChangedArgs& args) { told.push_back(args.paused); });
    EventChannelRegistry::PausedChanged.Add(handler);
    EXPECT_TRUE(GameSession::SetPaused(nullptr, true));
    // The result says whether anything changed, so this repeat returns false and sends nothing:
    // three calls, two notes.
    EXPECT_FALSE(GameSession::SetPaused(nullptr, true));
    EXPECT_TRUE(GameFlags::IsPaused());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(GameSession::SetPaused(nullptr, false));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    // The channel outlives this test while the handler writes to a local vector, so it must be
    // removed before returning.
    EventChannelRegistry::PausedChanged.Remove(handler);
}

} // namespace
} // namespace sitework
