/*
 * Checks a timer, and a two-component value driven by one, against frames that the fixture
 * advances. Each test starts a timer, runs frames or seconds, then reads progress, elapsed and
 * remaining time; scaled and real time are told apart by setting the engine's time scale to 0.
 */
#include "engine_api/time/time.h"
#include "foundation/time/game_timer.h"
#include "foundation/time/timed_vector2.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

class GameTimerTest : public test::EngineTest {};

TEST_F(GameTimerTest, AStoppedTimerIsDoneButHasNotElapsed) {
    GameTimer timer;
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(timer.Progress(), 0);
    EXPECT_TRUE(timer.IsDone());
    EXPECT_FALSE(timer.HasElapsed() || timer.IsActive());
    EXPECT_EQ(timer.Elapsed(), 0);
    EXPECT_EQ(timer.Remaining(), 0);

    TimedVector2 value;
    value.SetTo({3, 4});
    EXPECT_EQ(value.Value(), Vector2(3, 4));
}

TEST_F(GameTimerTest, RunsToItsEndAndStaysThereUntilStopped) {
    RunFrames();
    GameTimer timer;
    timer.Start(false, 1);
    EXPECT_TRUE(timer.IsActive());
    RunSeconds(0.5);
    EXPECT_NEAR(timer.Progress(), 0.5f, 1e-4f);
    EXPECT_NEAR(timer.Remaining(), 0.5f, 1e-4f);
    RunSeconds(1);
    EXPECT_EQ(timer.Progress(), 1);
    EXPECT_TRUE(timer.IsRunning() && timer.IsDone() && timer.HasElapsed());
    // Elapsed goes on past the end, 0.5 s + 1 s = 1.5 s, while Progress is held at 1 and Remaining
    // at 0.
    EXPECT_NEAR(timer.Elapsed(), 1.5f, 1e-4f);
    EXPECT_EQ(timer.Remaining(), 0);

    timer.Start(true, 2);
    timer.Stop();
    // Stop clears the real-time choice and the start time but keeps the duration.
    EXPECT_FALSE(timer.IsRealTime());
    EXPECT_EQ(timer.Duration(), 2);
    EXPECT_EQ(timer.StartTime(), 0);
}

TEST_F(GameTimerTest, AtTheEndExactlyItIsDone) {
    RunFrames();
    GameTimer timer;
    timer.Start(false, 0.5f);
    RunFrames(15); // 0.5 s
    // The checks below mean something only if the clock lands on the end exactly, so a miss ends
    // the test here.
    ASSERT_EQ(Time::Now(), timer.EndTime());
    EXPECT_TRUE(timer.IsDone() && timer.HasElapsed());
    EXPECT_FALSE(timer.IsActive());
}

TEST_F(GameTimerTest, ScaledTimeStandsStillWhilePausedAndRealTimeGoesOn) {
    RunFrames();
    GameTimer scaled;
    GameTimer real;
    Time::SetTimeScale(0);
    RunFrames();
    scaled.Start(false, 1);
    real.Start(true, 1);
    RunSeconds(0.5);
    EXPECT_EQ(scaled.Progress(), 0);
    EXPECT_GT(real.Progress(), 0.4f);
    Time::SetTimeScale(1);
}

TEST_F(GameTimerTest, ATimedValueEasesAndTakesANewTargetWithoutAJump) {
    RunFrames();
    TimedVector2 value;
    value.Start(false, {0, 0}, {10, 20}, 1);
    RunSeconds(0.25);
    const float p = value.Timer().Progress();
    EXPECT_NEAR(value.Value().x, 10 * p, 1e-4f);

    value.SetSmooth(true);
    // Smoothing applies 3p² - 2p³. At p = 0.25 that is 0.1875 - 0.03125 = 0.15625, which puts y
    // near 3.125 of 20.
    const float s = 3 * p * p - 2 * p * p * p;
    const Vector2 here = value.Value();
    EXPECT_NEAR(here.y, 20 * s, 1e-4f);

    value.Retarget(false, {0, 0}, 1);
    EXPECT_EQ(value.Value(), here);
    RunSeconds(2);
    EXPECT_EQ(value.Value(), Vector2(0, 0));
    value.Stop();
    EXPECT_TRUE(value.IsDone());
}

} // namespace
} // namespace sitework
