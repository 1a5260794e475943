// The telemetry page of each wheel's rim speed in km/h, the vehicle's top speed at the top of the graph: a wheel that
// spins or locks leaves the others' line.
#include "vehicle/telemetry/wheel_speed_graph_page.h"

#include "foundation/graphics/color_palette.h"
#include "vehicle/core/vehicle_controller.h"
#include "vehicle/core/vehicle_wheel_collider.h"
#include "vehicle/telemetry/data_graph_view.h"
#include "vehicle/telemetry/graph_channel.h"
#include "vehicle/telemetry/telemetry_graph_settings.h"
#include "vehicle/telemetry/telemetry_units.h"
#include "vehicle/telemetry/wheel_load_page.h"

#include <algorithm>

namespace sitework {

using namespace telemetry_units;

void WheelSpeedGraphPage::ConfigureView() {
    ConfigureStandardView();
}

void WheelSpeedGraphPage::ResetView() {
    ResetStandardView();
}

void WheelSpeedGraphPage::CreateChannels() {
    RequireAll();
    const std::span<WheelState> wheels = source->GetWheelStates();
    const std::size_t n = std::min(wheels.size(), static_cast<std::size_t>(ColorPalette::kCount));
    wheelChannels.assign(n, nullptr);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string name =
            wheels[i].wheelCollider ? wheels[i].wheelCollider->GetGameObject().Name() : std::string("Wheel");
        GraphChannel& channel =
            graph->AddChannel(name, ColorPalette::FromRgba(ColorPalette::At(static_cast<int>(i)), kWheelAlpha), 0.0f);
        channel.displayValue = true;
        channel.scale = 10.0f / (settings->speedRange * kKmhPerMetrePerSecond);
        channel.valueFormat = kSpeedFormat;
        channel.labelRow = static_cast<float>(n - 1 - i) * WheelLoadPage::kLabelRowStep + 1.0f;
        wheelChannels[i] = &channel;
    }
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
