/// The base of every drivetrain node: a plain object with input and output ports joined to other nodes by shared
/// connection records, and the nine operations that the solver calls in its fixed order.
#pragma once

#include "vehicle/drivetrain/sim_connection.h"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace sitework {

class StillPicture;
struct SimState;
class WheelSimNode;

class SimNode {
public:
    static constexpr float RpmToRadPerSec = 0.10471976f;
    static constexpr float RadPerSecToRpm = 9.549296f;
    /// The least inertia that an engine, a motor or a wheel turns with, kg·m².
    static constexpr float kMinInertia = 0.01f;

    /// Types size their ports in their own constructors with `SetInputCount` and `SetOutputCount`.
    SimNode() = default;
    virtual ~SimNode();
    SimNode(const SimNode&) = delete;
    SimNode& operator=(const SimNode&) = delete;

    /// Joins the output port of `outputNode` to the input port of `inputNode`, unplugging whatever either port held
    /// at both its ends. False for a port that the node lacks.
    static bool Connect(SimNode& inputNode, int inputPort, SimNode& outputNode, int outputPort);
    /// Frees the port and the port at the other end of its connection. True for a free port; false for one that the
    /// node lacks.
    bool DisconnectInput(int port);
    bool DisconnectOutput(int port);

    std::span<const std::shared_ptr<SimConnection>> GetInputs() const { return inputs; }
    std::span<const std::shared_ptr<SimConnection>> GetOutputs() const { return outputs; }
    bool HasInputs() const { return !inputs.empty(); }
    bool HasOutputs() const { return !outputs.empty(); }
    int GetConnectedInputCount() const { return connectedInputCount; }
    int GetConnectedOutputCount() const { return connectedOutputCount; }
    void CountConnections();

    /// The type's name, for the solver's diagnostics.
    virtual std::string_view Name() const { return "node"; }
    /// Set for the wheel type, so that nodes in front of a wheel can reach it without searching.
    virtual WheelSimNode* AsWheel() { return nullptr; }

    /// Caches the connections that the node needs; true when all are there. Runs once the graph is complete.
    virtual bool Bind() { return true; }
    /// Once a solver step, before `GetState`.
    virtual void BeginStep() {}
    virtual void GetState(SimState&) {}
    /// At the start of every evaluation, wheels first.
    virtual void SetState(const SimState&) {}
    /// Converts the loads of the output connections into the input connections.
    virtual void PropagateLoad() {}
    /// Converts the drive torque of the input connections into the output connections; engine first.
    virtual void PropagateTorque() {}
    virtual void GetDerivative(SimState&) {}
    /// Once at the end of a step, and by the solver's reset.
    virtual void ApplyState(const SimState&) {}

    /// Adds every value of its own that a step reads or leaves, its settings among them, to `picture`; the solver
    /// adds the connections and the states. False when a step from `time` would read the clock in a way that a step
    /// from the same values at another time may not repeat, and for a kind that keeps no picture.
    virtual bool TakeStill(StillPicture& /*picture*/, float /*time*/) const { return false; }

protected:
    /// Replaces the ports by max(n, 0) free ones; connections held are dropped without telling the other end.
    void SetInputCount(int n);
    void SetOutputCount(int n);
    /// The connection in a port, or none while it is free or missing. Inline: the nodes ask in every evaluation.
    SimConnection* Input(int port) const { return PortOf(inputs, port); }
    SimConnection* Output(int port) const { return PortOf(outputs, port); }
    /// The shapes of `Bind`: each caches the node's first ports and says whether they are all there. A source drives
    /// one output, an inline node passes one input on to one output, a split node shares one input between two.
    bool BindSource(SimConnection*& output) const;
    bool BindInline(SimConnection*& input, SimConnection*& output) const;
    bool BindSplit(SimConnection*& input, SimConnection*& output0, SimConnection*& output1) const;

private:
    static SimConnection* PortOf(const std::vector<std::shared_ptr<SimConnection>>& ports, int port) {
        return port >= 0 && port < static_cast<int>(ports.size()) ? ports[static_cast<std::size_t>(port)].get()
                                                                  : nullptr;
    }

    std::vector<std::shared_ptr<SimConnection>> inputs;
    std::vector<std::shared_ptr<SimConnection>> outputs;
    int connectedInputCount = 0;
    int connectedOutputCount = 0;
};

} // namespace sitework
