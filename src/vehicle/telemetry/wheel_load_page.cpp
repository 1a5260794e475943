// The telemetry page of the vehicle's speed and the load on each of its wheels: speed in km/h, with the vehicle's top
// speed at the graph's value 7, and each wheel's load in kilograms-force against the vehicle's weight, the first
// wheel's label highest.
#include "vehicle/telemetry/wheel_load_page.h"

#include "data/localization/value_text_formatter.h"
#include "engine_api/physics/rigidbody.h"
#include "foundation/graphics/color_palette.h"
#include "foundation/math/speed_units.h"
#include "vehicle/core/vehicle_controller.h"
#include "vehicle/core/vehicle_wheel_collider.h"
#include "vehicle/core/wheel_state.h"
#include "vehicle/telemetry/data_graph_view.h"
#include "vehicle/telemetry/telemetry_graph_settings.h"
#include "vehicle/telemetry/telemetry_units.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace sitework {

using namespace telemetry_units;

namespace {

/// Graph values of the top speed and of the vehicle's weight on one wheel.
constexpr float kTopSpeedLevel = 7.0f;
constexpr float kWeightLevel = 10.0f;
/// Palette colour of the speed line.
constexpr int kSpeedColour = 14;

} // namespace

std::string WheelLoadPage::GetName() {
    return "Wheel loads";
}

void WheelLoadPage::ConfigureView() {
    graph->maxValue = 10.0f;
    graph->minValue = -0.5f;
}

void WheelLoadPage::ResetView() {
    graph->SetViewRect(0.0f, -0.5f, 30.0f, 10.5f);
}

void WheelLoadPage::CreateChannels() {
    if (!source || !graph || !settings) {
        throw std::invalid_argument("the wheel load page needs its vehicle, graph and settings");
    }
    GraphChannel& speed = graph->AddChannel("Speed", ValueTextFormatter::PaletteTint(kSpeedColour), kSpeedLabelLevel);
    speed.scale = kTopSpeedLevel / (settings->speedRange * kKmhPerMetrePerSecond);
    speed.valueFormat = "{:.0f} km/h";
    channels.speed = &speed;

    const Rigidbody* body = source->GetBody();
    const float mass = body ? body->Mass() : 0.0f;
    channels.wheels = AddWheelChannels(
        kWheelColors.size(), [](std::size_t i) { return ColorPalette::FromRgba(kWheelColors[i], kWheelAlpha); },
        kWeightLevel / mass, "{:.0f} kg");
}

void WheelLoadPage::Sample() {
    channels.Sample(*source, graph->Now(), [](const WheelState& wheel) -> std::optional<float> {
        // A wheel in the air has no load to show, and no sample in this step.
        if (!wheel.grounded) {
            return std::nullopt;
        }
        return wheel.load * kNewtonsToKilograms;
    });
}

} // namespace sitework
