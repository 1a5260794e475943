#include "probe_node.h"
#include "vehicle/drivetrain/sim_solver.h"
#include "vehicle/drivetrain/transmission_node.h"
#include "vehicle/drivetrain/transmission_settings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sitework {
namespace {

using test::ProbeNode;

/// A gearbox between a probe engine side and a probe wheel side, with its own clock.
struct Gearbox {
    TransmissionNode node;
    ProbeNode engine{0, 1};
    ProbeNode wheels{1, 0};
    float time = 0.0f;

    explicit Gearbox(bool automatic = false) {
        node.settings->automatic = automatic;
        node.settings->shiftAssist = false;
        SimNode::Connect(node, 0, engine, 0);
        SimNode::Connect(wheels, 0, node, 0);
        EXPECT_TRUE(node.Bind());
        wheels.Report(0.0f, 1.0f, 0.0f);
        node.speed = 0.0f;
        node.brake = 0.0f;
        node.throttle = 0.0f;
    }

    /// Updates at `seconds` and runs both passes with this engine-side torque; the wheel-side torque.
    float At(float seconds, float engineTorque = 100.0f) {
        time = seconds;
        SimSolver::SetTime(seconds);
        SimSolver::SetDeltaTime(0.02f);
        node.Update();
        node.PropagateLoad();
        engine.Out().driveTorque = engineTorque;
        node.PropagateTorque();
        return wheels.In().driveTorque;
    }
};

TEST(TransmissionNodeTest, ManualGearChangesPassThroughAReleasedClutch) {
    Gearbox box;
    box.node.requestedGear = 1;
    box.At(1.0f);
    EXPECT_EQ(box.node.GetDisplayedGear(), 1);
    EXPECT_FLOAT_EQ(box.At(1.02f), 360.0f);

    box.node.requestedGear = 3;
    EXPECT_EQ(box.At(2.0f), 0.0f); // released at once
    EXPECT_TRUE(box.node.IsShifting());
    EXPECT_TRUE(std::isnan(box.node.GetCurrentRatio()));
    EXPECT_EQ(box.At(2.24f), 0.0f);
    EXPECT_FLOAT_EQ(box.At(2.25f), 140.0f); // engaged 0.25 s later
    EXPECT_FALSE(box.node.IsShifting());
    EXPECT_EQ(box.node.GetCurrentRatio(), 1.4f);

    box.node.requestedGear = 0;
    box.At(3.0f);
    EXPECT_EQ(box.node.GetDisplayedGear(), 0);
    EXPECT_FALSE(box.node.IsShifting());
    EXPECT_TRUE(std::isnan(box.node.GetCurrentRatio()));

    box.node.requestedGear = 4;
    box.node.shiftDelta = 5;
    box.At(4.0f);
    EXPECT_EQ(box.node.requestedGear, 5);
    EXPECT_EQ(box.node.shiftDelta, 0);
    box.node.shiftDelta = -9;
    box.At(5.0f);
    EXPECT_EQ(box.node.requestedGear, -1);
    EXPECT_TRUE(std::isnan(box.node.GetRatioForGear(0)));
    EXPECT_EQ(box.node.GetRatioForGear(-4), -3.44f);
}

TEST(TransmissionNodeTest, NeutralRunsTheInputShaftFree) {
    Gearbox box;
    box.wheels.Report(20.0f, 8.0f, 50.0f);
    EXPECT_EQ(box.At(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(box.engine.Out().loadInertia, 0.001f);
    EXPECT_EQ(box.engine.Out().loadTorque, 0.0f);

    box.node.requestedGear = 2;
    box.At(1.0f);
    EXPECT_FLOAT_EQ(box.engine.Out().loadMomentum, 20.0f / 2.1f);
    EXPECT_FLOAT_EQ(box.engine.Out().loadInertia, 8.0f / (2.1f * 2.1f));
    EXPECT_FLOAT_EQ(box.engine.Out().loadTorque, 50.0f / 2.1f);
}

TEST(TransmissionNodeTest, ShiftAssistLaunchesAndShiftsUpByEngineSpeed) {
    Gearbox box;
    TransmissionSettings& s = *box.node.settings;
    s.shiftAssist = true;
    box.node.throttle = 1.0f;
    // The free input shaft follows the engine: 1500 rpm above the launch speed.
    SimState spinning;
    spinning.momentum = 1500.0f * SimNode::RpmToRadPerSec * 0.001f;
    box.node.ApplyState(spinning);
    box.At(1.0f);
    EXPECT_EQ(box.node.requestedGear, 1);
    EXPECT_EQ(box.node.GetDisplayedGear(), 1);

    // At 4000 rpm and above the low speed limit, up to the first gear below 3500 rpm: 4000 x 1.4 / 3.6 = 1556.
    box.node.speed = 10.0f;
    box.wheels.Report(4000.0f / 3.6f * SimNode::RpmToRadPerSec, 1.0f, 0.0f);
    spinning.momentum = 4000.0f * SimNode::RpmToRadPerSec * 0.001f;
    box.node.ApplyState(spinning);
    box.At(2.0f); // not yet: 1.25 s since the launch
    EXPECT_EQ(box.node.requestedGear, 1);
    box.At(2.25f);
    EXPECT_EQ(box.node.requestedGear, 2);
    EXPECT_TRUE(box.node.IsShifting());

    // Braking below the stall speed in first gear drops to neutral.
    box.node.requestedGear = 1;
    box.At(2.5f);
    box.At(2.8f);
    box.node.brake = 1.0f;
    spinning.momentum = 500.0f * SimNode::RpmToRadPerSec * 0.001f;
    box.node.ApplyState(spinning);
    box.At(3.0f);
    EXPECT_EQ(box.node.requestedGear, 0);
}

TEST(TransmissionNodeTest, AutomaticSelectorRespectsSpeedAndParkGates) {
    const struct {
        TransmissionMode request;
        float speed;
        TransmissionMode result;
    } cases[] = {
        {TransmissionMode::Reverse, 0.6f, TransmissionMode::Neutral},
        {TransmissionMode::Reverse, 0.4f, TransmissionMode::Reverse},
        {TransmissionMode::Low, 8.0f, TransmissionMode::Neutral},
        {TransmissionMode::Low, 7.9f, TransmissionMode::Low},
        {TransmissionMode::Drive, -0.6f, TransmissionMode::Neutral},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.request) << " at " << c.speed);
        Gearbox box(true);
        box.node.requestedMode = static_cast<int>(TransmissionMode::Neutral);
        box.At(0.0f);
        box.node.speed = c.speed;
        box.node.requestedMode = static_cast<int>(c.request);
        box.At(0.02f);
        EXPECT_EQ(box.node.GetMode(), c.result);
    }

    Gearbox box(true);
    box.node.settings->parkNeedsBrake = true;
    box.node.requestedMode = static_cast<int>(TransmissionMode::Neutral);
    box.node.brake = 0.6f;
    box.At(0.0f);
    EXPECT_EQ(box.node.GetMode(), TransmissionMode::Park); // leaving park needs more than 0.6
    box.node.brake = 0.7f;
    box.node.requestedMode = static_cast<int>(TransmissionMode::Neutral);
    box.At(0.02f);
    EXPECT_EQ(box.node.GetMode(), TransmissionMode::Neutral);
    box.node.speed = 0.02f;
    box.node.requestedMode = static_cast<int>(TransmissionMode::Park);
    box.At(0.04f);
    EXPECT_EQ(box.node.GetMode(), TransmissionMode::Neutral);
    EXPECT_EQ(box.node.requestedMode, static_cast<int>(TransmissionMode::Neutral));
}

TEST(TransmissionNodeTest, AutomaticShiftsBlendAndEndInNeutralWithoutARatio) {
    Gearbox box(true);
    box.node.settings->lowSpeedLimit = 0.0f;
    box.node.speed = 5.0f;
    box.node.requestedMode = static_cast<int>(TransmissionMode::Manual);
    box.At(0.0f);
    box.node.shiftDelta = 2;
    box.At(1.5f); // the first target after shift duration + delay
    EXPECT_TRUE(box.node.IsShifting());
    EXPECT_FLOAT_EQ(box.At(1.75f), 0.5f * 2.1f * 100.0f); // faded in from neutral half-way
    box.At(2.0f);
    EXPECT_EQ(box.node.GetDisplayedGear(), 2);
    EXPECT_FLOAT_EQ(box.node.GetCurrentRatio(), 2.1f);

    // To reverse: through zero torque where the ratio changes sign, 2.1 / (2.1 + 3.44) of the way.
    box.node.shiftDelta = -3;
    box.At(3.5f);
    EXPECT_TRUE(std::isnan(box.node.GetCurrentRatio()));
    EXPECT_NEAR(box.At(3.5f + 0.5f * 2.1f / 5.54f), 0.0f, 1e-3f);
    box.At(4.0f);
    EXPECT_EQ(box.node.GetDisplayedGear(), -1);

    // Ending a shift to neutral keeps the last ratio instead of reading one for gear 0.
    box.node.requestedMode = static_cast<int>(TransmissionMode::Neutral);
    box.node.speed = 0.0f;
    box.At(5.5f);
    box.At(6.0f);
    EXPECT_EQ(box.node.GetDisplayedGear(), 0);
    EXPECT_TRUE(std::isnan(box.node.GetCurrentRatio()));
    EXPECT_EQ(box.At(6.02f), 0.0f);

    box.node.requestedMode = static_cast<int>(TransmissionMode::Drive);
    box.At(7.5f);
    EXPECT_EQ(box.node.GetCurrentRatio(), 3.6f); // from neutral the target ratio shows at once
    box.At(8.0f);
    EXPECT_EQ(box.node.GetDisplayedGear(), 1);

    box.node.requestedMode = static_cast<int>(TransmissionMode::Park);
    box.At(9.0f);
    EXPECT_EQ(box.node.GetMode(), TransmissionMode::Park);
    box.wheels.Report(3.0f, 1.0f, 10.0f);
    EXPECT_FLOAT_EQ(box.At(9.02f), -3.0f / 0.02f - 0.95f * 10.0f); // the wheels are locked
}

} // namespace
} // namespace sitework
