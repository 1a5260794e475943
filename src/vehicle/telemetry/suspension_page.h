/// The telemetry page of the vehicle's speed and the travel that each wheel's spring has left, in millimetres, against
/// the suspension travel of the graph's settings; the first wheel's label highest.
#pragma once

#include "vehicle/telemetry/telemetry_channel_set.h"

#include <vector>

namespace sitework {

class GraphChannel;

class SuspensionPage final : public TelemetryChannelSet {
public:
    std::string GetDisplayName() const override { return "Suspension"; }
    void ConfigureView() override;
    void ResetView() override;
    void CreateChannels() override;
    void Sample() override;

    GraphChannel* GetSpeedChannel() const { return channels.speed; }
    const std::vector<GraphChannel*>& GetWheelChannels() const { return channels.wheels; }

private:
    SpeedAndWheelChannels channels;
};

} // namespace sitework
