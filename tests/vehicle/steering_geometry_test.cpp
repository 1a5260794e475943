/*
 * Checks how the steering geometry turns one steering input into an angle for each wheel. Wheels
 * are registered by reference with a mode and a position, the settings hold toe, the reference for
 * automatic factors and the Ackermann centre, and Update writes the angles into the WheelState
 * objects. The array of wheels therefore has to outlive the calls to Update.
 */
#include "vehicle/controllers/steering_geometry.h"
#include "vehicle/core/wheel_state.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace sitework {
namespace {

TEST(SteeringGeometryTest, PlainAndSharedWheelsFollowTheClampedInput) {
    std::array<WheelState, 3> wheels;
    SteeringGeometry geometry;
    geometry.settings->toeAngle = 1.0f;
    // The full angle is 35 degrees. Toe is added on the left, x = -1, and taken off on the right,
    // x = 1, so full input gives 36 and 34.
    geometry.AddPlainWheel(wheels[0], -1.0f, 0.0f, 2.0f);
    geometry.AddWheel(wheels[1], SteerMode::Plain, 1.0f, 0.0f, 2.0f, 0.4f); // plain forces factor 1
    geometry.AddWheel(wheels[2], SteerMode::Fixed, 1.0f, 0.0f, -3.0f, -0.3f);
    // A wheel with mode None is not registered, so four calls leave three entries and this call
    // does not disturb the Fixed entry for the same wheel.
    geometry.AddWheel(wheels[2], SteerMode::None, 1.0f, 0.0f, -3.0f, 1.0f);
    ASSERT_EQ(geometry.entries.size(), 3u);

    // An input past 1 is clamped, and the clamped value is written back to the field.
    geometry.steerInput = 2.0f;
    geometry.Update();
    EXPECT_EQ(geometry.steerInput, 1.0f);
    EXPECT_FLOAT_EQ(wheels[0].steerAngle, 36.0f);
    EXPECT_FLOAT_EQ(wheels[1].steerAngle, 34.0f);
    EXPECT_FLOAT_EQ(wheels[2].steerAngle, -0.3f * 35.0f - 1.0f);
}

TEST(SteeringGeometryTest, AutomaticFactorsScaleByDistanceFromTheReference) {
    std::array<WheelState, 3> wheels;
    SteeringGeometry geometry;
    geometry.AddWheel(wheels[0], SteerMode::Automatic, 1.0f, 0.0f, 4.0f, 0.0f);
    EXPECT_EQ(geometry.entries[0].factor, 1.0f); // no reference
    geometry.settings->factorReference = Vector3(0.0f, 0.0f, 0.0f);
    geometry.AddWheel(wheels[1], SteerMode::Automatic, 1.0f, 0.0f, 2.0f, 0.0f);
    geometry.AddWheel(wheels[2], SteerMode::Automatic, 1.0f, 0.0f, -2.0f, 0.0f);
    // Adding a wheel works out the earlier factors again. The farthest wheel, 4 from the
    // reference, gets 1; the others get 2 / 4 = 0.5 and -2 / 4 = -0.5, negative because that wheel
    // lies behind.
    EXPECT_FLOAT_EQ(geometry.entries[0].factor, 1.0f);
    EXPECT_FLOAT_EQ(geometry.entries[1].factor, 0.5f);
    EXPECT_FLOAT_EQ(geometry.entries[2].factor, -0.5f);

    // Every automatic wheel level with the reference: no 0/0.
    SteeringGeometry level;
    level.settings->factorReference = Vector3(0.0f, 0.0f, 1.0f);
    level.AddWheel(wheels[0], SteerMode::Automatic, 1.0f, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(level.entries[0].factor, 1.0f);
}

TEST(SteeringGeometryTest, AckermannSharesOneTurningCentreAndStaysFiniteStraightAhead) {
    std::array<WheelState, 4> wheels;
    SteeringGeometry geometry;
    geometry.settings->useAckermann = true;
    geometry.settings->ackermannCentre = Vector3(0.0f, 0.0f, -2.0f); // the rear axle
    geometry.AddPlainWheel(wheels[0], -1.0f, 0.0f, 2.0f);
    geometry.AddPlainWheel(wheels[1], 1.0f, 0.0f, 2.0f);
    geometry.AddPlainWheel(wheels[2], -1.0f, 0.0f, -2.0f); // level with the centre
    geometry.AddPlainWheel(wheels[3], 1.0f, 0.0f, 2.0f);

    // Straight ahead the turning centre is infinitely far away, so the angles must come out as
    // exactly 0 and not as the result of a division by zero.
    geometry.steerInput = 0.0f;
    geometry.Update();
    for (const WheelState& wheel : wheels) {
        EXPECT_EQ(wheel.steerAngle, 0.0f);
    }

    geometry.steerInput = 0.5f;
    geometry.Update();
    // A wheel level with the centre has no distance along the vehicle to it, so it stays straight
    // at any input.
    EXPECT_EQ(wheels[2].steerAngle, 0.0f);
    // Both front wheels point at one centre on the rear axle line: 4 / tan(angle) + x equals for both.
    const float radiusLeft = 4.0f / std::tan(wheels[0].steerAngle * 3.14159265f / 180.0f) + -1.0f;
    const float radiusRight = 4.0f / std::tan(wheels[1].steerAngle * 3.14159265f / 180.0f) + 1.0f;
    // The front wheels are 2 - (-2) = 4 ahead of the centre's line. For a centre at x = R, a wheel
    // at x has tan(angle) = 4 / (R - x), which solved for R gives the two sums compared here.
    EXPECT_NEAR(radiusLeft, radiusRight, 1e-3f);
    EXPECT_GT(wheels[1].steerAngle, wheels[0].steerAngle); // turning right, the right wheel is the inner one
}

} // namespace
} // namespace sitework
