/*
 * Checks the easing curves and the tweens that use them. A tween has no clock of its own: Start
 * sets the curve, ends and duration, and Advance moves it on by the seconds it is given until it
 * reaches its end and stops itself.
 */
#include "foundation/math/color_tween.h"
#include "foundation/math/easing_curves.h"
#include "foundation/math/float_tween.h"
#include "foundation/math/quaternion_tween.h"
#include "foundation/math/vector2_tween.h"
#include "foundation/math/vector3_tween.h"

#include <gtest/gtest.h>

#include <set>

namespace sitework {
namespace {

TEST(EasingCurvesTest, NamedCurvesHaveTheirShapes) {
    EXPECT_EQ(EasingCurves::QuadInOut(0.5f), 0.5f);
    // The Out curves are one minus a power of what is left: 1 - 0.5³ = 0.875, and 1 - 0.5⁴ =
    // 0.9375 for the next.
    EXPECT_EQ(EasingCurves::CubicOut(0.5f), 0.875f);
    EXPECT_EQ(EasingCurves::QuartOut(0.5f), 0.9375f);
    EXPECT_EQ(EasingCurves::SineInOut(0.5f), 0.5f);
    EXPECT_EQ(EasingCurves::SineIn(1), 1);
    EXPECT_FLOAT_EQ(EasingCurves::SineInOut(0.25f), (1 - std::cos(3.1415927f / 4)) / 2);
    // In the second half the curve mirrors the first: 1 - (2 × 0.25)³ / 2 = 0.9375.
    EXPECT_EQ(EasingCurves::PowerInOut(3, 0.75f), 0.9375f);
    // Pins a position in the table, so reordering the entries fails here.
    EXPECT_EQ(EasingCurves::Curves[15], &EasingCurves::SineInOut);
}

TEST(EasingCurvesTest, EveryTableEntryIsItsOwnCurveFromZeroToOne) {
    std::set<float> inBetween;
    for (const EasingFunction curve : EasingCurves::Curves) {
        // The sine curves are formed with single-precision angles, which leave a rounding error at 0.
        EXPECT_NEAR(curve(0), 0, 1e-7);
        EXPECT_FLOAT_EQ(curve(1), 1);
        inBetween.insert(curve(0.3f));
    }
    // Two entries with the same curve would give the same value at 0.3 and merge in the set,
    // leaving it smaller than the table.
    EXPECT_EQ(inBetween.size(), EasingCurves::Curves.size());
}

TEST(ValueTweenTest, AdvancesToItsEndAndStops) {
    FloatTween tween;
    tween.Start(&EasingCurves::Linear, 0, 10, 1);
    EXPECT_EQ(tween.Value(), 0);
    // Steps of 0.25 are exact in binary, so plain equality holds. The state is read before each
    // step: still running at 7.5, stopped once 10 is reached.
    for (const float expected : {2.5f, 5.0f, 7.5f, 10.0f}) {
        EXPECT_EQ(tween.State(), TweenState::Running);
        tween.Advance(0.25f);
        EXPECT_EQ(tween.Value(), expected);
    }
    EXPECT_EQ(tween.State(), TweenState::Stopped);
    tween.Advance(0.25f);
    EXPECT_EQ(tween.Value(), 10);

    tween.Start(EasingCurves::Curves[3], -4, 4, 2);
    // Advancing 5 s through a 2 s tween must land on the end value, not beyond it.
    tween.Advance(5);
    EXPECT_EQ(tween.Value(), 4);
    EXPECT_EQ(tween.State(), TweenState::Stopped);
}

TEST(ValueTweenTest, StopsWhereItIsOrAtItsEnd) {
    Vector3Tween tween;
    tween.Start(&EasingCurves::Linear, {0, 0, 0}, {4, 0, 0}, 2);
    tween.Advance(0.5f);
    tween.Stop(false);
    EXPECT_EQ(tween.Value(), Vector3(1, 0, 0));
    tween.Advance(1);
    EXPECT_EQ(tween.Value(), Vector3(1, 0, 0));

    tween.Start(&EasingCurves::Linear, {0, 0, 0}, {4, 0, 0}, 2);
    tween.Stop(true);
    EXPECT_EQ(tween.Value(), tween.To());

    FloatTween unstarted;
    unstarted.Stop(true);
    EXPECT_EQ(unstarted.Value(), 0);
}

TEST(ValueTweenTest, RefusesABadStartWithoutChangingAnything) {
    Vector2Tween tween;
    tween.Start(&EasingCurves::Linear, {0, 0}, {1, 1}, 1);
    tween.Advance(0.5f);
    EXPECT_THROW(tween.Start(&EasingCurves::Linear, {5, 5}, {6, 6}, 0), std::invalid_argument);
    EXPECT_THROW(tween.Start(&EasingCurves::Linear, {5, 5}, {6, 6}, -1), std::invalid_argument);
    EXPECT_THROW(tween.Start(nullptr, {5, 5}, {6, 6}, 1), std::invalid_argument);
    EXPECT_EQ(tween.State(), TweenState::Running);
    tween.Advance(0.5f);
    // Arriving at the first target after another 0.5 s shows that the refused starts left the
    // ends, the duration and the time already run untouched.
    EXPECT_EQ(tween.Value(), Vector2(1, 1));
}

TEST(ValueTweenTest, TypedTweensReachBothEnds) {
    ColorTween color;
    color.Start(&EasingCurves::SineInOut, Color::Black(), Color::White(), 1);
    color.Advance(0.5f);
    EXPECT_FLOAT_EQ(color.Value().r, 0.5f);

    QuaternionTween turn;
    turn.Start(&EasingCurves::Linear, Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 1);
    EXPECT_EQ(turn.Value(), Quaternion::Identity());
    turn.Advance(0.5f);
    EXPECT_EQ(turn.Value(), Quaternion::Euler(0, 45, 0));
    turn.Advance(0.5f);
    EXPECT_EQ(turn.Value(), Quaternion::Euler(0, 90, 0));
}

} // namespace
} // namespace sitework
