// The base of a set of channels that the telemetry display plots: it holds the vehicle whose values it samples, the
// graph that it configures and feeds, and the display's scale settings, each set by the display before the set is
// configured.
#include "vehicle/telemetry/telemetry_channel_set.h"

#include "vehicle/core/vehicle_controller.h"

#include <stdexcept>

namespace sitework {

void TelemetryChannelSet::RequireGraph() const {
    if (!graph) {
        throw std::invalid_argument("the telemetry page \"" + GetDisplayName() + "\" has no graph");
    }
}

void TelemetryChannelSet::RequireAll() const {
    RequireGraph();
    if (!source || !settings) {
        throw std::invalid_argument("the telemetry page \"" + GetDisplayName() + "\" needs its vehicle and settings");
    }
}

} // namespace sitework
