/*
 * Checks the values that move towards a target over time: fractional smoothers, damped values with
 * a velocity, angle and linear chasers, and a filter. Most tests run an engine frame first,
 * because the update calls take their time step from the engine and not from an argument. The
 * usual order is frame, target, update. The filter needs no engine and is tested without the
 * fixture.
 */
#include "engine/core/engine.h"
#include "engine_api/time/time.h"
#include "foundation/math/angle_value_chaser.h"
#include "foundation/math/damped_value.h"
#include "foundation/math/linear_value_chaser.h"
#include "foundation/math/smoothed_value.h"
#include "foundation/math/smoothed_vector4_state.h"
#include "foundation/math/smoothing_filter.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sitework {
namespace {

/// Runs one frame of `seconds`, after which the smoothers read it as their frame time.
class SmoothedValueTest : public test::EngineTest {
protected:
    void Frame(double seconds) { GetEngine().RunFrame(seconds); }
};

TEST_F(SmoothedValueTest, LerpSmoothersCloseAFractionPerFrame) {
    Frame(0.02);
    SmoothedFloat value(0);
    value.SetTarget(10);
    // Rate 10 times 0.02 s closes a fifth of the gap: 0 to 2, then 2 + 0.2 * 8 = 3.6. Rate 100
    // would give a factor of 2, which is capped so the value lands on 10.
    EXPECT_FLOAT_EQ(value.Update(10), 2);
    EXPECT_FLOAT_EQ(value.Update(10), 3.6f);
    EXPECT_EQ(value.Update(100), 10);

    SmoothedVector4 vector(Vector4::Zero());
    vector.SetTarget({1, 1, 1, 1});
    EXPECT_EQ(vector.Update(0), Vector4::Zero());
    EXPECT_TRUE(vector.Update(50).Equals({1, 1, 1, 1}));

    SmoothedColor color(Color::Black());
    color.SetTarget(Color::White());
    EXPECT_FLOAT_EQ(color.Update(25).g, 0.5f);
}

TEST_F(SmoothedValueTest, DampedValuesKeepTheirVelocityUntilTheirValueIsSet) {
    Frame(0.02);
    const DampingSettings settings{DampingMode::SmoothTimeOnly, 0.3f};
    DampedFloat value(0);
    value.SetTarget(1);
    value.Update(settings);
    const float velocity = value.Velocity();
    EXPECT_GT(velocity, 0);
    // A new target keeps the velocity, so the motion carries on without a jerk. Setting the
    // current value clears it but leaves the target at 2.
    value.SetTarget(2);
    EXPECT_EQ(value.Velocity(), velocity);
    value.SetCurrent(0.5f);
    EXPECT_EQ(value.Velocity(), 0);
    EXPECT_EQ(value.Target(), 2);
}

TEST_F(SmoothedValueTest, DampedValuesStandStillWhilePaused) {
    Frame(0.02);
    const DampingSettings settings{DampingMode::WithMaxSpeed, 0.2f, 100};
    DampedVector3 value(Vector3::Zero());
    value.SetTarget({0, 0, 5});
    const Vector3 moved = value.Update(settings);
    const Vector3 velocity = value.Velocity();
    // At time scale zero the frame has no duration. The update must then hold both value and
    // velocity, so that motion resumes afterwards where it left off.
    Time::SetTimeScale(0);
    Frame(0.02);
    EXPECT_TRUE(value.Update(settings).Equals(moved));
    EXPECT_TRUE(value.Velocity().Equals(velocity));
    Time::SetTimeScale(1);
    Frame(0.02);
    EXPECT_GT(value.Update(settings).z, moved.z);
}

TEST_F(SmoothedValueTest, ModesChooseTheSpeedLimitAndTimeFactor) {
    Frame(0.1);
    // The first case has a tiny speed limit that its mode ignores. The second allows 1 unit per
    // second for 0.1 s, so at most 0.1. The third scales time by 0, and the fourth uses a number
    // outside the named modes; both must stand still.
    const struct {
        DampingSettings settings;
        bool moves;
        float limit;
    } cases[] = {
        {{DampingMode::SmoothTimeOnly, 0.5f, 0.001f, 1}, true, 1e9f},
        {{DampingMode::WithMaxSpeed, 0.5f, 1, 1}, true, 0.1001f},
        {{DampingMode::WithMaxSpeedScaled, 0.5f, 1, 0}, false, 0},
        {{static_cast<DampingMode>(3), 0.5f, 1, 1}, false, 0},
    };
    for (const auto& c : cases) {
        SmoothDampVector4 value(Vector4::Zero());
        value.SetTarget({100, 0, 0, -100});
        const Vector4 moved = value.Update(c.settings);
        EXPECT_EQ(moved.x > 0, c.moves);
        EXPECT_LE(moved.x, c.limit);
        // The targets 100 and -100 mirror each other, so the two components must as well, even
        // under a speed limit.
        EXPECT_EQ(moved.w, -moved.x);
    }
}

TEST_F(SmoothedValueTest, TwoDimensionalDampingWorksPerComponent) {
    Frame(0.02);
    const DampingSettings settings{DampingMode::WithMaxSpeed, 0.1f, 1000};
    DampedVector2 value(Vector2{1, 1});
    value.SetTarget({3, 1});
    const Vector2 moved = value.Update(settings);
    EXPECT_GT(moved.x, 1);
    // y starts on its target, so it must not pick up movement or velocity from x.
    EXPECT_EQ(moved.y, 1);
    EXPECT_EQ(value.Velocity().y, 0);
}

TEST_F(SmoothedValueTest, AnglesTakeTheShortWayRound) {
    Frame(0.05);
    const DampingSettings settings{DampingMode::SmoothTimeOnly, 0.2f};
    SmoothedAngle angle;
    angle.Reset(350);
    angle.SetTarget(10);
    // The short way from 350 to 10 is 20 degrees up through 360, so the value rises instead of
    // falling back through 180.
    EXPECT_GT(angle.Update(settings), 350);
    SmoothedAngle unmoved;
    unmoved.Reset(5);
    EXPECT_EQ(unmoved.Update({static_cast<DampingMode>(3), 0.2f}), 5);

    AngleValueChaser chaser;
    chaser.SetImmediate(350);
    chaser.target = 10;
    // Rate 10 times 0.05 s closes half of the 20 degrees. The result is 360, not wrapped to 0.
    chaser.Update(10);
    EXPECT_FLOAT_EQ(chaser.current, 360);
}

TEST_F(SmoothedValueTest, LinearChasersStopOnTheTarget) {
    Frame(0.2);
    LinearValueChaser chaser;
    chaser.target = 1;
    // A step of 10 * 0.2 = 2 would overshoot the distance of 1, so it stops on the target. The
    // next step, 2.5 * 0.2 = 0.5, goes down from 1 to 0.5.
    chaser.Update(10);
    EXPECT_EQ(chaser.current, 1);
    chaser.target = -1;
    chaser.Update(2.5f);
    EXPECT_FLOAT_EQ(chaser.current, 0.5f);
}

TEST(SmoothingFilterTest, StartsFromItsFirstSample) {
    SmoothingFilter filter(1);
    // The first sample is returned as it is, whatever the other argument. In the next call the old
    // 3 keeps a share of 1/e, giving about 1.736.
    EXPECT_EQ(filter.Update(5, 3), 3);
    EXPECT_NEAR(filter.Update(1, 1), 0.36787944f * 3 + 0.63212056f * 1, 1e-6);
    EXPECT_EQ(SmoothedVector4State(Vector4{1, 2, 3, 4}).GetCurrent(), Vector4(1, 2, 3, 4));
}

} // namespace
} // namespace sitework
