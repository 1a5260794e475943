/*
 * Checks the telemetry page that plots wheel loads and the graph it draws on. The fixture puts a
 * truck on flat ground and connects truck, graph and settings to the page before it makes the
 * channels. Data then runs from the truck's wheel states and data bus through a sample of the page
 * into the graph's channels, and ending a step moves the graph's clock on. The last test drives a
 * small graph by hand, without truck or page.
 */
#include "engine_api/rendering/texture2d.h"
#include "support/engine_test.h"
#include "vehicle/telemetry/data_graph_view.h"
#include "vehicle/telemetry/telemetry_graph_settings.h"
#include "vehicle/telemetry/telemetry_units.h"
#include "vehicle/telemetry/wheel_load_page.h"
#include "vehicle/vehicle_truck_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace sitework {
namespace {

/// The two-axle test truck standing on flat ground, its wheel load page set up on a graph.
class WheelLoadPageTest : public test::EngineTest {
protected:
    WheelLoadPageTest() {
        test::MakeFlatGround();
        rig.emplace(Vector3{0.0f, 0.1f, 0.0f});
        page.SetSource(rig->truck);
        page.SetGraph(&graph);
        page.SetSettings(&settings);
        page.ConfigureView();
        page.ResetView();
        page.CreateChannels();
    }

    std::optional<test::TruckRig> rig;
    // Declared before the page, which holds pointers to the graph and the settings, so both
    // outlive it.
    DataGraphView graph{60.0f, 0.02f};
    TelemetryGraphSettings settings;
    WheelLoadPage page;
};

TEST_F(WheelLoadPageTest, ASpeedChannelAndOneChannelAWheelWithTheFirstLabelHighest) {
    EXPECT_EQ(graph.maxValue, 10.0f);
    EXPECT_EQ(graph.minValue, -0.5f);
    // The height spans the whole range: 10 - (-0.5) = 10.5.
    EXPECT_EQ(graph.GetViewRect(), (Rect{0.0f, -0.5f, 30.0f, 10.5f}));
    ASSERT_EQ(graph.GetChannels().size(), 5u);
    EXPECT_NEAR(page.GetSpeedChannel()->scale, 7.0f / (50.0f * 3.6f), 1e-6f) << "the top speed in km/h plots at 7";
    ASSERT_EQ(page.GetWheelChannels().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const GraphChannel& wheel = *page.GetWheelChannels()[i];
        EXPECT_EQ(wheel.name, "Wheel");
        // Rows are 0.8 apart and end at 1: the first of four wheels gets 3 x 0.8 + 1 = 3.4, the
        // last 1.0.
        EXPECT_FLOAT_EQ(wheel.labelRow, (3.0f - static_cast<float>(i)) * 0.8f + 1.0f);
        EXPECT_FLOAT_EQ(wheel.color.a, WheelLoadPage::kWheelAlpha);
        // A wheel that carried the whole body would plot at 10, the top of the range.
        EXPECT_FLOAT_EQ(wheel.scale, 10.0f / test::TruckRig::kBodyMass);
    }

    // More wheels than colours: the colour table bounds the channels.
    graph.ClearChannels();
    // The graph keeps its channels until they are cleared, so the old set goes before the page
    // makes one for eight wheels.
    rig->truck->SetWheelCount(8);
    page.CreateChannels();
    EXPECT_EQ(page.GetWheelChannels().size(), WheelLoadPage::kWheelColors.size());
    EXPECT_FLOAT_EQ(page.GetWheelChannels().back()->labelRow, 1.0f);
}

TEST_F(WheelLoadPageTest, StandingWheelsReportTheirLoadInKilogramsAndWheelsInTheAirNone) {
    // The truck has to settle first: only at rest do the wheel loads add up to its weight.
    RunSeconds(2);
    page.Sample();
    graph.EndStep();
    const float busSpeed = VehicleDataBus::ToPhysical(rig->truck->dataBus.Get(StateSlot::Speed));
    EXPECT_FLOAT_EQ(page.GetSpeedChannel()->Latest().value, busSpeed * 3.6f) << "km/h from the bus's mm/s";
    float total = 0.0f;
    for (const GraphChannel* wheel : page.GetWheelChannels()) {
        ASSERT_TRUE(wheel->HasSamples());
        total += wheel->Latest().value;
    }
    // The wheel states carry body-scale forces: the body's mass in body units at 1 g, in kilograms-force.
    EXPECT_NEAR(total, test::TruckRig::kBodyMass * 9.81f * telemetry_units::kNewtonsToKilograms, 3.0f);

    // Set by hand with no simulation step before the sample, which would work the flag out again.
    rig->truck->GetWheelStates()[0].grounded = false;
    page.Sample();
    EXPECT_EQ(page.GetWheelChannels()[0]->GetSamples().size(), 1u) << "no sample for a wheel off the ground";
    EXPECT_EQ(page.GetWheelChannels()[1]->GetSamples().size(), 2u);
}

TEST(DataGraphView, KeepsItsHistoryFollowsTheNewestSamplesAndClipsToItsRange) {
    // One second at 0.25 s a step leaves room for four samples, so of the values 0 to 7 only 4 to
    // 7 remain.
    DataGraphView graph(1.0f, 0.25f);
    graph.maxValue = 1.0f;
    graph.minValue = 0.0f;
    graph.SetViewRect(0.0f, 0.0f, 0.5f, 1.0f);
    GraphChannel& channel = graph.AddChannel("Line", Color{1, 0, 0, 1}, 0.5f);
    for (int i = 0; i < 8; ++i) {
        channel.AddSample(graph.Now(), static_cast<float>(i));
        graph.EndStep();
    }
    EXPECT_EQ(channel.GetSamples().size(), 4u) << "one second of quarter-second samples";
    graph.FollowLatest();
    // After eight steps the clock stands at 2.0 s; a view 0.5 s wide that ends there starts at
    // 1.5.
    EXPECT_FLOAT_EQ(graph.GetViewRect().x, 1.5f);

    Texture2D picture(16, 8);
    graph.Draw(picture);
    // The line runs at the top of the range: the samples above it are clipped there.
    EXPECT_EQ(picture.GetPixel(0, 7), (Color{1, 0, 0, 1}));
    // Sixteen pixels cover 0.5 s from 1.5 s on, and the newest sample, at 1.75 s, falls near pixel
    // 8, so columns 0 and 3 both lie on the line.
    EXPECT_EQ(picture.GetPixel(3, 7), (Color{1, 0, 0, 1}));
    EXPECT_NE(picture.GetPixel(3, 2), (Color{1, 0, 0, 1})) << "nothing drawn below the line";
    channel.valueFormat = "{:.1f} kg";
    // The text shows the sample as it was added, 7, and not the plotted 7 x 0.5 = 3.5.
    EXPECT_EQ(channel.FormatLatest(), "7.0 kg");
    channel.valueFormat = "{:q}";
    EXPECT_EQ(channel.FormatLatest(), "7.00") << "a bad format falls back to a plain number";
}

} // namespace
} // namespace sitework
