// The telemetry page for driving: the vehicle's speed, the steering, the three pedals and the acceleration along and
// across the vehicle, in g.
#include "vehicle/telemetry/vehicle_telemetry_channels.h"

#include "foundation/graphics/color_palette.h"
#include "foundation/math/speed_units.h"
#include "vehicle/core/vehicle_controller.h"
#include "vehicle/core/vehicle_data_bus.h"
#include "vehicle/telemetry/data_graph_view.h"
#include "vehicle/telemetry/graph_channel.h"
#include "vehicle/telemetry/telemetry_graph_settings.h"
#include "vehicle/telemetry/telemetry_units.h"

namespace sitework {

using namespace telemetry_units;

void VehicleTelemetryChannels::ConfigureView() {
    ConfigureStandardView();
}

void VehicleTelemetryChannels::ResetView() {
    ResetStandardView();
}

// The `RequireAll` call stays first, since the lines after it use `graph` and `settings` without a
// check of their own.
void VehicleTelemetryChannels::CreateChannels() {
    RequireAll();
    pedals = AddPedalChannels();
    speed = &graph->AddChannel("Speed", ColorPalette::At(10), 3.0f);
    // `speedRange` is in m/s and the samples are in km/h, so the range is converted before
    // dividing. With a range of 50 m/s, 180 km/h is drawn at 7 and 90 km/h at 3.5.
    speed->scale = 7.0f / (settings->speedRange * kKmhPerMetrePerSecond);
    speed->valueFormat = kSpeedFormat;
    // Samples are in g, so a range of 2 draws 1 g as 1.75 graph units.
    const float accelerationScale = 3.5f / settings->accelerationRange;
    longitudinal = &graph->AddChannel("Acceleration", ColorPalette::At(5), 6.0f);
    longitudinal->scale = accelerationScale;
    longitudinal->labelRow = 1.2f;
    longitudinal->valueFormat = kAccelerationFormat;
    lateral = &graph->AddChannel("Cornering", ColorPalette::At(0), 6.0f);
    lateral->scale = accelerationScale;
    // Both acceleration channels are added at 6, so differing label rows keep their labels apart.
    lateral->labelRow = -0.3f;
    lateral->valueFormat = kAccelerationFormat;
}

void VehicleTelemetryChannels::Sample() {
    const VehicleDataBus& bus = source->dataBus;
    // One time stamp serves every channel, which keeps the curves of a step aligned.
    const float now = graph->Now();
    speed->AddSample(now, VehicleDataBus::ToPhysical(bus.Get(StateSlot::Speed)) * kKmhPerMetrePerSecond);
    pedals.Sample(bus, now);
    // z runs along the vehicle and x across it.
    const Vector3 acceleration = source->GetAcceleration();
    longitudinal->AddSample(now, acceleration.z / kGravity);
    lateral->AddSample(now, acceleration.x / kGravity);
}

} // namespace sitework
