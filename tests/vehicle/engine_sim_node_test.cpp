/*
 * Checks the engine node alone: its torque and friction curves, the starter, the rev limiter, the
 * governor and the clutch. A probe takes the place of the gearbox, reporting a load and receiving
 * the clutch torque. Each evaluation begins a step and propagates torque without integrating, so
 * the tests choose speed and time themselves. The solver's clock is shared by the nodes and set
 * through static calls, so the bench resets it and tests move it on by hand.
 */
#include "probe_node.h"
#include "vehicle/drivetrain/clutch_settings.h"
#include "vehicle/drivetrain/engine_curve_info.h"
#include "vehicle/drivetrain/engine_settings.h"
#include "vehicle/drivetrain/engine_sim_node.h"
#include "vehicle/drivetrain/sim_solver.h"
#include "vehicle/drivetrain/sim_state.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

using test::ProbeNode;

/// An engine driving a probe that reports a load of inertia 1 at rest.
struct EngineBench {
    EngineSimNode engine;
    ProbeNode load{1, 0};

    EngineBench() {
        SimNode::Connect(load, 0, engine, 0);
        engine.Bind();
        load.Report(0.0f, 1.0f, 0.0f);
        // So that a speed set here holds under throttle.
        engine.settings->smoothMomentum = false;
        SimSolver::SetDeltaTime(0.02f);
        SimSolver::SetTime(0.0f);
    }

    void SetRpm(float rpm) {
        SimState state;
        // The state holds momentum and not speed, so the speed is converted to rad/s and
        // multiplied by the inertia. Changing the inertia afterwards would change the rpm.
        state.momentum = rpm * SimNode::RpmToRadPerSec * engine.settings->inertia;
        engine.ApplyState(state);
    }

    /// One evaluation; the torque the clutch delivers.
    float Evaluate() {
        engine.BeginStep();
        engine.PropagateTorque();
        return load.In().driveTorque;
    }
};

TEST(EngineSimNodeTest, TorqueCurvePassesThroughItsPoints) {
    EngineSimNode engine;
    const auto friction = [&](float rpm) { return engine.GetFrictionTorque(rpm); };
    // 20 + w (0.1 + w 0.0001) at w = 1000 rpm in rad/s.
    EXPECT_NEAR(friction(1000.0f), 20.0f + 104.71976f * (0.1f + 104.71976f * 0.0001f), 1e-3f);
    EXPECT_EQ(engine.GetFullTorque(0.0f), 0.0f);
    EXPECT_EQ(engine.GetFullTorque(249.0f), 0.0f); // below idle x 0.5 x 0.5
    // The curve's points are net values, so the full torque is the point plus friction: 135 +
    // 31.57 = 166.57 N m at 1000 rpm. At 6500 rpm the net torque is 0 and friction alone remains.
    EXPECT_NEAR(engine.GetFullTorque(1000.0f), friction(1000.0f) + 135.0f, 1e-3f);
    EXPECT_NEAR(engine.GetFullTorque(4200.0f), friction(4200.0f) + 188.0f, 1e-3f);
    EXPECT_NEAR(engine.GetFullTorque(6500.0f), friction(6500.0f), 1e-3f);
    // The sign of the speed does not matter to the curve.
    EXPECT_NEAR(engine.GetFullTorque(-4200.0f), engine.GetFullTorque(4200.0f), 1e-6f);
    EXPECT_NEAR(engine.GetNetTorque(4200.0f, 1.0f), 188.0f, 1e-3f);
    // Power in kW: 188 N m at 439.8 rad/s is 82.7.
    EXPECT_NEAR(engine.GetPowerAt(4200.0f), 188.0f * 4200.0f * 0.10471976f * 0.001f, 1e-2f);

    EngineCurveInfo info;
    engine.AnalyseCurve(info);
    EXPECT_FALSE(info.negativeAboveIdle);
    EXPECT_FALSE(info.risesAbovePeak);
    // Friction grows while the gross curve flattens into its peak, so the net peak comes a little earlier.
    EXPECT_GE(info.peakTorque, 188.0f);
    EXPECT_GT(info.peakTorqueRpm, 1000.0f);
    EXPECT_LE(info.peakTorqueRpm, 4200.0f);
    EXPECT_GT(info.peakPowerRpm, 4200.0f);
    // At 6500 rpm the gross torque still equals friction, so the curve reaches zero only beyond
    // that.
    EXPECT_GT(info.curveEndRpm, 6500.0f);
}

TEST(EngineSimNodeTest, StalledEngineCranksOnlyWithTheStarter) {
    EngineBench bench;
    EngineSimNode& engine = bench.engine;
    engine.settings->canStall = true;
    // Pedal fully down, so that the load cannot turn the engine or hold it back.
    engine.clutchPedal = 1.0f;
    bench.SetRpm(0.0f);
    bench.Evaluate();
    EXPECT_TRUE(engine.IsStalled());
    EXPECT_EQ(engine.GetTorque(), 0.0f); // no torque, friction holds it at rest

    engine.ignition = 1;
    const float friction = engine.GetFrictionTorque(0.0f) + engine.settings->stallFriction;
    // Sampled at several times with the speed still at zero, because the bounds leave room for a
    // cranking torque that changes over time. They run from 0.92 to 1.92 times the friction at
    // rest.
    for (const float time : {0.0f, 0.3f, 1.7f, 4.2f}) {
        SimSolver::SetTime(time);
        bench.Evaluate();
        const float cranking = engine.GetTorque(); // at rest the friction term is 0
        EXPECT_GE(cranking, 0.92f * friction - 1e-3f) << time;
        EXPECT_LE(cranking, 1.92f * friction + 1e-3f) << time;
    }
}

TEST(EngineSimNodeTest, RevLimiterCutsTheThrottleForItsCutTime) {
    EngineBench bench;
    EngineSimNode& engine = bench.engine;
    engine.settings->revLimiter = true;
    // Takes the governor out, leaving the limiter as the one thing that can reduce the throttle.
    engine.governorBlend = 0.0f;
    engine.throttle = 1.0f;
    bench.SetRpm(6100.0f);
    bench.Evaluate();
    EXPECT_TRUE(engine.IsRevLimited());
    EXPECT_EQ(engine.GetEffectiveThrottle(), 0.0f);
    // Still inside the cut that began at time 0. It is over by 0.075 s, and the speed is lowered
    // to 5000 rpm first so that the limiter does not start a new one.
    SimSolver::SetTime(0.07f);
    bench.Evaluate();
    EXPECT_EQ(engine.GetEffectiveThrottle(), 0.0f);
    SimSolver::SetTime(0.075f);
    bench.SetRpm(5000.0f);
    bench.Evaluate();
    EXPECT_FALSE(engine.IsRevLimited());
    EXPECT_EQ(engine.GetEffectiveThrottle(), 1.0f);
}

TEST(EngineSimNodeTest, ClutchTransmitsByTypeAndPedal) {
    const struct {
        ClutchType type;
        float pedal;
        bool transmits;
    } cases[] = {
        {ClutchType::Proportional, 1.0f, false}, {ClutchType::TorqueLimited, 1.0f, false},
        {ClutchType::Centrifugal, 1.0f, false},  {static_cast<ClutchType>(7), 0.0f, false},
        {ClutchType::Proportional, 0.0f, true},  {ClutchType::TorqueLimited, 0.0f, true},
        {ClutchType::Centrifugal, 0.0f, true},
    };
    // A pedal at 1 separates each of the known types, and at 0 they transmit. A type outside the
    // enumeration transmits nothing even with the pedal up. With the engine at 3000 rpm and the
    // load at rest there is slip, so an engaged clutch has torque to deliver.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " pedal " << c.pedal);
        EngineBench bench;
        bench.engine.clutchSettings->clutchType = c.type;
        bench.engine.clutchPedal = c.pedal;
        bench.engine.throttle = 1.0f;
        bench.SetRpm(3000.0f);
        const float delivered = bench.Evaluate();
        EXPECT_EQ(delivered != 0.0f, c.transmits) << delivered;
        if (!c.transmits) {
            EXPECT_EQ(bench.engine.GetClutchLock(), 0.0f);
        }
    }
    // The torque-limited clutch carries at most its capacity.
    EngineBench bench;
    bench.engine.clutchSettings->clutchType = ClutchType::TorqueLimited;
    bench.SetRpm(3000.0f);
    // Exactly 300: the slip asks for more than the clutch can carry, and the capacity cuts it off.
    EXPECT_FLOAT_EQ(bench.Evaluate(), 300.0f);
}

TEST(EngineSimNodeTest, GovernorKeepsTheLoadSideBelowItsTarget) {
    EngineBench bench;
    EngineSimNode& engine = bench.engine;
    engine.throttle = 1.0f;
    engine.governorTargetRpm = 3000.0f;
    bench.SetRpm(3500.0f);
    // The load already turns at 3500 rpm: no slip, target 3000 needs far less than full throttle.
    bench.load.Report(3500.0f * SimNode::RpmToRadPerSec, 1.0f, 0.0f);
    bench.Evaluate();
    EXPECT_LT(engine.GetEffectiveThrottle(), 1.0f);
    EXPECT_TRUE(engine.IsGoverned());

    // Speeds and target stay as they were, so the return to full throttle is due to the governor's
    // blend being 0.
    engine.governorBlend = 0.0f;
    SimSolver::SetTime(1.0f);
    bench.Evaluate();
    EXPECT_EQ(engine.GetEffectiveThrottle(), 1.0f);
    EXPECT_FALSE(engine.IsGoverned());
}

} // namespace
} // namespace sitework
