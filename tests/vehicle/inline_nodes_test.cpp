/*
 * Tests single drivetrain nodes away from a whole vehicle by putting probes at their ends. A test
 * reports a load at the downstream probe, calls the node's load pass and then its torque pass, and
 * reads the results from the shared connections. Loads travel upstream and torque downstream, so a
 * node that uses the load needs that order. Most tests call the passes by hand; the clutched motor
 * runs under a solver.
 */
#include "probe_node.h"
#include "vehicle/drivetrain/brake_node.h"
#include "vehicle/drivetrain/clutched_motor_sim_node.h"
#include "vehicle/drivetrain/gearbox_node.h"
#include "vehicle/drivetrain/ratio_node.h"
#include "vehicle/drivetrain/retarder_node.h"
#include "vehicle/drivetrain/retarder_settings.h"
#include "vehicle/drivetrain/sim_solver.h"
#include "vehicle/drivetrain/simple_engine_node.h"
#include "vehicle/drivetrain/speed_drive_node.h"
#include "vehicle/drivetrain/wheel_sim_node.h"

#include <gtest/gtest.h>

#include <array>

namespace sitework {
namespace {

using test::ProbeNode;

/// Puts `node` between an upstream and a downstream probe and binds it.
struct InLine {
    ProbeNode upstream{0, 1};
    ProbeNode downstream{1, 0};

    explicit InLine(SimNode& node) {
        SimNode::Connect(node, 0, upstream, 0);
        SimNode::Connect(downstream, 0, node, 0);
        EXPECT_TRUE(node.Bind());
        // The step length is static, shared by all nodes and left over from earlier tests, so it
        // is set before a node uses it.
        SimSolver::SetDeltaTime(0.02f);
    }
    SimConnection& In() const { return upstream.Out(); }
    SimConnection& Out() const { return downstream.In(); }
};

TEST(InLineNodeTest, RatioNodeConvertsLoadsAndTorque) {
    RatioNode node;
    node.ratio = 2.0f;
    InLine line(node);
    line.downstream.Report(8.0f, 4.0f, 6.0f);
    line.In().driveTorque = 10.0f;
    node.PropagateLoad();
    node.PropagateTorque();
    // At ratio 2 the momentum and torque are halved and the inertia is divided by 4. The speed
    // seen upstream is then 4 / 1 = 4, twice the 8 / 4 = 2 downstream, as the ratio demands.
    EXPECT_FLOAT_EQ(line.In().loadMomentum, 4.0f);
    EXPECT_FLOAT_EQ(line.In().loadInertia, 1.0f);
    EXPECT_FLOAT_EQ(line.In().loadTorque, 3.0f);
    EXPECT_FLOAT_EQ(line.Out().driveTorque, 20.0f);
}

TEST(InLineNodeTest, GearboxClampsItsGearIntoTheTable) {
    const struct {
        std::vector<float> ratios;
        int gear;
        int storedGear;
        float ratio;
    } cases[] = {
        {{1.0f, 2.0f}, -1, 0, 1.0f},
        {{1.0f, 2.0f}, 7, 1, 2.0f},
        {{}, 3, 0, 1.0f},
    };
    for (const auto& c : cases) {
        GearboxNode node;
        node.ratioTable->ratios = c.ratios;
        node.gear = c.gear;
        // The clamped gear is written back to the field. An empty table has no entry to clamp to,
        // so it gives gear 0 and ratio 1, which keeps the inverse finite.
        node.BeginStep();
        EXPECT_EQ(node.gear, c.storedGear);
        EXPECT_EQ(node.ratio, c.ratio);
        EXPECT_EQ(node.inverseRatio, 1.0f / c.ratio);
    }
}

TEST(InLineNodeTest, RetarderBrakesAgainstTheRotationByLevel) {
    const struct {
        int level;
        float rpm;
        float torque;
        float drive;
    } cases[] = {
        {3, 2500.0f, 2100.0f, -2100.0f}, // 3 of 5 of the full 3500
        {3, -2500.0f, 2100.0f, 2100.0f}, {3, 100.0f, 0.0f, 0.0f},
        {0, 2500.0f, 0.0f, 0.0f},        {9, 2500.0f, 3500.0f, -3500.0f}, // clamped to the top level
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " at " << c.rpm);
        RetarderNode node;
        InLine line(node);
        node.level = c.level;
        // With an inertia of 1 the momentum equals the angular speed, so the row's rpm can be
        // reported directly.
        line.downstream.Report(c.rpm * SimNode::RpmToRadPerSec, 1.0f, 0.0f);
        node.BeginStep();
        node.PropagateLoad();
        node.PropagateTorque();
        EXPECT_NEAR(node.GetTorque(), c.torque, 0.01f);
        EXPECT_NEAR(line.Out().driveTorque, c.drive, 0.01f);
    }
    RetarderNode threePoint;
    threePoint.settings->curveType = RetarderCurveType::ThreePoint;
    EXPECT_EQ(threePoint.Curve(50.0f), 0.0f);
    EXPECT_FLOAT_EQ(threePoint.Curve(1000.0f), 3500.0f);
    // Halfway between the rated 1000 rpm and the end at 2500, so halfway between 3500 and 2000.
    // Past the end the curve stays at 2000.
    EXPECT_FLOAT_EQ(threePoint.Curve(1750.0f), 2750.0f);
    EXPECT_FLOAT_EQ(threePoint.Curve(4000.0f), 2000.0f);
    EXPECT_EQ(threePoint.GetRatedRpm(), 1000.0f);
    EXPECT_EQ(threePoint.GetEndRpm(), 2500.0f);
}

TEST(InLineNodeTest, BrakeNodeBindsOnlyInFrontOfAWheelAndSetsItsBrake) {
    BrakeNode brake;
    ProbeNode notAWheel(1, 0);
    SimNode::Connect(notAWheel, 0, brake, 0);
    EXPECT_FALSE(brake.Bind());

    WheelSimNode wheel;
    // Takes over the brake's one output from the probe, after which binding is tried again.
    SimNode::Connect(wheel, 0, brake, 0);
    ASSERT_TRUE(brake.Bind());
    brake.brakeInput = 1.5f;
    brake.PropagateTorque();
    // The torque goes straight to the wheel's field, which is why the brake needs a wheel behind
    // it.
    EXPECT_EQ(wheel.brakeTorque, 500.0f);
}

TEST(SourceNodeTest, SpeedDriveNeverSpinsItsLoadPastTheCommandedSpeed) {
    SpeedDriveNode drive;
    ProbeNode load(1, 0);
    SimNode::Connect(load, 0, drive, 0);
    ASSERT_TRUE(drive.Bind());
    SimSolver::SetDeltaTime(0.02f);
    load.Report(0.0f, 1.0f, 0.0f);
    drive.PropagateTorque();
    EXPECT_EQ(load.In().driveTorque, 0.0f); // command 0

    drive.command = 1.0f;
    drive.PropagateTorque();
    // Reaching 500 rpm in one step would take about 52.4 / 0.02 = 2618, so this is the drive's own
    // limit.
    EXPECT_FLOAT_EQ(load.In().driveTorque, 100.0f);
    // Almost at 500 rpm: only the torque that reaches it within the step.
    const float top = 500.0f * SimNode::RpmToRadPerSec;
    load.Report(top - 0.2f, 1.0f, 0.0f);
    drive.PropagateTorque();
    // 0.2 rad/s short with an inertia of 1: 0.2 x 1 / 0.02 = 10.
    EXPECT_NEAR(load.In().driveTorque, 10.0f, 1e-3f);

    drive.lowRange = true;
    drive.PropagateTorque();
    // Low range rewrites the command field itself, from 1 to 0.25.
    EXPECT_EQ(drive.command, 0.25f);
}

TEST(SourceNodeTest, SimpleEngineAboveItsTopSpeedKeepsOnlyFriction) {
    SimpleEngineNode engine;
    ProbeNode load(1, 0);
    SimNode::Connect(load, 0, engine, 0);
    ASSERT_TRUE(engine.Bind());
    engine.throttle = 1.0f;
    engine.clutchPedal = 1.0f;
    SimSolver::SetDeltaTime(0.02f);
    load.Report(0.0f, 1.0f, 0.0f);
    SimState state;
    // Reads the whole state first, so that only the momentum is changed when it is set back.
    engine.GetState(state);
    state.momentum = 600.0f * SimNode::RpmToRadPerSec * engine.GetInertia();
    engine.SetState(state);
    engine.PropagateTorque();
    SimState derivative;
    engine.GetDerivative(derivative);
    const float w = 600.0f * SimNode::RpmToRadPerSec;
    // At 600 rpm, w is about 62.8, so friction is 5 + 3.55 = 8.55. Neither the full throttle nor
    // the standing load adds a term.
    EXPECT_NEAR(derivative.momentum, -(0.5f * 10.0f + w * w * 0.0009f), 1e-3f);
    EXPECT_NEAR(engine.GetRpm(), 600.0f, 1e-2f);
}

TEST(SourceNodeTest, ClutchedMotorAcceleratesFreelyWhenOpenUpToItsTopSpeed) {
    ClutchedMotorSimNode motor;
    motor.inertia = 0.0f;
    motor.Validate();
    EXPECT_EQ(motor.inertia, 0.01f);

    motor.inertia = 1.0f;
    motor.engagement = 0.0f;
    motor.driveTorque = 50.0f;
    motor.maxRpm = 100.0f;
    motor.Validate();
    ProbeNode load(1, 0);
    SimNode::Connect(load, 0, motor, 0);
    ASSERT_TRUE(motor.Bind());
    load.Report(0.0f, 1.0f, 0.0f);
    SimSolver solver;
    const std::array<SimNode*, 1> ends = {&load};
    solver.BuildElements(ends, true);
    // Each step adds 50 / 1 x 0.02 = 1 rad/s, and 100 rpm is about 10.5 rad/s. The limit is met
    // after some eleven steps, and the rest show that it holds.
    for (int i = 0; i < 100; ++i) {
        solver.Solve(1, true, static_cast<float>(i) * 0.02f, 0.02f);
        EXPECT_EQ(load.In().driveTorque, 0.0f);
        EXPECT_LE(motor.GetRpm(), 100.0f + 1e-3f);
    }
    EXPECT_NEAR(motor.GetRpm(), 100.0f, 1e-3f);

    // Closed, it pulls the load to its own speed within the coupling time.
    motor.engagement = 1.0f;
    motor.driveTorque = 0.0f;
    solver.Solve(1, false, 2.0f, 0.02f);
    // The probe still stands at 0, so the whole speed is the difference to close. The 2 is the sum
    // of the two inverse inertias, 1 / 1 + 1 / 1, which gives about 262.
    EXPECT_NEAR(motor.GetCouplingTorque(), (100.0f * SimNode::RpmToRadPerSec) / (0.02f * 2.0f), 1e-2f);
}

} // namespace
} // namespace sitework
