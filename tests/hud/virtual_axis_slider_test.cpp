/*
 * Drives an on-screen lever by pointer and by setting its slider directly, and compares the
 * slider's value with the input axis it writes. The lever must be made visible before use, and
 * hiding it puts the slider back to 0 and removes the axis.
 */
#include "engine_api/canvas/widgets/slider.h"
#include "hud/controls/virtual_axis_slider.h"
#include "hud_control_test_support.h"

namespace sitework {
namespace {

class VirtualAxisSliderTest : public test::ControlTest {
protected:
    VirtualAxisSlider& SpawnLever(std::string_view components) {
        object = &SpawnControl("ui/hud/axis_slider", components);
        VirtualAxisSlider& lever = *object->GetComponent<VirtualAxisSlider>();
        lever.SetVisible(true, true);
        RunFrames();
        return lever;
    }

    GameObject* object = nullptr;
};

TEST_F(VirtualAxisSliderTest, DraggingSetsTheAxisAndLettingGoReturnsItToRest) {
    VirtualAxisSlider& lever = SpawnLever("VirtualAxisSlider: {axisName: Boom}");
    const Vector2 middle = CenterOf(RectTransform::Of(*object));
    MoveTo(middle);
    RunFrames();
    Press();
    RunFrames();
    // A drag of 200 goes far enough to reach the end of the slider, where both values stop at 1.
    MoveTo(middle + Vector2(0, 200));
    RunFrames();
    EXPECT_FLOAT_EQ(Axis("Boom"), 1);
    EXPECT_FLOAT_EQ(lever.slider->Value(), 1);
    Release();
    RunFrames();
    EXPECT_EQ(lever.slider->Value(), 0);
    EXPECT_EQ(Axis("Boom"), 0);
}

// Below zero the value is doubled and held at -1: -0.2 gives -0.4, while -0.8 would give -1.6 and
// ends at -1. Above zero it passes unchanged.
TEST_F(VirtualAxisSliderTest, AnAsymmetricLeverCountsItsLowerHalfDouble) {
    VirtualAxisSlider& lever = SpawnLever("VirtualAxisSlider: {axisName: Boom, symmetric: false}");
    for (const auto& [value, axis] : {std::pair{-0.5f, -1.0f}, {-0.8f, -1.0f}, {-0.2f, -0.4f}, {0.6f, 0.6f}}) {
        lever.slider->SetValue(value);
        EXPECT_FLOAT_EQ(Axis("Boom"), axis) << value;
    }
}

TEST_F(VirtualAxisSliderTest, DeactivatingReturnsTheLeverBeforeItsAxisGoes) {
    VirtualAxisSlider& lever = SpawnLever("VirtualAxisSlider: {axisName: Boom}");
    lever.slider->SetValue(0.7f);
    // Checked without running a frame: the reset happens within the call.
    lever.SetVisible(false, true);
    EXPECT_EQ(lever.slider->Value(), 0);
    EXPECT_FALSE(input->mapper.HasAxis("Boom"));
    EXPECT_FALSE(lever.slider->IsInteractable());
}

} // namespace
} // namespace sitework
