// The telemetry page for tuning a drivetrain: the pedals and the steering with the engine's speed, the gear and the
// vehicle's speed.
#include "vehicle/telemetry/drivetrain_telemetry_channels.h"

#include "foundation/graphics/color_palette.h"
#include "foundation/math/speed_units.h"
#include "vehicle/core/vehicle_controller.h"
#include "vehicle/core/vehicle_data_bus.h"
#include "vehicle/telemetry/data_graph_view.h"
#include "vehicle/telemetry/graph_channel.h"
#include "vehicle/telemetry/telemetry_graph_settings.h"

namespace sitework {

void DrivetrainTelemetryChannels::ConfigureView() {
    RequireGraph();
    graph->maxValue = 12.0f;
    graph->minValue = -0.5f;
}

void DrivetrainTelemetryChannels::ResetView() {
    RequireGraph();
    // The window's top is -0.5 + 12.5 = 12, the upper bound set in `ConfigureView`; a change to
    // one needs the same change to the other.
    graph->SetViewRect(0.0f, -0.5f, 30.0f, 12.5f);
}

void DrivetrainTelemetryChannels::CreateChannels() {
    RequireAll();
    pedals = AddPedalChannels();
    engineSpeed = &graph->AddChannel("Engine", ColorPalette::At(0) * 0.9f, 8.0f);
    // An engine at the full `rpmRange` plots at height 3, and at half of it at 1.5. The range must
    // not be zero.
    engineSpeed->scale = 3.0f / settings->rpmRange;
    engineSpeed->valueFormat = kRpmFormat;
    gear = &graph->AddChannel("Gear", ColorPalette::At(4), 7.0f);
    // The highest gear plots at 0.9; with six gears, third is at 0.45.
    gear->scale = 0.9f / static_cast<float>(settings->gearCount);
    gear->valueFormat = kGearFormat;
    speed = &graph->AddChannel("Speed", ColorPalette::At(7), 3.0f);
    // The samples are in km/h, so the range in m/s is converted too: a range of 20 m/s puts 72
    // km/h at height 4.
    speed->scale = 4.0f / (settings->speedRange * kKmhPerMetrePerSecond);
    speed->valueFormat = kSpeedFormat;
}

// Uses the channel pointers and the source unchecked, so `CreateChannels` must have succeeded
// first.
void DrivetrainTelemetryChannels::Sample() {
    const VehicleDataBus& bus = source->dataBus;
    const float now = graph->Now();
    // The gearbox reports no gear while it shifts.
    if (bus.Get(StateSlot::Shifting) == 0) {
        gear->AddSample(now, static_cast<float>(bus.Get(StateSlot::Gear)));
    }
    engineSpeed->AddSample(now, VehicleDataBus::ToPhysical(bus.Get(StateSlot::EngineRpm)));
    speed->AddSample(now, VehicleDataBus::ToPhysical(bus.Get(StateSlot::Speed)) * kKmhPerMetrePerSecond);
    pedals.Sample(bus, now);
}

} // namespace sitework
