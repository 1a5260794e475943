/// The telemetry page of the engine: its load, its fuel per unit of work, power, torque and speed, with the gear and
/// the vehicle's speed above them, all read from the vehicle-state channel of the data bus. A value outside what it
/// can mean (a negative load, a consumption while the engine gives no power) adds no sample in that step.
#pragma once

#include "vehicle/telemetry/telemetry_channel_set.h"

namespace sitework {

class GraphChannel;

class VehicleStatePage final : public TelemetryChannelSet {
public:
    /// Grams of fuel a kWh above which the reading is noise of an engine that hardly works.
    static constexpr float kConsumptionLimit = 500.0f;

    std::string GetDisplayName() const override { return "Engine"; }
    void ConfigureView() override;
    void ResetView() override;
    void CreateChannels() override;
    void Sample() override;

    GraphChannel* GetLoadChannel() const { return load; }
    GraphChannel* GetConsumptionChannel() const { return consumption; }
    GraphChannel* GetGearChannel() const { return gear; }

private:
    GraphChannel* load = nullptr;
    GraphChannel* consumption = nullptr;
    GraphChannel* power = nullptr;
    GraphChannel* torque = nullptr;
    GraphChannel* rpm = nullptr;
    GraphChannel* gear = nullptr;
    GraphChannel* speed = nullptr;
};

} // namespace sitework
