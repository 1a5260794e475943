// The base of every drivetrain node: a plain object with input and output ports joined to other nodes by shared
// connection records, and the nine operations that the solver calls in its fixed order.
#include "vehicle/drivetrain/sim_node.h"

#include <algorithm>

namespace sitework {
namespace {

// Keeps both ends of every joined pair of ports in agreement. Connect frees the two ports and then
// stores one shared record in both, and a disconnect from either end clears the other through the
// node pointers in that record. The connection counts are refreshed with each change. The Bind
// helpers hand out raw pointers into the records, so a node must bind again after its ports
// change.
int CountSet(const std::vector<std::shared_ptr<SimConnection>>& ports) {
    return static_cast<int>(
        std::count_if(ports.begin(), ports.end(), [](const auto& port) { return port != nullptr; }));
}

bool IsPortOf(const std::vector<std::shared_ptr<SimConnection>>& ports, int port) {
    return port >= 0 && port < static_cast<int>(ports.size());
}

} // namespace

SimNode::~SimNode() = default;

void SimNode::SetInputCount(int n) {
    inputs.assign(static_cast<std::size_t>(std::max(n, 0)), nullptr);
    CountConnections();
}

void SimNode::SetOutputCount(int n) {
    outputs.assign(static_cast<std::size_t>(std::max(n, 0)), nullptr);
    CountConnections();
}

bool SimNode::BindSource(SimConnection*& output) const {
    output = Output(0);
    return output != nullptr;
}

bool SimNode::BindInline(SimConnection*& input, SimConnection*& output) const {
    input = Input(0);
    // BindSource runs first, so the output is cached even when the input turns out to be missing.
    return BindSource(output) && input != nullptr;
}

bool SimNode::BindSplit(SimConnection*& input, SimConnection*& output0, SimConnection*& output1) const {
    input = Input(0);
    output0 = Output(0);
    output1 = Output(1);
    return input != nullptr && output0 != nullptr && output1 != nullptr;
}

void SimNode::CountConnections() {
    connectedInputCount = CountSet(inputs);
    connectedOutputCount = CountSet(outputs);
}

bool SimNode::Connect(SimNode& inputNode, int inputPort, SimNode& outputNode, int outputPort) {
    // Both ports are checked before anything is unplugged, so a refused call leaves the graph as
    // it was.
    if (!IsPortOf(inputNode.inputs, inputPort) || !IsPortOf(outputNode.outputs, outputPort)) {
        return false;
    }
    outputNode.DisconnectOutput(outputPort);
    inputNode.DisconnectInput(inputPort);
    auto connection = std::make_shared<SimConnection>();
    connection->inputNode = &inputNode;
    connection->inputPort = inputPort;
    connection->outputNode = &outputNode;
    connection->outputPort = outputPort;
    inputNode.inputs[static_cast<std::size_t>(inputPort)] = connection;
    outputNode.outputs[static_cast<std::size_t>(outputPort)] = std::move(connection);
    inputNode.CountConnections();
    outputNode.CountConnections();
    return true;
}

bool SimNode::DisconnectInput(int port) {
    if (!IsPortOf(inputs, port)) {
        return false;
    }
    // The port is emptied before the far node is called. When that node looks back it no longer
    // finds the record here, which ends the mutual calls after one hop. The local pointer keeps
    // the record alive while its fields are still read.
    const std::shared_ptr<SimConnection> connection = std::move(inputs[static_cast<std::size_t>(port)]);
    inputs[static_cast<std::size_t>(port)] = nullptr;
    if (connection) {
        CountConnections();
        SimNode& far = *connection->outputNode;
        // The far port may meanwhile be empty or hold another record, which must stay plugged in.
        if (far.Output(connection->outputPort) == connection.get()) {
            far.DisconnectOutput(connection->outputPort);
        }
    }
    return true;
}

bool SimNode::DisconnectOutput(int port) {
    if (!IsPortOf(outputs, port)) {
        return false;
    }
    // Mirrors DisconnectInput: empty this port first, then let the far input go if it still holds
    // the same record.
    const std::shared_ptr<SimConnection> connection = std::move(outputs[static_cast<std::size_t>(port)]);
    outputs[static_cast<std::size_t>(port)] = nullptr;
    if (connection) {
        CountConnections();
        SimNode& far = *connection->inputNode;
        if (far.Input(connection->inputPort) == connection.get()) {
            far.DisconnectInput(connection->inputPort);
        }
    }
    return true;
}

} // namespace sitework
