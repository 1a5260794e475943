/*
 * Checks how the differential and the coupling divide torque between two outputs, and what load
 * they show to the side that drives them. The output probes report loads, the upstream probe
 * supplies the input torque, and results are read back from the connections. A run is a single
 * evaluation, loads first and torque second, and integrates no speeds. The 0.02 s step set in the
 * fixture enters the expected values, because the locking torque depends on it.
 */
#include "probe_node.h"
#include "vehicle/drivetrain/coupling_node.h"
#include "vehicle/drivetrain/coupling_settings.h"
#include "vehicle/drivetrain/diff_node.h"
#include "vehicle/drivetrain/diff_settings.h"
#include "vehicle/drivetrain/sim_solver.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

using test::ProbeNode;

/// A splitter between an upstream probe and two output probes, evaluated once.
template <class Node>
struct Split {
    Node node;
    ProbeNode upstream{0, 1};
    ProbeNode left{1, 0};
    ProbeNode right{1, 0};

    Split() {
        SimNode::Connect(node, 0, upstream, 0);
        SimNode::Connect(left, 0, node, 0);
        SimNode::Connect(right, 0, node, 1);
        EXPECT_TRUE(node.Bind());
        SimSolver::SetDeltaTime(0.02f);
    }

    // Loads go up before torque comes down, since the locking torque is worked out from what the
    // outputs reported. The output probes must therefore have called Report() beforehand.
    void Run(float inputTorque) {
        node.PropagateLoad();
        upstream.Out().driveTorque = inputTorque;
        node.PropagateTorque();
    }
    float Left() const { return left.In().driveTorque; }
    float Right() const { return right.In().driveTorque; }
};

TEST(DiffNodeTest, SplitsAndLocksByType) {
    // Output 0 at rest, output 1 spinning at 10 rad/s in the air; inertia 1 each; locking over 0.02 s needs 250 N m.
    const struct {
        DiffType type;
        float preload;
        float left;
        float right;
    } cases[] = {
        {DiffType::Open, 0.0f, 370.0f, 370.0f},
        {DiffType::Locked, 0.0f, 370.0f + 250.0f, 370.0f - 250.0f},
        {DiffType::LockFraction, 0.0f, 370.0f + 50.0f, 370.0f - 50.0f},     // 20 % of the locking torque
        {DiffType::LockFraction, 120.0f, 370.0f + 120.0f, 370.0f - 120.0f}, // never less than the preload
        {DiffType::Ramp, 0.0f, 370.0f + 0.4f * 0.70710677f * 740.0f, 370.0f - 0.4f * 0.70710677f * 740.0f},
        {DiffType::TorqueBiasing, 0.0f, 370.0f, 370.0f}, // equal load torques: no bias
        {static_cast<DiffType>(9), 0.0f, 370.0f, 370.0f},
    };
    // 200 N m becomes 740 behind the 3.7 ratio, 370 per side. A full lock moves (10 - 0) / (2 x
    // 0.02) = 250 from the faster side to the slower. The ramp asks for 0.4 x 0.7071 x 740 =
    // 209.3, which stays below that. The last row lies outside the enumeration and has to split
    // like an open differential.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Split<DiffNode> diff;
        diff.node.settings->diffType = c.type;
        diff.node.settings->preload = c.preload;
        diff.left.Report(0.0f, 1.0f, 0.0f);
        diff.right.Report(10.0f, 1.0f, 0.0f);
        diff.Run(200.0f); // x ratio 3.7
        EXPECT_NEAR(diff.Left(), c.left, 0.01f);
        EXPECT_NEAR(diff.Right(), c.right, 0.01f);
    }
}

TEST(DiffNodeTest, LoadsMeetAtTheInputThroughTheRatio) {
    Split<DiffNode> diff;
    diff.node.settings->ratio = 2.0f;
    // Report() takes momentum, inertia and torque, so the outputs turn at 2 / 1 = 2 and 12 / 3 = 4
    // rad/s. The input inertia is (1 + 3) / 2² = 1, and its momentum 1 x 2 x the mean speed 3 = 6.
    diff.left.Report(2.0f, 1.0f, 4.0f);
    diff.right.Report(12.0f, 3.0f, 6.0f);
    diff.Run(0.0f);
    const SimConnection& in = diff.upstream.Out();
    EXPECT_FLOAT_EQ(in.loadInertia, 1.0f);
    EXPECT_FLOAT_EQ(in.loadMomentum, 0.5f * 2.0f * (2.0f + 4.0f));
    EXPECT_FLOAT_EQ(in.loadTorque, 0.5f * 2.0f * (4.0f + 2.0f));
}

TEST(DiffNodeTest, RampWithoutInputTorqueLocksUpToItsPreload) {
    Split<DiffNode> diff;
    diff.node.settings->diffType = DiffType::Ramp;
    diff.left.Report(0.0f, 1.0f, 0.0f);
    diff.right.Report(10.0f, 1.0f, 0.0f);
    // No input torque means no ramp share, which leaves the default preload of 50, well under the
    // 250 of a full lock.
    diff.Run(0.0f);
    EXPECT_FLOAT_EQ(diff.Left(), 50.0f);
    EXPECT_FLOAT_EQ(diff.Right(), -50.0f);
}

TEST(CouplingNodeTest, SecondaryGetsOnlyTheTransferredTorque) {
    Split<CouplingNode> coupling;
    coupling.left.Report(0.0f, 1.0f, 0.0f);
    coupling.right.Report(10.0f, 1.0f, 30.0f);
    coupling.Run(100.0f);
    // The primary side alone is the load seen upstream, with the secondary's torque up to the lock.
    EXPECT_FLOAT_EQ(coupling.upstream.Out().loadInertia, 1.0f);
    EXPECT_FLOAT_EQ(coupling.upstream.Out().loadTorque, 30.0f);
    // Both sides are projected one step ahead: (10.6 - 2) / 0.04 = 215, so the primary ends at 315
    // and the secondary at -215.
    const float lock = (1.0f * (10.0f + 30.0f * 0.02f) - 1.0f * (0.0f + 100.0f * 0.02f)) / (2.0f * 0.02f);
    EXPECT_NEAR(coupling.Left(), 100.0f + lock, 0.01f);
    EXPECT_NEAR(coupling.Right(), -lock, 0.01f);

    // With no lock the secondary is cut off both ways: it receives nothing and its 30 N m no
    // longer reaches the input.
    coupling.node.settings->lockFactor = 0.0f;
    coupling.Run(100.0f);
    EXPECT_EQ(coupling.Right(), 0.0f);
    EXPECT_EQ(coupling.Left(), 100.0f);
    EXPECT_FLOAT_EQ(coupling.upstream.Out().loadTorque, 0.0f);
}

} // namespace
} // namespace sitework
