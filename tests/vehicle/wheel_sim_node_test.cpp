#include "vehicle/drivetrain/sim_solver.h"
#include "vehicle/drivetrain/wheel_sim_node.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace sitework {
namespace {

/// A lone wheel of 20 kg and 0.3 m under 4000 N, stepped by its own solver.
struct LoneWheel {
    WheelSimNode wheel;
    SimSolver solver;
    float time = 0.0f;

    LoneWheel() {
        wheel.radius = 0.3f;
        wheel.mass = 20.0f;
        wheel.ComputeInertia();
        wheel.normalLoad = 4000.0f;
        wheel.grip = 1.0f;
        const std::array<SimNode*, 1> ends = {&wheel};
        solver.BuildElements(ends, true);
    }

    void Spin(float angularVelocity) {
        SimState state;
        state.momentum = angularVelocity * wheel.GetInertia();
        wheel.ApplyState(state);
    }

    void Step(bool rungeKutta = true) {
        solver.Solve(1, rungeKutta, time, 0.02f);
        time += 0.02f;
    }
};

TEST(WheelSimNodeTest, InertiaHasAFloor) {
    WheelSimNode wheel;
    wheel.mass = 20.0f;
    wheel.radius = 0.3f;
    wheel.ComputeInertia();
    EXPECT_FLOAT_EQ(wheel.GetInertia(), 0.9f);
    wheel.mass = 0.0f;
    wheel.ComputeInertia();
    EXPECT_FLOAT_EQ(wheel.GetInertia(), 0.01f);
}

TEST(WheelSimNodeTest, ABrakedWheelStopsAndDoesNotReverse) {
    LoneWheel lone;
    lone.wheel.normalLoad = 0.0f; // in the air
    lone.wheel.brakeTorque = 5000.0f;
    lone.Spin(2.0f);
    lone.Step(false); // one Euler step aims at rest exactly
    EXPECT_NEAR(lone.wheel.GetAngularVelocity(), 0.0f, 1e-5f);

    // Each Runge-Kutta trial aims at rest within its own length; the last starts there, so a sixth remains.
    lone.Spin(2.0f);
    for (const float expected : {2.0f / 6.0f, 2.0f / 36.0f}) {
        lone.Step();
        EXPECT_NEAR(lone.wheel.GetAngularVelocity(), expected, 1e-4f);
    }
}

TEST(WheelSimNodeTest, AFreeWheelOnMovingGroundSpinsUpWithoutOvershoot) {
    LoneWheel lone;
    lone.wheel.contactVelocity = {0.0f, 6.0f}; // free rolling at 20 rad/s
    float previous = 0.0f;
    for (int i = 0; i < 20; ++i) {
        lone.Step();
        const float w = lone.wheel.GetAngularVelocity();
        EXPECT_GE(w, previous - 1e-4f);
        EXPECT_LE(w, 20.0f + 1e-3f);
        previous = w;
    }
    EXPECT_NEAR(previous, 20.0f, 1e-2f);
    EXPECT_TRUE(std::isfinite(lone.wheel.tireForce.y));
}

TEST(WheelSimNodeTest, HeldOnlyWhileBrakeAndFrictionHoldInEveryEvaluation) {
    LoneWheel lone;
    lone.wheel.holdForce = {100.0f, 500.0f};
    lone.wheel.brakeTorque = 1000.0f; // more than 500 x 0.3
    lone.Step();
    EXPECT_TRUE(lone.wheel.held);
    EXPECT_NEAR(lone.wheel.tireForce.x, 100.0f, 1e-3f);

    lone.wheel.brakeTorque = 100.0f;
    lone.Step();
    EXPECT_FALSE(lone.wheel.held);
    lone.wheel.brakeTorque = 1000.0f;
    lone.wheel.holdForce = {1e6f, 500.0f}; // beyond the tyre sideways
    lone.Step();
    EXPECT_FALSE(lone.wheel.held);
    EXPECT_LT(lone.wheel.tireForce.x, 1e6f);
}

TEST(WheelSimNodeTest, LimitTorquePullsTheTotalTowardsTheLimitByThePartsShare) {
    const struct {
        float total;
        float part;
        float limit;
        float expected;
    } cases[] = {
        {10.0f, 5.0f, 20.0f, 10.0f}, // already within the limit
        {10.0f, 5.0f, -3.0f, 10.0f}, // the other side
        {10.0f, 5.0f, 4.0f, 4.0f},   // the part is half the total: all the way
        {10.0f, 2.5f, 4.0f, 7.0f},   // a quarter: half the way
        {10.0f, 5.0f, 0.0f, 0.0f},   // a zero limit always acts
    };
    for (const auto& c : cases) {
        float total = c.total;
        WheelSimNode::LimitTorque(total, c.part, c.limit);
        EXPECT_FLOAT_EQ(total, c.expected) << c.part << " " << c.limit;
    }
}

} // namespace
} // namespace sitework
