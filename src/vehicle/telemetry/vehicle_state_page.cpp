// The telemetry page of the engine: its load, its fuel per unit of work, power, torque and speed, with the gear and the
// vehicle's speed above them, all read from the vehicle-state channel of the data bus.
#include "vehicle/telemetry/vehicle_state_page.h"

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

// The display calls this first, then ResetView, then CreateChannels; this page takes the standard
// view for the first two.
void VehicleStatePage::ConfigureView() {
    ConfigureStandardView();
}

void VehicleStatePage::ResetView() {
    ResetStandardView();
}

// Fills the pointers that Sample writes through, so Sample must not run until this has succeeded;
// the display's ready flag sees to that. RequireAll stands before the first use of the graph and
// the settings.
void VehicleStatePage::CreateChannels() {
    RequireAll();
    load = &graph->AddChannel("Load", ColorPalette::At(10), 0.0f);
    load->scale = 0.9f;
    load->valueFormat = "{:.2f}";
    consumption = &graph->AddChannel("Fuel", ColorPalette::At(4), 1.0f);
    consumption->scale = 0.005f;
    consumption->valueFormat = "{:.0f} g/kWh";
    power = &graph->AddChannel("Power", ColorPalette::At(6) * 0.8f, 1.0f);
    // The range maps to a fixed height: with powerRange 100, 100 kW is 7 units high and 50 kW is
    // 3.5. Torque, engine speed, gear and road speed are scaled in the same way.
    power->scale = 7.0f / settings->powerRange;
    // Fuel, power, torque and engine speed share the position 1.0, so the last three get label
    // rows 0.8 apart.
    power->labelRow = 1.8f;
    power->valueFormat = "{:.0f} kW";
    torque = &graph->AddChannel("Torque", ColorPalette::At(9), 1.0f);
    torque->scale = 3.0f / settings->torqueRange;
    torque->labelRow = 2.6f;
    torque->valueFormat = "{:.0f} N m";
    rpm = &graph->AddChannel("Engine", ColorPalette::At(0), 1.0f);
    rpm->scale = 7.0f / settings->rpmRange;
    rpm->labelRow = 3.4f;
    rpm->valueFormat = kRpmFormat;
    gear = &graph->AddChannel("Gear", ColorPalette::At(4), 8.0f);
    gear->scale = 0.9f / static_cast<float>(settings->gearCount);
    gear->labelRow = 1.8f;
    gear->displayValue = true;
    gear->valueFormat = kGearFormat;
    speed = &graph->AddChannel("Speed", ColorPalette::At(7), 8.0f);
    // speedRange is in m/s but the samples are in km/h, so the range is converted as well.
    speed->scale = 2.0f / (settings->speedRange * kKmhPerMetrePerSecond);
    speed->valueFormat = kSpeedFormat;
}

// All samples of a step share one time. Engine speed and road speed are added unconditionally; the
// others may leave a gap.
void VehicleStatePage::Sample() {
    const VehicleDataBus& bus = source->dataBus;
    const float now = graph->Now();
    const auto physical = [&](StateSlot slot) { return VehicleDataBus::ToPhysical(bus.Get(slot)); };
    if (const float value = physical(StateSlot::EngineLoad); value >= 0.0f) {
        load->AddSample(now, value);
    }
    const float kilowatts = physical(StateSlot::EnginePower);
    // Grams a second over kW, times 3600, gives g/kWh: 5 g/s at 60 kW is 300. Zero power divides
    // to infinity or NaN and negative power gives a negative figure; the comparisons reject all of
    // these.
    if (const float perHour = physical(StateSlot::FuelRate) / kilowatts * kSecondsPerHour;
        perHour > 0.0f && perHour < kConsumptionLimit) {
        consumption->AddSample(now, perHour);
    }
    rpm->AddSample(now, physical(StateSlot::EngineRpm));
    if (const float value = physical(StateSlot::EngineTorque); value >= 0.0f) {
        torque->AddSample(now, value);
    }
    if (kilowatts >= 0.0f) {
        power->AddSample(now, kilowatts);
    }
    // No sample is added during a shift, so the curve shows no gear value from the middle of one.
    if (bus.Get(StateSlot::Shifting) == 0) {
        gear->AddSample(now, static_cast<float>(bus.Get(StateSlot::Gear)));
    }
    speed->AddSample(now, physical(StateSlot::Speed) * kKmhPerMetrePerSecond);
}

} // namespace sitework
