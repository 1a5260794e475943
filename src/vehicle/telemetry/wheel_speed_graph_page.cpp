// The telemetry page of each wheel's rim speed in km/h, the vehicle's top speed at the top of the graph: a wheel that
// spins or locks leaves the others' line.
#include "vehicle/telemetry/wheel_speed_graph_page.h"

#include "foundation/graphics/color_palette.h"
#include "foundation/math/speed_units.h"
#include "vehicle/core/vehicle_controller.h"
#include "vehicle/core/vehicle_wheel_collider.h"
#include "vehicle/telemetry/data_graph_view.h"
#include "vehicle/telemetry/graph_channel.h"
#include "vehicle/telemetry/telemetry_graph_settings.h"
#include "vehicle/telemetry/wheel_load_page.h"

#include <algorithm>

namespace sitework {

void WheelSpeedGraphPage::ConfigureView() {
    ConfigureStandardView();
}

void WheelSpeedGraphPage::ResetView() {
    ResetStandardView();
}

void WheelSpeedGraphPage::CreateChannels() {
    RequireAll();
    wheelChannels = AddWheelChannels(
        static_cast<std::size_t>(ColorPalette::kCount),
        [](std::size_t i) { return ColorPalette::FromRgba(ColorPalette::At(static_cast<int>(i)), kWheelAlpha); },
        10.0f / (settings->speedRange * kKmhPerMetrePerSecond), kSpeedFormat);
}

void WheelSpeedGraphPage::Sample() {
    const float now = graph->Now();
    const std::span<WheelState> wheels = source->GetWheelStates();
    for (std::size_t i = 0; i < wheelChannels.size() && i < wheels.size(); ++i) {
        const WheelState& wheel = wheels[i];
        const float radius = wheel.wheelCollider ? wheel.wheelCollider->radius : 0.0f;
        wheelChannels[i]->AddSample(now, wheel.angularVelocity * radius * kKmhPerMetrePerSecond);
    }
}

} // namespace sitework
