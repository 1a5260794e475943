/*
 * Checks what the telemetry pages draw from a truck: which channels they add, how bus integers
 * become plotted values, and when a sample is left out. The fixture owns the truck, the graph and
 * the settings, and SetUp attaches a page to them. A test then writes values to the data bus or
 * the wheel states and calls Sample itself. No engine step runs between the two, so the truck
 * cannot overwrite the values before the page reads them.
 */
#include "support/engine_test.h"
#include "vehicle/core/vehicle_data_bus.h"
#include "vehicle/core/vehicle_wheel_collider.h"
#include "vehicle/telemetry/data_graph_view.h"
#include "vehicle/telemetry/drivetrain_telemetry_channels.h"
#include "vehicle/telemetry/suspension_page.h"
#include "vehicle/telemetry/telemetry_graph_settings.h"
#include "vehicle/telemetry/vehicle_state_page.h"
#include "vehicle/telemetry/vehicle_telemetry_channels.h"
#include "vehicle/telemetry/wheel_speed_graph_page.h"
#include "vehicle/vehicle_truck_rig.h"

#include <gtest/gtest.h>

#include <optional>

namespace sitework {
namespace {

/// The two-axle test truck standing on flat ground, and a graph for one page at a time.
class TelemetryPagesTest : public test::EngineTest {
protected:
    // The second of running lets the truck come to rest on its wheels, which the suspension test
    // needs for a grounded wheel.
    TelemetryPagesTest() {
        test::MakeFlatGround();
        rig.emplace(Vector3{0.0f, 0.1f, 0.0f});
        RunSeconds(1);
    }

    // Source, graph and settings go in before the view is configured and the channels are created,
    // because CreateChannels throws for a page without its vehicle. The channels are added to the
    // shared graph, so a test that sets up a second page has to clear it first. The page keeps
    // pointers to fixture members, which outlive a page local to the test.
    template <class Page>
    Page& SetUp(Page& page) {
        page.SetSource(rig->truck);
        page.SetGraph(&graph);
        page.SetSettings(&settings);
        page.ConfigureView();
        page.ResetView();
        page.CreateChannels();
        return page;
    }

    VehicleDataBus& Bus() { return rig->truck->dataBus; }

    std::optional<test::TruckRig> rig;
    DataGraphView graph{60.0f, 0.02f};
    TelemetryGraphSettings settings;
};

TEST_F(TelemetryPagesTest, TheDrivingPagePlotsSpeedPedalsAndAccelerationInG) {
    VehicleTelemetryChannels page;
    SetUp(page);
    EXPECT_EQ(graph.GetChannels().size(), 7u);
    EXPECT_EQ(graph.GetViewRect(), (Rect{0.0f, -0.5f, 30.0f, 10.5f}));
    // The bus carries integers: speed in thousandths, so 10000 is 10 m/s or 36 km/h, and pedals
    // with 10000 for fully pressed.
    Bus().Set(StateSlot::Speed, 10000);
    Bus().Set(InputSlot::Throttle, 10000);
    page.Sample();
    EXPECT_FLOAT_EQ(page.GetSpeedChannel()->Latest().value, 36.0f) << "10 m/s";
    EXPECT_FLOAT_EQ(page.GetThrottleChannel()->Latest().value, 1.0f);
    EXPECT_NEAR(page.GetLongitudinalChannel()->Latest().value, rig->truck->GetAcceleration().z / 9.807f, 1e-6f);
    // A speed of 50 m/s, which is 180 km/h, is drawn 7 graph units high.
    EXPECT_FLOAT_EQ(page.GetSpeedChannel()->scale, 7.0f / (50.0f * 3.6f));
}

TEST_F(TelemetryPagesTest, TheDrivetrainPageSkipsTheGearWhileTheGearboxShifts) {
    DrivetrainTelemetryChannels page;
    SetUp(page);
    EXPECT_EQ(graph.GetViewRect(), (Rect{0.0f, -0.5f, 30.0f, 12.5f}));
    // Engine speed is in thousandths as well, so 2000000 reads as 2000 rpm.
    Bus().Set(StateSlot::EngineRpm, 2000000);
    Bus().Set(StateSlot::Gear, 3);
    page.Sample();
    // The second sample is taken in mid-shift. The engine speed channel gets both samples, while
    // the gear channel keeps the one from before the shift.
    Bus().Set(StateSlot::Shifting, 1);
    page.Sample();
    EXPECT_FLOAT_EQ(page.GetEngineSpeedChannel()->Latest().value, 2000.0f);
    EXPECT_EQ(page.GetEngineSpeedChannel()->GetSamples().size(), 2u);
    EXPECT_EQ(page.GetGearChannel()->GetSamples().size(), 1u);
    // Fifth gear is drawn 0.9 units high, which keeps the trace within a row of its own.
    EXPECT_FLOAT_EQ(page.GetGearChannel()->scale, 0.9f / 5.0f);
}

TEST_F(TelemetryPagesTest, TheEnginePageDropsValuesThatMeanNothing) {
    VehicleStatePage page;
    SetUp(page);
    ASSERT_EQ(graph.GetChannels().size(), 7u);
    struct Case {
        int load;
        int fuel;
        int power;
        bool loadSampled;
        bool fuelSampled;
    };
    // Fuel 0.02 a second over 100 kW is 0.72 an hour a kW; 0.2 over 1 kW is 720, past the limit.
    for (const Case& c : {Case{500, 20, 100000, true, true}, Case{-1, 200, 1000, false, false},
                          Case{0, 0, 100000, true, false}, Case{0, 20, -5000, true, false}}) {
        // A load of -1 is dropped while 0 is a real reading. Consumption needs fuel above zero and
        // positive power: without fuel, or with the engine at -5000, there is no sample.
        Bus().Set(StateSlot::EngineLoad, c.load);
        Bus().Set(StateSlot::FuelRate, c.fuel);
        Bus().Set(StateSlot::EnginePower, c.power);
        // Samples pile up over the cases, so each case compares with the counts from just before
        // its own Sample.
        const std::size_t loads = page.GetLoadChannel()->GetSamples().size();
        const std::size_t fuels = page.GetConsumptionChannel()->GetSamples().size();
        page.Sample();
        EXPECT_EQ(page.GetLoadChannel()->GetSamples().size(), loads + (c.loadSampled ? 1 : 0)) << c.load;
        EXPECT_EQ(page.GetConsumptionChannel()->GetSamples().size(), fuels + (c.fuelSampled ? 1 : 0)) << c.fuel;
    }
    // Only the first case passes the consumption checks, so the front sample is its: 0.02 x 3600 /
    // 100 = 0.72.
    EXPECT_FLOAT_EQ(page.GetConsumptionChannel()->GetSamples().front().value, 0.72f);
    EXPECT_TRUE(page.GetGearChannel()->displayValue);
}

TEST_F(TelemetryPagesTest, WheelPagesGiveOneChannelAWheelWithTheFirstLabelHighest) {
    WheelSpeedGraphPage speeds;
    SetUp(speeds);
    ASSERT_EQ(speeds.GetWheelChannels().size(), 4u);
    // Four rows spaced 0.8 apart, with the last wheel at 1.0 and the first at the top.
    const float rows[] = {3.4f, 2.6f, 1.8f, 1.0f};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(speeds.GetWheelChannels()[i]->labelRow, rows[i]);
    }
    rig->truck->GetWheelStates()[0].angularVelocity = 10.0f;
    speeds.Sample();
    const float radius = rig->truck->wheels[0]->radius;
    // Plots the rim speed in km/h: angular velocity times radius gives metres a second, and 3.6
    // converts it.
    EXPECT_FLOAT_EQ(speeds.GetWheelChannels()[0]->Latest().value, 10.0f * radius * 3.6f);

    // Both pages draw on the same graph, so the wheel speed channels go before the suspension page
    // adds its own.
    graph.ClearChannels();
    SuspensionPage suspension;
    SetUp(suspension);
    ASSERT_EQ(suspension.GetWheelChannels().size(), 4u);
    EXPECT_FLOAT_EQ(suspension.GetWheelChannels()[0]->scale, 10.0f / 250.0f);
    WheelState& wheel = rig->truck->GetWheelStates()[1];
    ASSERT_TRUE(wheel.grounded);
    suspension.Sample();
    // The plotted value is the travel left, in millimetres: 0.2 of suspension distance compressed
    // by 0.05 would read 150.
    EXPECT_FLOAT_EQ(suspension.GetWheelChannels()[1]->Latest().value,
                    (rig->truck->wheels[1]->suspensionDistance - wheel.compression) * 1000.0f);
    // The reference points into the truck's own state, so the page sees the change on its next
    // Sample. The speed channel does not depend on the wheel and gets its second sample all the
    // same.
    wheel.grounded = false;
    suspension.Sample();
    EXPECT_EQ(suspension.GetWheelChannels()[1]->GetSamples().size(), 1u) << "no sample for a wheel off the ground";
    EXPECT_EQ(suspension.GetSpeedChannel()->GetSamples().size(), 2u);
}

TEST_F(TelemetryPagesTest, APageWithoutItsVehicleRefusesToSetUp) {
    VehicleTelemetryChannels page;
    // Graph and settings are given, so the missing vehicle is the only reason left for the
    // exception.
    page.SetGraph(&graph);
    page.SetSettings(&settings);
    EXPECT_THROW(page.CreateChannels(), std::invalid_argument);
}

} // namespace
} // namespace sitework
