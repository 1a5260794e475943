#include "engine_api/input/input.h"
#include "hud/controls/virtual_input_button.h"
#include "hud/controls/virtual_joystick.h"
#include "hud_control_test_support.h"

namespace sitework {
namespace {

/// The keys and the controller drive the very axes that the on-screen controls write, so a machine reads them all
/// alike.
class OnScreenControlTest : public test::ControlTest {};

TEST_F(OnScreenControlTest, KeysAndTheControllerReachTheAxesOfTheControls) {
    GameObject& throttle = SpawnControl("ui/hud/hold_button", "VirtualInputButton: {axisName: Pedal}");
    throttle.GetComponent<VirtualInputButton>()->SetVisible(true, true);
    GameObject& stick = SpawnControl("ui/hud/joystick", "VirtualJoystick: {xAxisName: Swing, yAxisName: Stick}");
    stick.GetComponent<VirtualJoystick>()->SetVisible(true, true);
    for (const char* name : {"Pedal", "Steer", "Swing", "Stick", "Boom", "Bucket"}) {
        EXPECT_TRUE(Input::IsAxisDefined(name)) << name;
        EXPECT_EQ(Axis(name), 0) << name;
        EXPECT_TRUE(input->mapper.GetAxes().at(name).engineAxisDefined) << name;
    }

    engine::QueueInput(engine::KeyEvent{KeyCode::W, true});
    RunSeconds(1);
    EXPECT_FLOAT_EQ(Axis("Pedal"), 1) << "W is the throttle";
    EXPECT_FLOAT_EQ(Axis("Stick"), 1) << "and moves the stick out while working";
    engine::QueueInput(engine::KeyEvent{KeyCode::W, false});
    RunSeconds(1);
    EXPECT_EQ(Axis("Pedal"), 0);

    engine::QueueInput(engine::PadAxisEvent{engine::PadAxis::LeftX, -1});
    engine::QueueInput(engine::PadAxisEvent{engine::PadAxis::RightY, 0.6f});
    RunFrames();
    EXPECT_FLOAT_EQ(Axis("Swing"), -1);
    EXPECT_FLOAT_EQ(Axis("Steer"), -1);
    EXPECT_NEAR(Axis("Boom"), (0.6f - 0.19f) / 0.81f, 1e-5);

    // A thumb on the screen and the controller add up, and saturate.
    input->mapper.SetVirtualAxis("Swing", 0.5f);
    EXPECT_FLOAT_EQ(Axis("Swing"), -0.5f);
}

} // namespace
} // namespace sitework
