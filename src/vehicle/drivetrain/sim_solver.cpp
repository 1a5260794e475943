// Advances one drivetrain graph by one physics step: orders its nodes once, then integrates their states by Euler sub-
// steps or a classical fourth-order Runge-Kutta step.
#include "vehicle/drivetrain/sim_solver.h"

#include "engine_api/math/mathf.h"
#include "vehicle/drivetrain/sim_node.h"
#include "vehicle/drivetrain/still_picture.h"
#include "vehicle/drivetrain/wheel_sim_node.h"

#include <fmt/format.h>

#include <algorithm>

namespace sitework {
namespace {

// Turns a set of end nodes into an ordered list of everything upstream of them and integrates the
// states of that list. The end nodes come first and each later node follows the ones it feeds,
// unless the graph has a loop. One forward pass can therefore gather the loads and one backward
// pass hand out the torques. State and derivative buffers use the same index as the list, so they
// are rebuilt with it. A step reads the states from the nodes, evaluates and integrates them in
// the buffers, and applies the result at the end.
constexpr int kRungeKuttaStates = 2;
// Slots 0 to 3 hold the slopes of the four stages and slot 4 their weighted average. Of the two
// state buffers, one keeps the start of the step and the other the current trial.
constexpr int kRungeKuttaDerivatives = 5;

bool Contains(const std::vector<SimNode*>& list, const SimNode* node) {
    return std::find(list.begin(), list.end(), node) != list.end();
}

/// True when every node that `node` feeds and that belongs to the graph is already placed.
bool FeedsOnlyPlaced(const SimNode& node, const std::vector<SimNode*>& graph, const std::vector<SimNode*>& placed) {
    for (const auto& output : node.GetOutputs()) {
        // A consumer outside the graph is ignored, since it would never be placed and the node
        // would wait for it without end.
        if (output && Contains(graph, output->inputNode) && !Contains(placed, output->inputNode)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool SimSolver::BuildElements(std::span<SimNode* const> endNodes, bool forRungeKutta) {
    message.clear();
    std::vector<SimNode*> list(endNodes.begin(), endNodes.end());
    givenCount = static_cast<int>(list.size());
    bool failed = false;
    // The list grows inside the loop, so it is walked by index and each appended node has its own
    // inputs searched in turn. The inner loop iterates over the node's ports, which the growth
    // does not move.
    for (std::size_t b = 0; b < list.size(); ++b) {
        for (const auto& input : list[b]->GetInputs()) {
            // A node that feeds several others is reached once through each of them but must be
            // listed, and so stepped, a single time.
            if (!input || Contains(list, input->outputNode)) {
                continue;
            }
            SimNode* node = input->outputNode;
            list.push_back(node);
            if (!node->Bind()) {
                failed = true;
                message += fmt::format("{} feeding element {} is not fully connected\n", node->Name(), b);
            }
        }
    }
    if (failed) {
        list.resize(static_cast<std::size_t>(givenCount));
    } else {
        // Discovery is breadth-first, which in an uneven tree can list a node before one that it feeds (the root of a
        // three-axle tree before its tandem). The loads must be complete before a node reads them, so the upstream
        // nodes are placed in feed order, keeping the discovery order among those that are ready.
        std::vector<SimNode*> ordered(list.begin(), list.begin() + givenCount);
        std::vector<SimNode*> pending(list.begin() + givenCount, list.end());
        while (!pending.empty()) {
            // Say root R feeds front axle F and tandem T, and T feeds M and B. Discovery gives F,
            // M, B, R, T. F, M and B are ready at once, R is passed over because T is still
            // pending, then T and finally R are placed.
            const auto ready = std::find_if(pending.begin(), pending.end(),
                                            [&](SimNode* node) { return FeedsOnlyPlaced(*node, list, ordered); });
            if (ready == pending.end()) {
                message += "the drivetrain has a loop; its remaining nodes keep their discovery order\n";
                ordered.insert(ordered.end(), pending.begin(), pending.end());
                break;
            }
            ordered.push_back(*ready);
            pending.erase(ready);
        }
        list = std::move(ordered);
    }
    elements = std::move(list);
    wheels.clear();
    for (int i = 0; i < givenCount; ++i) {
        WheelSimNode* wheel = elements[static_cast<std::size_t>(i)]->AsWheel();
        // The wheel list is all or nothing: one end node of another kind empties it, and Evaluate
        // then takes every element through the general loops.
        if (!wheel) {
            wheels.clear();
            break;
        }
        wheels.push_back(wheel);
    }
    const std::size_t count = elements.size();
    // Fresh buffers also matter for nodes that write no derivative, such as ShaftNode: their slots
    // keep the initial value, so their momentum stays constant.
    stateBuffers.assign(forRungeKutta ? kRungeKuttaStates : 1, StateBuffer(count));
    derivativeBuffers.assign(forRungeKutta ? kRungeKuttaDerivatives : 1, StateBuffer(count));
    rungeKuttaReady = forRungeKutta;
    message += failed ? "only the wheels are simulated" : fmt::format("{} drivetrain elements", count);
    return !failed;
}

// Each node gets its state just before it propagates its load, when the nodes it feeds have
// already written theirs. Derivatives are read right after the torque pass reaches a node, because
// that is when a spinning source's net torque is current.
void SimSolver::Evaluate(const StateBuffer& states, StateBuffer& derivatives) {
    // Loads from the wheels up, then torques from the engine down; the wheels come first in the list.
    const std::size_t n = elements.size();
    const std::size_t w = wheels.size();
    for (std::size_t i = 0; i < w; ++i) {
        wheels[i]->SetState(states[i]);
        wheels[i]->PropagateLoad();
    }
    for (std::size_t i = w; i < n; ++i) {
        elements[i]->SetState(states[i]);
        elements[i]->PropagateLoad();
    }
    for (std::size_t i = n; i-- > w;) {
        elements[i]->PropagateTorque();
        elements[i]->GetDerivative(derivatives[i]);
    }
    for (std::size_t i = w; i-- > 0;) {
        wheels[i]->PropagateTorque();
        wheels[i]->GetDerivative(derivatives[i]);
    }
}

// The output may be the same buffer as the input states, since each field is computed from its own
// old value alone. The force impulse is advanced for the given end nodes and left untouched for
// the rest.
void SimSolver::Integrate(const StateBuffer& states, const StateBuffer& derivatives, float step,
                          StateBuffer& out) const {
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const SimState& s = states[i];
        const SimState& d = derivatives[i];
        SimState& o = out[i];
        o.momentum = s.momentum + d.momentum * step;
        o.loadImpulse = s.loadImpulse + d.loadImpulse * step;
        if (static_cast<int>(i) < givenCount) {
            o.forceImpulse = s.forceImpulse + d.forceImpulse * step;
        }
    }
}

void SimSolver::BeginAndGetStates(StateBuffer& states) {
    for (std::size_t i = 0; i < elements.size(); ++i) {
        elements[i]->BeginStep();
        elements[i]->GetState(states[i]);
    }
}

void SimSolver::ApplyStates(const StateBuffer& states) {
    for (std::size_t i = 0; i < elements.size(); ++i) {
        elements[i]->ApplyState(states[i]);
    }
}

void SimSolver::StepEuler(int substeps, float t, float h) {
    StateBuffer& states = stateBuffers[0];
    StateBuffer& derivatives = derivativeBuffers[0];
    time = t;
    deltaTime = h;
    BeginAndGetStates(states);
    // With no substeps nothing is integrated: the states just read are applied again, while the
    // time still moves on by h.
    if (substeps >= 1) {
        const float c = h / static_cast<float>(substeps);
        float start = t;
        for (int k = 0; k < substeps; ++k) {
            time = start;
            // Nodes read the step length during the evaluation, as ShaftNode does when it divides
            // by it, so it must be the substep's. A step of 0.02 s in 4 substeps runs with 0.005
            // s.
            deltaTime = c;
            Evaluate(states, derivatives);
            Integrate(states, derivatives, c, states);
            start += c;
        }
    }
    // The clock and step length return to the whole step before the nodes take over their final
    // states.
    time = t + h;
    deltaTime = h;
    ApplyStates(states);
}

void SimSolver::StepRungeKutta(float t, float h) {
    StateBuffer& s0 = stateBuffers[0];
    StateBuffer& s1 = stateBuffers[1];
    time = t;
    deltaTime = h;
    BeginAndGetStates(s0);
    Evaluate(s0, derivativeBuffers[0]);
    // Each trial runs with the step set to its own length, so that nodes aiming at a target within one step aim at
    // the trial's end.
    const float half = h * 0.5f;
    const float trials[3] = {half, half, h};
    for (int k = 0; k < 3; ++k) {
        time = t;
        deltaTime = trials[k];
        // Every trial starts again from s0 with the latest slope, so s0 must stay unchanged until
        // the final integration.
        Integrate(s0, derivativeBuffers[static_cast<std::size_t>(k)], trials[k], s1);
        time = t + trials[k];
        Evaluate(s1, derivativeBuffers[static_cast<std::size_t>(k) + 1]);
    }
    time = t;
    deltaTime = h;
    StateBuffer& average = derivativeBuffers[4];
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const SimState& d0 = derivativeBuffers[0][i];
        const SimState& d1 = derivativeBuffers[1][i];
        const SimState& d2 = derivativeBuffers[2][i];
        const SimState& d3 = derivativeBuffers[3][i];
        // The weights 1, 2, 2, 1 add up to 6: slopes of 12, 9, 9 and 6 average to 54 / 6 = 9.
        average[i].momentum = (d0.momentum + 2.0f * d1.momentum + 2.0f * d2.momentum + d3.momentum) / 6.0f;
        average[i].loadImpulse =
            (d0.loadImpulse + 2.0f * d1.loadImpulse + 2.0f * d2.loadImpulse + d3.loadImpulse) / 6.0f;
        if (static_cast<int>(i) < givenCount) {
            average[i].forceImpulse =
                (d0.forceImpulse + d1.forceImpulse * 2.0f + d2.forceImpulse * 2.0f + d3.forceImpulse) / 6.0f;
        }
    }
    Integrate(s0, average, h, s0);
    time = t + h;
    ApplyStates(s0);
}

void SimSolver::Solve(int substeps, bool useRungeKutta, float t, float h) {
    if (rungeKuttaReady && useRungeKutta) {
        StepRungeKutta(t, h);
    } else {
        StepEuler(substeps, t, h);
    }
}

void SimSolver::Reset() {
    // Set before any node is called, as nodes can read the step length.
    deltaTime = kResetStep;
    const SimState zero;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        derivativeBuffers[0][i] = zero;
        stateBuffers[0][i] = zero;
        elements[i]->SetState(zero);
        elements[i]->ApplyState(zero);
    }
}

bool SimSolver::Steps(const SimNode* node) const {
    // A null node counts as stepped, so an optional node can be asked about without a test of its
    // own.
    return !node || std::ranges::find(elements, node) != elements.end();
}

bool SimSolver::TakeStill(StillPicture& picture, float time) const {
    picture.Add(elements.size());
    picture.Add(givenCount);
    picture.Add(rungeKuttaReady);
    for (const SimNode* node : elements) {
        // The first refusal ends the walk and leaves the picture partly filled.
        if (!node->TakeStill(picture, time)) {
            return false;
        }
        // Every connection in the graph feeds one node's input.
        for (const auto& input : node->GetInputs()) {
            if (input) {
                picture.Add(*input);
            }
        }
    }
    picture.AddAll(GetStates());
    return true;
}

// Gives a partly engaged coupling a step no shorter than 1 / MinStepRate and blends down to the
// real step as engagement nears 1. If that floor were 0.01 s and the real step 0.002 s, an
// engagement halfway between the threshold and 1 would give 0.006 s. When the real step is already
// the longer one, engagement makes no difference.
float SimSolver::GetCouplingStep(float engagement) {
    const float s = std::max(deltaTime, 1.0f / MinStepRate);
    if (engagement <= FullCouplingThreshold) {
        return s;
    }
    if (engagement >= 1.0f) {
        return deltaTime;
    }
    return Mathf::Lerp(s, deltaTime, Mathf::InverseLerp(FullCouplingThreshold, 1.0f, engagement));
}

} // namespace sitework
