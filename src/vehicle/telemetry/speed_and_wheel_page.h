/// A telemetry page that plots the vehicle's speed and one value of each wheel, as the wheel-load and the suspension
/// pages do: it holds their lines, and each page says what its lines show.
#pragma once

#include "vehicle/telemetry/telemetry_channel_set.h"

#include <vector>

namespace sitework {

class GraphChannel;

class SpeedAndWheelPage : public TelemetryChannelSet {
public:
    GraphChannel* GetSpeedChannel() const { return channels.speed; }
    const std::vector<GraphChannel*>& GetWheelChannels() const { return channels.wheels; }

protected:
    SpeedAndWheelChannels channels;
};

} // namespace sitework
