// One plotted line of a data graph: its name and colour, how its values are scaled onto the graph, where its label
// sits, and the samples taken, each at the graph's time of sampling.
#include "vehicle/telemetry/graph_channel.h"

#include <fmt/format.h>

namespace sitework {

std::string GraphChannel::FormatLatest() const {
    if (samples.empty()) {
        return {};
    }
    try {
        return fmt::format(fmt::runtime(valueFormat), samples.back().value);
    } catch (const fmt::format_error&) {
        return fmt::format("{:.2f}", samples.back().value);
    }
}

void GraphChannel::DropBefore(float time) {
    while (!samples.empty() && samples.front().time < time) {
        samples.pop_front();
    }
}

} // namespace sitework
