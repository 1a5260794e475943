/// Advances one drivetrain graph by one physics step: orders its nodes once, then integrates their states by Euler
/// sub-steps or a classical fourth-order Runge-Kutta step. The time and step of the evaluation in progress are
/// shared by all vehicles, which are stepped one after the other; every step sets both before a node reads them.
#pragma once

#include "vehicle/drivetrain/sim_state.h"

#include <span>
#include <string>
#include <vector>

namespace sitework {

class SimNode;
class StillPicture;
class WheelSimNode;

class SimSolver {
public:
    /// 1 / this, 0.01 s, is the shortest horizon over which couplings compute their locking torques.
    static constexpr float MinStepRate = 100.0f;
    /// Engagement above which the locking horizon shrinks towards the step.
    static constexpr float FullCouplingThreshold = 0.95f;
    /// The step that a reset leaves in place, seconds.
    static constexpr float kResetStep = 0.02f;

    /// Lists the end nodes (the wheels, in the order given) and then every node upstream of them, each after all the
    /// nodes that it feeds, binding each upstream node. When one fails to bind only the end nodes are simulated.
    /// True when all bound.
    bool BuildElements(std::span<SimNode* const> endNodes, bool forRungeKutta);
    /// One step from `time` to `time + step`. Runge-Kutta only when asked for and built for; else Euler in
    /// `substeps` equal parts (none: the states pass unchanged).
    void Solve(int substeps, bool useRungeKutta, float time, float step);
    /// Zeroes every state and derivative and pushes the zero state into every node; the time stays.
    void Reset();
    /// Adds what a step from `time` reads and leaves, every node's picture, their connections and the states, to
    /// `picture`. False when a node keeps none or reads the clock (`SimNode::TakeStill`).
    bool TakeStill(StillPicture& picture, float time) const;

    std::span<SimNode* const> GetElements() const { return elements; }
    /// `node` is one of the elements, or none.
    bool Steps(const SimNode* node) const;
    /// The elements' states as the last step left them, in the order of `GetElements`.
    std::span<const SimState> GetStates() const {
        return stateBuffers.empty() ? std::span<const SimState>() : std::span<const SimState>(stateBuffers[0]);
    }
    int GetGivenCount() const { return givenCount; }
    const std::string& GetMessage() const { return message; }
    void SetMessage(std::string text) { message = std::move(text); }

    static float GetTime() { return time; }
    static void SetTime(float value) { time = value; }
    static float GetDeltaTime() { return deltaTime; }
    static void SetDeltaTime(float value) { deltaTime = value; }
    /// The horizon (seconds) over which a coupling of this engagement (0..1) locks: at least 0.01 s while partly
    /// engaged, blending to the step itself as it closes fully.
    static float GetCouplingStep(float engagement);

private:
    using StateBuffer = std::vector<SimState>;

    void Evaluate(const StateBuffer& states, StateBuffer& derivatives);
    /// out = states + derivatives x step; wheels on all four floats, other nodes on momentum and load only.
    void Integrate(const StateBuffer& states, const StateBuffer& derivatives, float step, StateBuffer& out) const;
    void BeginAndGetStates(StateBuffer& states);
    void ApplyStates(const StateBuffer& states);
    void StepEuler(int substeps, float t, float h);
    void StepRungeKutta(float t, float h);

    static inline float time = 0.0f;
    static inline float deltaTime = 0.0f;

    std::vector<SimNode*> elements;
    int givenCount = 0;
    /// The end nodes when every one of them is a wheel, as in a vehicle: evaluated without a virtual call.
    std::vector<WheelSimNode*> wheels;
    std::vector<StateBuffer> stateBuffers;
    std::vector<StateBuffer> derivativeBuffers;
    bool rungeKuttaReady = false;
    std::string message;
};

} // namespace sitework
