/*
 * Runs colour, vector and rotation transitions over simulated time and compares their values with
 * blends worked out by hand. A transition derives its value from how far its timer has got, so
 * each test starts one, waits and then reads it.
 */
#include "engine/core/engine.h"
#include "engine_api/time/time.h"
#include "foundation/math/transition.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

class TransitionTest : public test::EngineTest {
protected:
    void Wait(double seconds) { RunSeconds(seconds); }
};

TEST_F(TransitionTest, BlendsColoursPlainlyOrSmoothly) {
    ColorTransition plain;
    ColorTransition smooth;
    smooth.SetSmooth(true);
    plain.Start(false, Color::Black(), Color::White(), 2);
    smooth.Start(false, Color::Black(), Color::White(), 2);
    Wait(0.5);
    // After 0.5 s of 2 s the progress is 0.25, which smoothing turns into 3 × 0.0625 - 2 ×
    // 0.015625 = 0.15625. Halfway through, both forms agree on 0.5.
    EXPECT_NEAR(plain.Value().r, 0.25f, 1e-5);
    EXPECT_NEAR(smooth.Value().r, 0.15625f, 1e-5);
    Wait(0.5);
    EXPECT_NEAR(plain.Value().g, 0.5f, 1e-5);
    EXPECT_NEAR(smooth.Value().g, 0.5f, 1e-5);
    Wait(1.5);
    EXPECT_EQ(plain.Value(), Color::White());
    EXPECT_TRUE(plain.IsDone());
    EXPECT_TRUE(plain.IsRunning());
    plain.Stop();
    EXPECT_FALSE(plain.IsRunning());
    EXPECT_EQ(plain.Value(), Color::White());
}

TEST_F(TransitionTest, RetargetsFromWhereItStands) {
    Vector4Transition transition;
    transition.Start(false, Vector4::Zero(), {2, 2, 2, 2}, 2);
    Wait(1);
    transition.Retarget(false, {4, 4, 4, 4}, 2);
    EXPECT_NEAR(transition.From().x, 1, 1e-5);
    EXPECT_NEAR(transition.Value().w, 1, 1e-5);
    Wait(1);
    // The new run starts at 1, the value reached when it was retargeted; half of its 2 s later it
    // is at 1 + (4 - 1) × 0.5 = 2.5.
    EXPECT_NEAR(transition.Value().y, 2.5f, 1e-5);

    Vector4Transition idle;
    EXPECT_EQ(idle.Value(), Vector4::Zero());
    idle.SetTo({3, 3, 3, 3});
    idle.Retarget(false, {5, 5, 5, 5}, 1);
    EXPECT_EQ(idle.From(), Vector4(3, 3, 3, 3));
}

TEST_F(TransitionTest, AZeroDurationIsOverAtOnce) {
    RotationTransition turn;
    turn.Start(false, Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 0);
    // Read before any time has passed: a duration of 0 must give the end value and not a division
    // by zero.
    EXPECT_EQ(turn.Value(), Quaternion::Euler(0, 90, 0));
    Wait(0.1);
    EXPECT_EQ(turn.Value(), Quaternion::Euler(0, 90, 0));
}

TEST_F(TransitionTest, OnlyRealTimeTransitionsRunWhilePaused) {
    ColorTransition scaled;
    ColorTransition real;
    Time::SetTimeScale(0);
    Wait(0.02);
    scaled.Start(false, Color::Black(), Color::White(), 1);
    real.Start(true, Color::Black(), Color::White(), 1);
    Wait(0.5);
    EXPECT_EQ(scaled.Value().r, 0);
    EXPECT_GT(real.Value().r, 0.3f);
    Time::SetTimeScale(1);
}

} // namespace
} // namespace sitework
