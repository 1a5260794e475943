// The telemetry page of the vehicle's speed and the travel that each wheel's spring has left, in millimetres, against
// the suspension travel of the graph's settings; the first wheel's label highest.
#include "vehicle/telemetry/suspension_page.h"

#include "foundation/graphics/color_palette.h"
#include "foundation/math/speed_units.h"
#include "vehicle/core/vehicle_controller.h"
#include "vehicle/core/vehicle_wheel_collider.h"
#include "vehicle/core/wheel_state.h"
#include "vehicle/telemetry/data_graph_view.h"
#include "vehicle/telemetry/graph_channel.h"
#include "vehicle/telemetry/telemetry_graph_settings.h"
#include "vehicle/telemetry/telemetry_units.h"
#include "vehicle/telemetry/wheel_load_page.h"

#include <algorithm>
#include <optional>

namespace sitework {

using namespace telemetry_units;

void SuspensionPage::ConfigureView() {
    ConfigureStandardView();
}

void SuspensionPage::ResetView() {
    ResetStandardView();
}

void SuspensionPage::CreateChannels() {
    RequireAll();
    channels.speed = &graph->AddChannel("Speed", ColorPalette::At(7), WheelLoadPage::kSpeedLabelLevel);
    channels.speed->scale = 7.0f / (settings->speedRange * kKmhPerMetrePerSecond);
    channels.speed->valueFormat = kSpeedFormat;

    channels.wheels = AddWheelChannels(
        WheelLoadPage::kWheelColors.size(),
        [](std::size_t i) {
            return ColorPalette::FromRgba(WheelLoadPage::kWheelColors[i], WheelLoadPage::kWheelAlpha);
        },
        10.0f / (settings->suspensionRange * kMillimetresPerMetre), "{:.0f} mm");
}

void SuspensionPage::Sample() {
    channels.Sample(*source, graph->Now(), [](const WheelState& wheel) -> std::optional<float> {
        // A wheel in the air presses nothing in, and adds no sample in this step.
        if (!wheel.grounded || !wheel.wheelCollider) {
            return std::nullopt;
        }
        return (wheel.wheelCollider->suspensionDistance - wheel.compression) * kMillimetresPerMetre;
    });
}

} // namespace sitework
