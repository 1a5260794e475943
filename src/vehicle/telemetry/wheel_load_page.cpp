// The telemetry page of the vehicle's speed and the load on each of its wheels: speed in km/h, with the vehicle's top
// speed at the graph's value 7, and each wheel's load in kilograms-force against the vehicle's weight, the first
// wheel's label highest.
#include "vehicle/telemetry/wheel_load_page.h"

#include "data/localization/value_text_formatter.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/physics/rigidbody.h"
#include "vehicle/core/vehicle_controller.h"
#include "vehicle/core/vehicle_data_bus.h"
#include "vehicle/core/vehicle_wheel_collider.h"
#include "vehicle/telemetry/data_graph_view.h"
#include "vehicle/telemetry/telemetry_graph_settings.h"

#include <algorithm>
#include <stdexcept>

namespace sitework {

namespace {

/// m/s to km/h.
constexpr float kKmhPerMetrePerSecond = 3.6f;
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
    speedChannel = &speed;

    const std::span<WheelState> wheels = source->GetWheelStates();
    const std::size_t n = std::min(wheels.size(), kWheelColors.size());
    wheelChannels.assign(n, nullptr);
    const Rigidbody* body = source->GetBody();
    const float mass = body ? body->Mass() : 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const WheelState& wheel = wheels[i];
        const std::string name = wheel.wheelCollider ? wheel.wheelCollider->GetGameObject().Name() : "Wheel";
        Color color = kWheelColors[i];
        color.a = kWheelAlpha;
        GraphChannel& channel = graph->AddChannel(name, color, 0.0f);
        channel.displayValue = true;
        channel.scale = kWeightLevel / mass;
        channel.valueFormat = "{:.0f} kg";
        channel.labelRow = static_cast<float>(n - 1 - i) * kLabelRowStep + 1.0f;
        wheelChannels[i] = &channel;
    }
}

void WheelLoadPage::Sample() {
    const VehicleDataBus& bus = source->dataBus;
    // The bus keeps speeds in thousandths of m/s.
    speedChannel->AddSample(graph->Now(), VehicleDataBus::ToPhysical(bus.Get(1, 0)) * kKmhPerMetrePerSecond);
    const std::span<WheelState> wheels = source->GetWheelStates();
    for (std::size_t i = 0; i < wheelChannels.size() && i < wheels.size(); ++i) {
        // A wheel in the air has no load to show, and no sample in this step.
        if (wheels[i].grounded) {
            wheelChannels[i]->AddSample(graph->Now(), wheels[i].load * kNewtonsToKilograms);
        }
    }
}

} // namespace sitework
