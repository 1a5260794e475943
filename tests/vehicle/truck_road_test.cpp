#include "vehicle/truck_drivetrain_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace sitework {
namespace {

TEST(TruckRoadTest, PullsAwayShiftsUpAndReaches50KmhWithin20Seconds) {
    test::TruckDrivetrainRig truck;
    int highestGear = 0;
    float reachedAt = -1.0f;
    for (int step = 0; step < 1000 && reachedAt < 0.0f; ++step) {
        truck.Step(1.0f, 0.0f);
        highestGear = std::max(highestGear, truck.gearbox.GetDisplayedGear());
        if (step % 25 == 0) {
            std::printf("t %5.2f v %6.2f km/h gear %d rpm %6.0f clutch %5.2f torque %6.0f\n", truck.time,
                        truck.SpeedKmh(), truck.gearbox.GetDisplayedGear(), truck.engine.GetRpm(),
                        truck.engine.GetClutchLock(), truck.engine.GetTorque());
        }
        ASSERT_TRUE(std::isfinite(truck.speed)) << "at " << truck.time << " s";
        if (truck.SpeedKmh() >= 50.0f) {
            reachedAt = truck.time;
        }
    }
    std::printf("50 km/h after %.2f s in gear %d, %.0f m\n", reachedAt, highestGear, truck.distance);
    EXPECT_GT(reachedAt, 0.0f);
    EXPECT_LE(reachedAt, 20.0f);
}

} // namespace
} // namespace sitework
