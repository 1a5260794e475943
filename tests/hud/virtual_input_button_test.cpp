/*
 * Presses on-screen hold buttons and checks what reaches the input mapper: an axis that ramps
 * towards a target while held, or a key that is down for as long as the button is. Showing a
 * button registers its axis or key, and hiding or deactivating it takes that away again, held or
 * not. The helper runs frames after each step so that the queued input is handled before a test
 * reads the result.
 */
#include "hud/controls/virtual_input_button.h"
#include "hud_control_test_support.h"

namespace sitework {
namespace {

class VirtualInputButtonTest : public test::ControlTest {
protected:
    VirtualInputButton& SpawnButton(std::string_view components) {
        object = &SpawnControl("ui/hud/hold_button", components);
        VirtualInputButton& button = *object->GetComponent<VirtualInputButton>();
        button.SetVisible(true, true);
        RunFrames();
        return button;
    }

    void PressButton() {
        MoveTo(CenterOf(RectTransform::Of(*object)));
        RunFrames();
        Press();
        RunFrames();
    }

    GameObject* object = nullptr;
};

TEST_F(VirtualInputButtonTest, HoldingRampsTheAxisAndLettingGoDropsItAtOnce) {
    VirtualInputButton& button = SpawnButton("VirtualInputButton: {axisName: Pedal}");
    PressButton();
    ASSERT_TRUE(button.IsHeld());
    // The frames run by the press may already have moved the axis, so the ramp is measured from
    // here: 0.2 seconds at 3 a second adds 0.6.
    const float start = Axis("Pedal");
    RunSeconds(0.2);
    EXPECT_NEAR(Axis("Pedal") - start, 0.6f, 1e-4) << "3 a second";
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(Axis("Pedal"), 1) << "and no further than the target";
    Release();
    RunFrames();
    EXPECT_FALSE(button.IsHeld());
    EXPECT_EQ(Axis("Pedal"), 0);
}

TEST_F(VirtualInputButtonTest, ABrakeRampsDownToItsNegativeTarget) {
    SpawnButton("VirtualInputButton: {axisName: Pedal, targetValue: -1, rampSpeed: 2}");
    PressButton();
    // At 2 a second the target of -1 is reached after about half a second; the rest shows that the
    // axis stops there.
    RunSeconds(1);
    EXPECT_FLOAT_EQ(Axis("Pedal"), -1);
}

TEST_F(VirtualInputButtonTest, AButtonTakenAwayWhileHeldDoesNotRampWhenItComesBack) {
    VirtualInputButton& button = SpawnButton("VirtualInputButton: {axisName: Boom}");
    PressButton();
    RunSeconds(0.1);
    button.SetVisible(false, true);
    EXPECT_FALSE(input->mapper.HasAxis("Boom")) << "removed, without a release";
    EXPECT_FALSE(button.IsHeld());
    // The finger lifts while the button is hidden, so the button has to drop its held state on
    // hiding and cannot wait for a release.
    Release();
    RunFrames();
    button.SetVisible(true, true);
    RunSeconds(0.5);
    EXPECT_EQ(Axis("Boom"), 0) << "no finger is on it";
}

TEST_F(VirtualInputButtonTest, AKeyButtonPressesItsKeyWhileHeld) {
    VirtualInputButton& button = SpawnButton("VirtualInputButton: {inputMode: Key, keyCode: 32}");
    ASSERT_TRUE(input->mapper.HasKey(KeyCode::Space));
    PressButton();
    EXPECT_TRUE(input->mapper.GetKey(KeyCode::Space));
    Release();
    RunFrames();
    EXPECT_FALSE(input->mapper.GetKey(KeyCode::Space));
    button.SetActive(false);
    EXPECT_FALSE(input->mapper.HasKey(KeyCode::Space));
}

TEST_F(VirtualInputButtonTest, WithoutAModeItComplainsAndTriesAgainOnEveryShow) {
    VirtualInputButton& button = SpawnButton("VirtualInputButton: {inputMode: NotConfigured}");
    EXPECT_FALSE(button.IsInitialized());
    EXPECT_EQ(TakeErrors().size(), 2u) << "once for showing, once for activating";
    // Taking the errors above emptied the list, so this counts the new one alone: shown without
    // being activated, it complains once.
    button.SetVisible(true, false);
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(VirtualInputButtonTest, TwoControlsOnOneAxisWriteOneValue) {
    SpawnButton("VirtualInputButton: {axisName: Pedal}");
    GameObject& brake = SpawnControl("ui/hud/hold_button", "VirtualInputButton: {axisName: Pedal, targetValue: -1}");
    brake.GetComponent<VirtualInputButton>()->SetVisible(true, true);
    // The brake was spawned without the helper, so object still refers to the first button and
    // that is the one pressed. The idle brake must not write its own rest value over the shared
    // axis.
    PressButton();
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(Axis("Pedal"), 1);
    Release();
    RunFrames();
    EXPECT_EQ(Axis("Pedal"), 0);
}

} // namespace
} // namespace sitework
