/*
 * Tests how drivetrain nodes are wired together and how the solver walks and integrates the
 * resulting graph. Connections are records shared by the two nodes they join, so the wiring tests
 * look at both ends after each change. The solver is given the end nodes, gathers what feeds them,
 * binds it and then steps it; a node with a known decay lets its results be compared with exact
 * formulas.
 */
#include "probe_node.h"
#include "vehicle/drivetrain/engine_sim_node.h"
#include "vehicle/drivetrain/sim_solver.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace sitework {
namespace {

using test::ProbeNode;

TEST(SimNodeTest, ConnectingAnOccupiedPortUnplugsTheOldConnectionAtBothEnds) {
    ProbeNode upstream(0, 1);
    ProbeNode first(1, 0);
    ProbeNode second(1, 0);
    ASSERT_TRUE(SimNode::Connect(first, 0, upstream, 0));
    EXPECT_EQ(first.GetConnectedInputCount(), 1);
    EXPECT_EQ(&upstream.Out(), &first.In());
    EXPECT_EQ(upstream.Out().inputNode, &first);

    // The upstream port is the occupied one, so `first` must lose its end too, or it would keep a
    // record that now belongs to `second`.
    ASSERT_TRUE(SimNode::Connect(second, 0, upstream, 0));
    EXPECT_EQ(first.GetConnectedInputCount(), 0);
    EXPECT_EQ(first.GetInputs()[0], nullptr);
    EXPECT_EQ(upstream.Out().inputNode, &second);

    EXPECT_TRUE(second.DisconnectInput(0));
    EXPECT_EQ(upstream.GetConnectedOutputCount(), 0);
    // Freeing a free port counts as success; only a port that does not exist gives false.
    EXPECT_TRUE(second.DisconnectInput(0)); // already free
    EXPECT_FALSE(second.DisconnectInput(1));
    EXPECT_FALSE(second.DisconnectOutput(0));
}

TEST(SimNodeTest, PortsThatANodeLacksRefuseConnections) {
    EngineSimNode engine;
    ProbeNode other(1, 1);
    EXPECT_FALSE(SimNode::Connect(engine, 0, other, 0)); // an engine has no input
    EXPECT_FALSE(SimNode::Connect(other, 1, engine, 0));
    EXPECT_FALSE(SimNode::Connect(other, 0, engine, 1));
    // A refused connection leaves no half of itself on the node that did have the port.
    EXPECT_EQ(other.GetConnectedInputCount(), 0);
    // A negative count is taken as no ports.
    other.Resize(-3, 2);
    EXPECT_FALSE(other.HasInputs());
    EXPECT_EQ(other.GetOutputs().size(), 2u);
}

/// dL/dt = -rate x L, and a record of what the solver asked of it.
class DecayNode : public ProbeNode {
public:
    float momentum = 1.0f;
    float rate = 10.0f;
    std::vector<float> evaluatedSteps;
    int begins = 0;
    int applies = 0;

    DecayNode() : ProbeNode(1, 1) {}
    void BeginStep() override { ++begins; }
    void GetState(SimState& state) override { state.momentum = momentum; }
    void SetState(const SimState& state) override { trial = state.momentum; }
    // Notes the step length in force at each evaluation, which reveals the solver's stages and
    // substeps.
    void PropagateTorque() override { evaluatedSteps.push_back(SimSolver::GetDeltaTime()); }
    void GetDerivative(SimState& derivative) override {
        derivative.momentum = -rate * trial;
        // The constant 2 makes the integrated y simply 2 x time, whatever the method.
        derivative.forceImpulse = {trial, 2.0f};
    }
    void ApplyState(const SimState& state) override {
        ++applies;
        momentum = state.momentum;
        impulse = state.forceImpulse;
    }

    // The solver's trial states go here. The real momentum changes only in ApplyState, so the
    // stages of one step do not disturb it.
    float trial = 0.0f;
    Vector2 impulse;
};

TEST(SimSolverTest, RungeKuttaAndEulerIntegrateAKnownDecay) {
    constexpr float h = 0.02f;
    constexpr float kh = 0.2f; // rate x step
    const struct {
        bool buildForRungeKutta;
        bool useRungeKutta;
        int substeps;
        float expected;
        std::vector<float> steps;
    } cases[] = {
        {true, true, 1, 1.0f - kh + kh * kh / 2 - kh * kh * kh / 6 + kh * kh * kh * kh / 24, {h, h / 2, h / 2, h}},
        {false, false, 1, 1.0f - kh, {h}},
        {false, false, 4, std::pow(1.0f - kh / 4, 4.0f), {h / 4, h / 4, h / 4, h / 4}},
        {false, true, 2, (1.0f - kh / 2) * (1.0f - kh / 2), {h / 2, h / 2}}, // not built for it: Euler
        {true, false, 0, 1.0f, {}},
    };
    // With kh = 0.2 the rows come to about 0.81873 for Runge-Kutta, 0.8 for one Euler step, 0.95^4
    // = 0.8145 for four and 0.9^2 = 0.81 for two. Without substeps nothing is evaluated, yet the
    // step still begins, applies and moves the time on.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.useRungeKutta << " " << c.substeps);
        DecayNode node;
        SimSolver solver;
        const std::array<SimNode*, 1> ends = {&node};
        ASSERT_TRUE(solver.BuildElements(ends, c.buildForRungeKutta));
        solver.Solve(c.substeps, c.useRungeKutta, 3.0f, h);
        EXPECT_NEAR(node.momentum, c.expected, 1e-6f);
        EXPECT_EQ(node.evaluatedSteps, c.steps);
        EXPECT_EQ(node.begins, 1);
        EXPECT_EQ(node.applies, 1);
        EXPECT_FLOAT_EQ(SimSolver::GetTime(), 3.02f);
        // Substeps shorten the shared step length while they run; it must be back at the full step
        // afterwards.
        EXPECT_FLOAT_EQ(SimSolver::GetDeltaTime(), h);
    }
}

TEST(SimSolverTest, WheelsIntegrateTheirForceImpulseAndOthersDoNot) {
    DecayNode wheel;
    DecayNode upstream;
    SimNode::Connect(wheel, 0, upstream, 0);
    SimSolver solver;
    const std::array<SimNode*, 1> ends = {&wheel};
    // Both nodes are of one class and report the same impulse. Only being given as an end makes
    // the first a wheel, with 2 x 0.02 = 0.04.
    ASSERT_TRUE(solver.BuildElements(ends, true));
    ASSERT_EQ(solver.GetElements().size(), 2u);
    solver.Solve(1, true, 0.0f, 0.02f);
    EXPECT_NEAR(wheel.impulse.y, 0.04f, 1e-7f);
    EXPECT_EQ(upstream.impulse.y, 0.0f);

    // Clears the nodes' state but leaves the shared step length alone.
    solver.Reset();
    EXPECT_EQ(wheel.momentum, 0.0f);
    EXPECT_EQ(upstream.momentum, 0.0f);
    EXPECT_FLOAT_EQ(SimSolver::GetDeltaTime(), 0.02f);
}

class Unbindable : public ProbeNode {
public:
    Unbindable() : ProbeNode(0, 1) {}
    bool Bind() override { return false; }
};

TEST(SimSolverTest, ANodeReachedTwiceIsListedOnceAndOneThatFailsToBindLeavesOnlyTheWheels) {
    ProbeNode left(1, 0);
    ProbeNode right(1, 0);
    ProbeNode split(1, 2);
    EngineSimNode engine;
    SimNode::Connect(left, 0, split, 0);
    SimNode::Connect(right, 0, split, 1);
    SimNode::Connect(split, 0, engine, 0);
    SimSolver solver;
    const std::array<SimNode*, 2> ends = {&left, &right};
    ASSERT_TRUE(solver.BuildElements(ends, false));
    // The split is reached from both wheels but counts once: two wheels, split and engine.
    EXPECT_EQ(solver.GetElements().size(), 4u);

    Unbindable source;
    // Takes the engine's place at the split's input, so the next build meets a source that will
    // not bind.
    SimNode::Connect(split, 0, source, 0);
    EXPECT_FALSE(solver.BuildElements(ends, true));
    ASSERT_EQ(solver.GetElements().size(), 2u);
    EXPECT_EQ(solver.GetGivenCount(), 2);
    // The wheels are elements 0 and 1 and the split is 2, so the message points at the source
    // through the node it feeds.
    EXPECT_NE(solver.GetMessage().find("node feeding element 2"), std::string::npos) << solver.GetMessage();
    solver.Solve(1, true, 0.0f, 0.02f); // still steps the wheels
}

TEST(SimSolverTest, CouplingHorizonSoftensWhilePartlyEngaged) {
    SimSolver::SetDeltaTime(0.005f);
    EXPECT_FLOAT_EQ(SimSolver::GetCouplingStep(0.5f), 0.01f);
    // Midway between the softened 0.01 and the plain step of 0.005. With a step of 0.02, already
    // longer than 0.01, partial engagement changes nothing.
    EXPECT_NEAR(SimSolver::GetCouplingStep(0.975f), 0.0075f, 1e-8f);
    EXPECT_FLOAT_EQ(SimSolver::GetCouplingStep(1.0f), 0.005f);
    SimSolver::SetDeltaTime(0.02f);
    EXPECT_FLOAT_EQ(SimSolver::GetCouplingStep(0.5f), 0.02f);
}

} // namespace
} // namespace sitework
