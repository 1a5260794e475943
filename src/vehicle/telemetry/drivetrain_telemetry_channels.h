/// The telemetry page for tuning a drivetrain: the pedals and the steering with the engine's speed, the gear and the
/// vehicle's speed.
#pragma once

#include "vehicle/telemetry/telemetry_channel_set.h"

namespace sitework {

class GraphChannel;

class DrivetrainTelemetryChannels final : public TelemetryChannelSet {
public:
    std::string GetDisplayName() const override { return "Drivetrain"; }
    void ConfigureView() override;
    void ResetView() override;
    void CreateChannels() override;
    void Sample() override;

    GraphChannel* GetEngineSpeedChannel() const { return engineSpeed; }
    GraphChannel* GetGearChannel() const { return gear; }

private:
    PedalChannels pedals;
    GraphChannel* engineSpeed = nullptr;
    GraphChannel* gear = nullptr;
    GraphChannel* speed = nullptr;
};

} // namespace sitework
