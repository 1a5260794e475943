/// The telemetry page of each wheel's rim speed in km/h, the vehicle's top speed at the top of the graph: a wheel
/// that spins or locks leaves the others' line.
#pragma once

#include "vehicle/telemetry/telemetry_channel_set.h"

#include <vector>

namespace sitework {

class GraphChannel;

class WheelSpeedGraphPage final : public TelemetryChannelSet {
public:
    static constexpr float kWheelAlpha = 0.7f;

    std::string GetDisplayName() const override { return "Wheel speeds"; }
    void ConfigureView() override;
    void ResetView() override;
    void CreateChannels() override;
    void Sample() override;

    const std::vector<GraphChannel*>& GetWheelChannels() const { return wheelChannels; }

private:
    std::vector<GraphChannel*> wheelChannels;
};

} // namespace sitework
