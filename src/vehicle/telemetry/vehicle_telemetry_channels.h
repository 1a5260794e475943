/// The telemetry page for driving: the vehicle's speed, the steering, the three pedals and the acceleration along
/// and across the vehicle, in g.
#pragma once

#include "vehicle/telemetry/telemetry_channel_set.h"

namespace sitework {

class GraphChannel;

class VehicleTelemetryChannels final : public TelemetryChannelSet {
public:
    std::string GetDisplayName() const override { return "Driving"; }
    void ConfigureView() override;
    void ResetView() override;
    void CreateChannels() override;
    void Sample() override;

    GraphChannel* GetSpeedChannel() const { return speed; }
    GraphChannel* GetThrottleChannel() const { return pedals.throttle; }
    GraphChannel* GetLongitudinalChannel() const { return longitudinal; }

private:
    PedalChannels pedals;
    GraphChannel* speed = nullptr;
    GraphChannel* longitudinal = nullptr;
    GraphChannel* lateral = nullptr;
};

} // namespace sitework
