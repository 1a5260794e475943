/*
 * Checks how a brake system turns the brake and handbrake inputs into a torque per wheel, and how
 * its anti-lock cuts that torque while a wheel slides. Torques sets the inputs, calls Evaluate and
 * reads back what was written to the wheels. The last test adds the solver, so that the torque
 * changes the wheel's speed and the speed decides the next torque.
 */
#include "vehicle/drivetrain/brake_settings.h"
#include "vehicle/drivetrain/brake_system.h"
#include "vehicle/drivetrain/sim_solver.h"
#include "vehicle/drivetrain/wheel_sim_node.h"

#include <gtest/gtest.h>

#include <array>

namespace sitework {
namespace {

/// One wheel on each kind of axle: front, rear, middle, unbraked.
struct FourAxles {
    // Declared before the brakes, which write to these wheels, so that the wheels are destroyed
    // after them.
    std::array<WheelSimNode, 4> wheels;
    BrakeSystem brakes;

    FourAxles() {
        brakes.AddWheel(wheels[0], static_cast<int>(BrakeAxleKind::Front));
        brakes.AddWheel(wheels[1], static_cast<int>(BrakeAxleKind::Rear));
        brakes.AddWheel(wheels[2], 0);
        brakes.AddWheel(wheels[3], static_cast<int>(BrakeAxleKind::Unbraked));
    }

    std::array<float, 4> Torques(float brake, float handbrake) {
        brakes.brakeInput = brake;
        brakes.handbrakeInput = handbrake;
        brakes.Evaluate(0.0f);
        return {wheels[0].brakeTorque, wheels[1].brakeTorque, wheels[2].brakeTorque, wheels[3].brakeTorque};
    }
};

TEST(BrakeSystemTest, SplitsServiceAndHandbrakeByTheirBalances) {
    const struct {
        float brake;
        float handbrake;
        float handbrakeBalance;
        std::array<float, 4> torques;
    } cases[] = {
        {1.0f, 0.0f, 0.0f, {1400.0f, 600.0f, 1000.0f, 0.0f}},
        {0.0f, 1.0f, 0.0f, {0.0f, 1500.0f, 750.0f, 0.0f}},
        {0.0f, 1.0f, 0.5f, {1500.0f, 1500.0f, 1500.0f, 0.0f}},
        {0.5f, 1.0f, 0.0f, {700.0f, 1500.0f, 750.0f, 0.0f}}, // the stronger wins per wheel
    };
    // The service brake fits a total of 2000 shared 0.7 to 0.3, with the middle at half. In the
    // last case half brake gives 700, 300 and 500, the handbrake 0, 1500 and 750, and the larger
    // of each pair stays.
    for (const auto& c : cases) {
        FourAxles axles;
        axles.brakes.settings->handbrakeBalance = c.handbrakeBalance;
        const std::array<float, 4> torques = axles.Torques(c.brake, c.handbrake);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(torques[i], c.torques[i]) << c.brake << " " << c.handbrake << " wheel " << i;
        }
    }
    FourAxles axles;
    // The unbraked wheel is not kept at all, which is why its torque stays 0.
    EXPECT_EQ(axles.brakes.GetWheels().size(), 3u);
}

TEST(BrakeSystemTest, AntiLockActsOnlyWhenEnabledAndBrakingHardAndASlideExceedsTheLimit) {
    FourAxles axles;
    WheelSimNode& front = axles.wheels[0];
    front.radius = 0.5f;
    front.grip = 0.8f;
    front.contactVelocity = {0.0f, 10.0f}; // locked at 10 m/s: slip 10 beyond the limit of 4
    axles.brakes.settings->absEnabled = false;
    EXPECT_FLOAT_EQ(axles.Torques(1.0f, 0.0f)[0], 1400.0f);
    EXPECT_FALSE(axles.brakes.IsRecent(0.0f));

    axles.brakes.settings->absEnabled = true;
    // The wheel slides just as much, but a brake input of 0.1 is too light for the anti-lock, so
    // the plain share stands: 0.1 * 1400.
    EXPECT_FLOAT_EQ(axles.Torques(0.1f, 0.0f)[0], 140.0f);
    EXPECT_FALSE(axles.brakes.IsRecent(0.0f));
    // Cut to a quarter and scaled by the wheel's grip: 280.
    EXPECT_FLOAT_EQ(axles.Torques(1.0f, 0.0f)[0], 1400.0f * 0.25f * 0.8f);
    EXPECT_TRUE(axles.brakes.IsRecent(0.24f));
    // The cut was made at time 0 and counts as recent for less than 0.25 s.
    EXPECT_FALSE(axles.brakes.IsRecent(0.25f));
}

TEST(BrakeSystemTest, AntiLockCyclesABrakedWheelBetweenSlidingAndRolling) {
    // A heavily braked wheel on ground passing at 20 m/s: it locks, the anti-lock releases it, it spins up, the
    // brake comes back.
    WheelSimNode wheel;
    wheel.radius = 0.5f;
    wheel.mass = 60.0f;
    // Needs radius and mass, and must come before GetInertia is used below.
    wheel.ComputeInertia();
    wheel.normalLoad = 10000.0f;
    wheel.grip = 1.0f;
    wheel.contactVelocity = {0.0f, 20.0f};
    SimState rolling;
    // 40 rad/s at a radius of 0.5 is 20 m/s, the speed of the ground, so the wheel starts out
    // rolling without slip.
    rolling.momentum = 40.0f * wheel.GetInertia();
    wheel.ApplyState(rolling);
    BrakeSystem brakes;
    brakes.settings->absEnabled = true;
    brakes.settings->maxBrakeTorque = 20000.0f;
    brakes.AddWheel(wheel, static_cast<int>(BrakeAxleKind::Front));
    SimSolver solver;
    const std::array<SimNode*, 1> ends = {&wheel};
    solver.BuildElements(ends, true);

    brakes.brakeInput = 1.0f;
    int releases = 0;
    int applications = 0;
    bool released = false;
    for (int i = 0; i < 150; ++i) {
        const float time = static_cast<float>(i) * 0.02f;
        // Comes before Solve, so that each step runs with the torque chosen for the wheel's
        // present speed.
        brakes.Evaluate(time);
        // The front share of the full brake is 0.7 * 20000 = 14000, so anything less means that
        // the anti-lock has stepped in.
        const bool cut = wheel.brakeTorque < 14000.0f;
        // Counts changes, not steps: a cut that lasts five steps is one release.
        releases += cut && !released ? 1 : 0;
        applications += !cut && released ? 1 : 0;
        released = cut;
        solver.Solve(1, true, time, 0.02f);
        // A brake may stop the wheel but not turn it backwards; the margin is for rounding.
        ASSERT_GE(wheel.GetAngularVelocity(), -1e-3f);
    }
    EXPECT_GE(releases, 3);
    EXPECT_GE(applications, 3);
    // The last step is at 2.98 s, so a recent cut means that the cycling went on to the end.
    EXPECT_TRUE(brakes.IsRecent(3.0f));
}

} // namespace
} // namespace sitework
