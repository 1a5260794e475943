// The base of a set of channels that the telemetry display plots: it holds the vehicle whose values it samples, the
// graph that it configures and feeds, and the display's scale settings, each set by the display before the set is
// configured.
#include "vehicle/telemetry/telemetry_channel_set.h"

#include "foundation/graphics/color_palette.h"
#include "foundation/math/speed_units.h"
#include "vehicle/core/vehicle_controller.h"
#include "vehicle/core/vehicle_data_bus.h"
#include "vehicle/core/vehicle_wheel_collider.h"
#include "vehicle/core/wheel_state.h"
#include "vehicle/telemetry/data_graph_view.h"
#include "vehicle/telemetry/graph_channel.h"

#include <algorithm>
#include <span>
#include <stdexcept>

namespace sitework {

namespace {

/// Label rows of the wheels, apart.
constexpr float kWheelLabelRowStep = 0.8f;

} // namespace

void TelemetryChannelSet::RequireGraph() const {
    if (!graph) {
        throw std::invalid_argument("the telemetry page \"" + GetDisplayName() + "\" has no graph");
    }
}

// The graph is tested first, so a set that lacks everything reports the missing graph. Pages call
// this before they add channels, because the steps after it use all three pointers unchecked.
void TelemetryChannelSet::RequireAll() const {
    RequireGraph();
    if (!source || !settings) {
        throw std::invalid_argument("the telemetry page \"" + GetDisplayName() + "\" needs its vehicle and settings");
    }
}

void TelemetryChannelSet::ConfigureStandardView() {
    RequireGraph();
    graph->maxValue = 10.0f;
    graph->minValue = -0.5f;
}

void TelemetryChannelSet::ResetStandardView() {
    RequireGraph();
    // From -0.5 and 10.5 high, the window ends at 10, the same span as the range in
    // `ConfigureStandardView`.
    graph->SetViewRect(0.0f, -0.5f, 30.0f, 10.5f);
}

// The caller must have checked source and graph. The result keeps the order of the vehicle's
// wheels, and `SpeedAndWheelChannels::Sample` pairs channel and wheel by that index alone.
std::vector<GraphChannel*> TelemetryChannelSet::AddWheelChannels(std::size_t most,
                                                                 const std::function<Color(std::size_t)>& color,
                                                                 float scale, const char* format) {
    const std::span<WheelState> wheels = source->GetWheelStates();
    const std::size_t n = std::min(wheels.size(), most);
    std::vector<GraphChannel*> channels(n, nullptr);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string name =
            wheels[i].wheelCollider ? wheels[i].wheelCollider->GetGameObject().Name() : std::string("Wheel");
        GraphChannel& channel = graph->AddChannel(name, color(i), 0.0f);
        channel.displayValue = true;
        channel.scale = scale;
        channel.valueFormat = format;
        // Four wheels get the rows 3.4, 2.6, 1.8 and 1.0.
        channel.labelRow = static_cast<float>(n - 1 - i) * kWheelLabelRowStep + 1.0f;
        channels[i] = &channel;
    }
    return channels;
}

// Brake and clutch are set to show their latest value, while throttle and steering keep the
// default of not showing it; a page can change this through the returned pointers. The graph owns
// the channels, so the pointers last only until its channels are cleared.
TelemetryChannelSet::PedalChannels TelemetryChannelSet::AddPedalChannels() {
    PedalChannels pedals;
    pedals.throttle = &graph->AddChannel("Throttle", ColorPalette::At(9), 0.0f);
    pedals.throttle->labelRow = 2.6f;
    pedals.throttle->valueFormat = kPedalFormat;
    pedals.brake = &graph->AddChannel("Brake", ColorPalette::FromRgba(ColorPalette::At(0), 0.6f), 0.0f);
    pedals.brake->labelRow = 1.8f;
    pedals.brake->displayValue = true;
    pedals.brake->valueFormat = kPedalFormat;
    pedals.clutch = &graph->AddChannel("Clutch", ColorPalette::FromRgba(ColorPalette::At(5), 0.6f), 0.0f);
    pedals.clutch->displayValue = true;
    pedals.clutch->valueFormat = kPedalFormat;
    pedals.steering = &graph->AddChannel("Steering", ColorPalette::FromRgba(ColorPalette::At(8), 0.8f), 2.0f);
    // Scales the samples only: the level line stays at 2.0, which is already a graph value.
    pedals.steering->scale = 0.9f;
    pedals.steering->valueFormat = kPedalFormat;
    return pedals;
}

// Needs the pointers from `AddPedalChannels`; a default `PedalChannels` holds nulls. The steering
// is read from the vehicle's state slots and the three pedals from its input slots.
void TelemetryChannelSet::PedalChannels::Sample(const VehicleDataBus& bus, float now) const {
    steering->AddSample(now, VehicleDataBus::ToAnalogue(bus.Get(StateSlot::SteeringPosition)));
    throttle->AddSample(now, VehicleDataBus::ToAnalogue(bus.Get(InputSlot::Throttle)));
    brake->AddSample(now, VehicleDataBus::ToAnalogue(bus.Get(InputSlot::Brake)));
    clutch->AddSample(now, VehicleDataBus::ToAnalogue(bus.Get(InputSlot::Clutch)));
}

void TelemetryChannelSet::SpeedAndWheelChannels::Sample(
    VehicleController& vehicle, float now,
    const std::function<std::optional<float>(const WheelState&)>& valueOf) const {
    // The bus keeps speeds in thousandths of m/s.
    speed->AddSample(now, VehicleDataBus::ToPhysical(vehicle.dataBus.Get(StateSlot::Speed)) * kKmhPerMetrePerSecond);
    const std::span<WheelState> states = vehicle.GetWheelStates();
    // Both limits matter: there can be fewer channels than wheels, since `AddWheelChannels` stops
    // at `most`, and the vehicle's wheel count is read anew in each step. With six wheels and four
    // channels, the last two wheels are not plotted.
    for (std::size_t i = 0; i < wheels.size() && i < states.size(); ++i) {
        // An empty result differs from a value of 0: zero is stored and plotted, while an empty
        // one leaves this wheel without a sample and the other wheels still get theirs.
        if (const std::optional<float> value = valueOf(states[i])) {
            wheels[i]->AddSample(now, *value);
        }
    }
}

} // namespace sitework
