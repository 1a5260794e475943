/*
 * Drives the simulated truck with full pedals, one fixed step at a time, and checks its pull-away
 * and its stop against broad limits. Each test builds its own rig, which has already idled in
 * neutral with the brake on. Simulated time bounds the driving loops, so a truck that misses its
 * target fails a check instead of hanging.
 */
#include "truck_drivetrain_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace sitework {
namespace {

TEST(TruckRoadTest, PullsAwayShiftsUpAndReaches50KmhWithin20Seconds) {
    test::TruckDrivetrainRig truck;
    EXPECT_EQ(truck.gearbox.GetDisplayedGear(), 0);
    EXPECT_NEAR(truck.engine.GetRpm(), 700.0f, 50.0f); // idling in neutral
    EXPECT_NEAR(truck.speed, 0.0f, 0.05f);

    int highestGear = 0;
    int upshifts = 0;
    int lastGear = 0;
    float topRpm = 0.0f;
    float reachedAt = -1.0f;
    while (truck.time < 20.0f && reachedAt < 0.0f) {
        truck.Step(1.0f, 0.0f);
        const int gear = truck.gearbox.GetDisplayedGear();
        // A reading of 0 leaves lastGear alone, so 1, 0, 2 counts as one upshift. Taking first
        // gear from the start counts too.
        if (gear != 0) {
            upshifts += gear > lastGear ? 1 : 0;
            lastGear = gear;
        }
        highestGear = std::max(highestGear, gear);
        topRpm = std::max(topRpm, truck.engine.GetRpm());
        ASSERT_TRUE(std::isfinite(truck.speed)) << "at " << truck.time << " s";
        ASSERT_GE(truck.speed, -0.01f);
        if (truck.SpeedKmh() >= 50.0f) {
            reachedAt = truck.time;
        }
    }
    RecordProperty("seconds_to_50_kmh", std::to_string(reachedAt));
    EXPECT_GT(reachedAt, 0.0f);
    // A loaded truck gathers speed steadily: not a sports car.
    EXPECT_GT(reachedAt, 8.0f);
    // 50 km/h is out of reach in third: about 944 rpm at the axle input, times 3.6, is some 3400
    // rpm, above maxRpm.
    EXPECT_GE(highestGear, 4);
    EXPECT_GE(upshifts, 4);
    EXPECT_LE(topRpm, truck.engine.settings->maxRpm);
    EXPECT_LT(truck.distance, 200.0f);
}

TEST(TruckRoadTest, BrakesToAStandWithoutRollingBack) {
    test::TruckDrivetrainRig truck;
    while (truck.SpeedKmh() < 40.0f && truck.time < 20.0f) {
        truck.Step(1.0f, 0.0f);
    }
    const float start = truck.time;
    while (truck.speed > 0.01f && truck.time < start + 10.0f) {
        truck.Step(0.0f, 1.0f);
    }
    const float stopTime = truck.time - start;
    RecordProperty("seconds_to_stand_from_40_kmh", std::to_string(stopTime));
    EXPECT_LT(stopTime, 4.0f);
    // Two more seconds on the brake show any creep or rollback after the stop.
    for (int i = 0; i < 100; ++i) {
        truck.Step(0.0f, 1.0f);
    }
    EXPECT_NEAR(truck.speed, 0.0f, 0.02f);
    EXPECT_TRUE(truck.engine.IsRunning());
}

} // namespace
} // namespace sitework
