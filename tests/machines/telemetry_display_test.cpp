/*
 * Drives the truck's telemetry display through queued key events, as a player would, and reads
 * back its recording state, selected page, channels and labels. The display answers only while the
 * developer menu is enabled and the truck is driven, so each test settles the menu setting, spawns
 * the truck and activates it before it expects anything from the keys.
 */
#include "data/config/app_config.h"
#include "engine/input/input_event.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "machine_fixture.h"
#include "machines/core/machine.h"
#include "vehicle/telemetry/data_graph_view.h"
#include "vehicle/telemetry/telemetry_graph_display.h"
#include "vehicle/telemetry/wheel_load_page.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

class TelemetryDisplayTest : public MachineTest {
protected:
    TelemetryDisplayTest() {
        // Set for every test, since the setting lives in AppConfig rather than in the fixture and
        // one test below turns it off.
        AppConfig::SetDebugMenuEnabled(true);
        Spawn("name: Ground\nBoxCollider: {size: [200, 1, 200], center: [0, -0.5, 0]}");
        RunFrames(2);
    }
    // Press and release each get a frame of their own, so the same key can be pressed again
    // straight after.
    void Press(KeyCode key) {
        engine::QueueInput(engine::KeyEvent{key, true});
        RunFrames(1);
        engine::QueueInput(engine::KeyEvent{key, false});
        RunFrames(1);
    }
    void PressRecordKey() { Press(KeyCode::Keypad0); }
};

TEST_F(TelemetryDisplayTest, TheTrucksKeypadKeysShowItsPagesOnlyWhileItIsDriven) {
    Machine& truck = SpawnMachine("name: Truck\nprefab: machines/flatbed_truck\n");
    TelemetryGraphDisplay& display = PartOf<TelemetryGraphDisplay>(truck, "Body/Telemetry");
    PressRecordKey();
    EXPECT_FALSE(display.IsRecording()) << "a truck that nobody drives";

    truck.Activate();
    ASSERT_EQ(truck.GetState(), Machine::kDriving) << "a driven machine wakes driving";
    PressRecordKey();
    ASSERT_TRUE(display.IsRecording());
    EXPECT_TRUE(display.panel->IsActiveSelf());
    EXPECT_EQ(display.GetChannelSet().GetDisplayName(), "Drivetrain");
    Press(KeyCode::KeypadMinus);
    // Gives the new page time to gather the more than 40 samples checked below.
    RunSeconds(1);
    EXPECT_EQ(display.selection, 5) << "back from the first page to the last";
    EXPECT_EQ(display.GetChannelSet().GetDisplayName(), WheelLoadPage::GetName());
    // Channel 0 is the speed, so the wheels start at index 1: 1 + 6 makes the 7 channels.
    const auto& channels = display.GetGraph().GetChannels();
    ASSERT_EQ(channels.size(), 7u) << "the speed and the truck's six wheels";
    EXPECT_EQ(channels[1]->name, "Front Left Wheel");
    EXPECT_GT(channels[1]->GetSamples().size(), 40u);
    EXPECT_NE(display.BuildLabels().find("Front Left Wheel"), std::string::npos);
    // rfind with position 0 matches only at the very start, so the labels must open with the
    // page's number and title.
    EXPECT_EQ(display.BuildLabels().rfind("5 Wheel loads", 0), 0u);
    Press(KeyCode::KeypadPlus);
    EXPECT_EQ(display.selection, 0) << "past the last page to the first";
    Press(KeyCode::KeypadPeriod);
    EXPECT_TRUE(display.useLargeViewport);

    truck.Deactivate();
    // The display is given frames to notice that the truck is no longer driven; no key is pressed
    // to stop it.
    RunFrames(2);
    EXPECT_FALSE(display.IsRecording()) << "leaving the truck ends the recording";
    EXPECT_FALSE(display.panel->IsActiveSelf());
}

TEST_F(TelemetryDisplayTest, WithoutTheDeveloperMenuTheDisplayIsOff) {
    // Undoes the constructor's setting before the truck is spawned, so the display never sees the
    // menu enabled.
    AppConfig::SetDebugMenuEnabled(false);
    Machine& truck = SpawnMachine("name: Truck\nprefab: machines/flatbed_truck\n");
    TelemetryGraphDisplay& display = PartOf<TelemetryGraphDisplay>(truck, "Body/Telemetry");
    truck.Activate();
    PressRecordKey();
    // The component itself is disabled, even on a driven truck, and not merely deaf to the record
    // key.
    EXPECT_FALSE(display.IsEnabled());
    EXPECT_FALSE(display.IsRecording());
}

} // namespace
} // namespace sitework::test
