/*
 * Moves an on-screen stick by touch and by mouse, then compares the axes it writes with the place
 * of its knob and the colours of its arrows. Offsets are measured from the stick's centre, which
 * is stored when the stick is spawned. Axes and knob are limited differently: each axis is worked
 * out from its own coordinate, while the knob of a two-axis stick is kept on a circle.
 */
#include "engine_api/canvas/image.h"
#include "hud/controls/virtual_joystick.h"
#include "hud_control_test_support.h"

namespace sitework {
namespace {

class VirtualJoystickTest : public test::ControlTest {
protected:
    VirtualJoystick& SpawnStick(std::string_view components = "") {
        GameObject& object = SpawnControl("ui/hud/joystick", components);
        VirtualJoystick& stick = *object.GetComponent<VirtualJoystick>();
        stick.SetVisible(true, true);
        center = CenterOf(RectTransform::Of(object));
        RunFrames();
        return stick;
    }

    // Queues one event for finger 0 and runs frames so that it has been handled on return. A drag
    // has to start with Began before any Moved.
    void Touch(TouchPhase phase, Vector2 offset) {
        engine::QueueInput(engine::TouchEvent{0, phase, center + offset});
        RunFrames();
    }

    Vector2 Knob(const VirtualJoystick& stick) { return RectTransform::Of(*stick.knob).AnchoredPosition(); }

    Vector2 center;
};

TEST_F(VirtualJoystickTest, AThumbDragMovesBothAxesAndTheKnobSpringsBack) {
    VirtualJoystick& stick = SpawnStick("VirtualJoystick: {xAxisName: Swing, yAxisName: Stick}");
    // The offsets below are chosen for this radius, so another value would make the expected
    // numbers meaningless.
    ASSERT_EQ(stick.radius, 80);
    Touch(TouchPhase::Began, {0, 0});
    EXPECT_EQ(Axis("Swing"), 0);

    struct Case {
        Vector2 offset;
        float x;
        float y;
    };
    // An offset is divided by the radius, then 0.15 of dead zone is taken off and the rest
    // stretched back to full range: 40 / 80 = 0.5 gives 0.35 / 0.85, about 0.41. The first case
    // gives 0.1 and 0.0625, both inside the dead zone.
    for (const Case& step : {Case{{8, -5}, 0, 0},             // inside the dead zone on both axes
                             Case{{80, 0}, 1, 0},             // the edge of the travel
                             Case{{40, 0}, 0.35f / 0.85f, 0}, // half way, past the dead zone
                             Case{{200, 0}, 1, 0},            // beyond the pad it stays at the edge
                             Case{{-40, -80}, -0.35f / 0.85f, -1}}) {
        Touch(TouchPhase::Moved, step.offset);
        EXPECT_NEAR(Axis("Swing"), step.x, 1e-4) << step.offset.x << " " << step.offset.y;
        EXPECT_NEAR(Axis("Stick"), step.y, 1e-4) << step.offset.x << " " << step.offset.y;
    }

    // A corner gives full travel on both axes while the knob stays on the circle.
    Touch(TouchPhase::Moved, {80, 80});
    EXPECT_FLOAT_EQ(Axis("Swing"), 1);
    EXPECT_FLOAT_EQ(Axis("Stick"), 1);
    // The finger is about 113 from the centre, so the knob is pulled back along the same diagonal
    // to 80, which is about 56.6 on each axis.
    EXPECT_NEAR(Knob(stick).x, 80 * 0.70711f, 0.01f);
    EXPECT_NEAR(Knob(stick).y, 80 * 0.70711f, 0.01f);
    EXPECT_EQ(stick.iconXPositive->GetColor(), stick.brightIconColour);
    EXPECT_EQ(stick.iconXNegative->GetColor(), stick.dimIconColour);

    Touch(TouchPhase::Ended, {80, 80});
    EXPECT_EQ(Axis("Swing"), 0);
    EXPECT_EQ(Axis("Stick"), 0);
    EXPECT_EQ(Knob(stick), Vector2(0, 0));
    EXPECT_EQ(stick.knob->GetColor(), stick.idleColour);
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(VirtualJoystickTest, TheMouseDragsItAsAFingerWould) {
    SpawnStick("VirtualJoystick: {axisMode: XOnly, xAxisName: Steer}");
    MoveTo(center);
    RunFrames();
    Press();
    RunFrames();
    // The 30 upwards has no part in the result, as this stick writes x alone.
    MoveTo(center + Vector2(-80, 30));
    RunFrames();
    EXPECT_FLOAT_EQ(Axis("Steer"), -1);
    Release();
    RunFrames();
    EXPECT_EQ(Axis("Steer"), 0);
}

TEST_F(VirtualJoystickTest, AOneAxisStickLeavesTheOtherCoordinateWhereTheFingerIs) {
    VirtualJoystick& stick = SpawnStick("VirtualJoystick: {axisMode: YOnly, yAxisName: Boom}");
    Touch(TouchPhase::Began, {0, 0});
    Touch(TouchPhase::Moved, {50, 80});
    EXPECT_FLOAT_EQ(Axis("Boom"), 1);
    EXPECT_FALSE(input->mapper.HasAxis(OnScreenControl::kStandardAxisX)) << "x is not written";
    // The finger is about 94 from the centre, yet the knob is not pulled back to the circle of 80:
    // y is within its travel and x simply follows the finger.
    EXPECT_NEAR(Knob(stick).x, 50, 0.01f);
    EXPECT_NEAR(Knob(stick).y, 80, 0.01f);
}

TEST_F(VirtualJoystickTest, AHeldAxisKeepsItsArrowDimAndPairZeroHidesTheArrows) {
    VirtualJoystick& stick = SpawnStick("VirtualJoystick: {xAxisName: Swing, yAxisName: Stick}");
    stick.SetAxisMarkers("Swing", true);
    // This name matches neither axis of the stick, so no marker may appear for it.
    stick.SetAxisMarkers("Elsewhere", true);
    EXPECT_TRUE(stick.markerXPositive->IsEnabled());
    EXPECT_FALSE(stick.markerYPositive->IsEnabled());
    Touch(TouchPhase::Began, {0, 0});
    Touch(TouchPhase::Moved, {80, 80});
    // Swing is at full travel here, which would light its arrow if the axis were not marked; Stick
    // is unmarked and lights as usual.
    EXPECT_EQ(stick.iconXPositive->GetColor(), stick.dimIconColour) << "the machine holds x";
    EXPECT_EQ(stick.markerXPositive->GetColor(), stick.dimIconColour);
    EXPECT_EQ(stick.iconYPositive->GetColor(), stick.brightIconColour);
    Touch(TouchPhase::Ended, {80, 80});

    // A 0 for one axis hides that axis's arrows, and the other axis keeps its own.
    stick.SetAxisIcons(0, 3, false);
    EXPECT_FALSE(stick.iconXNegative->IsEnabled());
    EXPECT_TRUE(stick.iconYPositive->IsEnabled());
    const auto icons = stick.LastIcons();
    // The pair 0, 0 hides the arrows without being remembered, so LastIcons still returns the pair
    // set before it.
    stick.SetAxisIcons(0, 0, false);
    EXPECT_EQ(stick.LastIcons(), icons);
    EXPECT_FALSE(stick.iconYNegative->IsEnabled());
}

TEST_F(VirtualJoystickTest, DeactivatingResetsTheStickAndTakesItsAxesAway) {
    VirtualJoystick& stick = SpawnStick("VirtualJoystick: {xAxisName: Swing, yAxisName: Stick}");
    ASSERT_TRUE(input->mapper.HasAxis("Swing"));
    Touch(TouchPhase::Began, {0, 0});
    Touch(TouchPhase::Moved, {80, 0});
    // The finger is still down at this point, so the reset cannot rely on an Ended event.
    stick.SetVisible(false, true);
    EXPECT_FALSE(input->mapper.HasAxis("Swing"));
    EXPECT_FALSE(input->mapper.HasAxis("Stick"));
    EXPECT_EQ(Knob(stick), Vector2(0, 0));
    stick.SetVisible(true, true);
    EXPECT_EQ(Axis("Swing"), 0);
}

TEST_F(VirtualJoystickTest, AStickWithoutAKnobRemovesItself) {
    // A Ref instead of a plain pointer, since it turns false once the object is gone and can be
    // tested after the removal.
    const Ref<GameObject> object = &SpawnControl("ui/hud/joystick", "VirtualJoystick: {knob: null}");
    object->GetComponent<VirtualJoystick>()->SetVisible(true, true);
    EXPECT_EQ(TakeErrors().size(), 1u);
    // The object is removed by the time these frames have run; the error is already there before
    // them.
    RunFrames();
    EXPECT_FALSE(object);
}

} // namespace
} // namespace sitework
