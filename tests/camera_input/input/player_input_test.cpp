/*
 * Drives PlayerInput with simulated touches, wheel turns and acceleration, and checks what it
 * reports to the game. Gestures on the same object feed PlayerInput, whose callbacks pass on drags
 * and pinches that the fixture logs as text; tilt, pointer and picking tests call its methods
 * directly instead. The game flags are shared static state that decides which reports get through,
 * so the fixture sets them before a test and clears them afterwards. Input takes effect only once
 * frames have run.
 */
#include "camera_input/camera/game_camera_controller.h"
#include "camera_input/gestures/long_press_gesture.h"
#include "camera_input/gestures/press_gesture.h"
#include "camera_input/gestures/release_gesture.h"
#include "camera_input/gestures/screen_transform_gesture.h"
#include "camera_input/gestures/standard_input_source.h"
#include "camera_input/gestures/tap_gesture.h"
#include "camera_input/input/player_input.h"
#include "camera_input/input/tilt_axis_control.h"
#include "data/config/game_flags.h"
#include "data/config/game_options.h"
#include "engine/input/input_event.h"
#include "engine_api/input/input.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/screen.h"
#include "engine_api/time/time.h"
#include "support/engine_test.h"
#include "ui/context_menu/context_menu.h"
#include "ui/context_menu/context_menu_provider.h"

#include <fmt/format.h>

namespace sitework {
namespace {

/// A player input with every gesture wired, in game, that writes down what its callbacks say.
class PlayerInputTest : public test::EngineTest {
protected:
    PlayerInputTest() {
        // The flags are static and may hold values from before, so they are cleared first and then
        // only the in-game flag is set.
        GameFlags::Set(0);
        GameFlags::SetInGame(true);
        GameObject& object = GameObject::Create("Player Input");
        object.AddComponent<StandardInputSource>();
        input = &object.AddComponent<PlayerInput>();
        // One gesture serves as both drag and pinch, so a single change of the fingers can reach
        // PlayerInput as either.
        input->dragGesture = input->pinchGesture = &object.AddComponent<ScreenTransformGesture>();
        input->tapGesture = &object.AddComponent<TapGesture>();
        input->pressGesture = &object.AddComponent<PressGesture>();
        input->releaseGesture = &object.AddComponent<ReleaseGesture>();
        input->longPressGesture = &object.AddComponent<LongPressGesture>();
        input->OnDrag().Add([this](const GestureMotion& m) { Hear("drag", m); });
        input->OnTwoFingerDrag().Add([this](const GestureMotion& m) { Hear("two", m); });
        input->OnPinch().Add([this](const GestureMotion& m) { Hear("pinch", m); });
        input->OnPress().Add([this](const GesturePoint&) { heard.push_back("press"); });
        input->OnRelease().Add([this](const GesturePoint&) { heard.push_back("release"); });
        input->OnTap().Add([this](const GesturePoint&) { heard.push_back("tap"); });
        // The frames run before a test queues input; the interface layer, for one, is set only
        // when the scene starts.
        RunFrames(3);
    }

    ~PlayerInputTest() override { GameFlags::Set(0); }

    // Three decimals make the text comparable by equality: a drag over a tenth of the width is
    // "drag 0.100 0.000".
    void Hear(std::string_view what, const GestureMotion& motion) {
        heard.push_back(fmt::format("{} {:.3f} {:.3f}", what, motion.delta.x, motion.delta.y));
    }
    std::vector<std::string> Take() { return std::exchange(heard, {}); }

    static void Finger(int id, TouchPhase phase, Vector2 position) {
        engine::QueueInput(engine::TouchEvent{id, phase, position});
    }
    // The name is shared with the engine class. Screen::Width() still finds that class, since only
    // types and namespaces count before ::, while Screen() in a test calls this method.
    static Vector2 Screen() { return {float(Screen::Width()), float(Screen::Height())}; }

    Ref<PlayerInput> input;
    std::vector<std::string> heard;
};

using Heard = std::vector<std::string>;

TEST_F(PlayerInputTest, StartsWithItsSettingsAndTheInterfaceLayer) {
    EXPECT_FLOAT_EQ(input->tiltSteerRate, 2.0f);
    EXPECT_FLOAT_EQ(input->tiltSteerDeadZone, 0.15f);
    EXPECT_FLOAT_EQ(input->maxForwardTilt, 42);
    EXPECT_FLOAT_EQ(input->maxSideTilt, 42);
    EXPECT_TRUE(input->smoothTilt);
    EXPECT_EQ(input->GetUiLayer(), PlayerInput::kInterfaceLayer) << "set when the scene starts";
    // The static accessor must lead to the mapper of this very component, not to a copy.
    EXPECT_EQ(&PlayerInput::GetAxisMapper(), &input->Mapper());
}

TEST_F(PlayerInputTest, TiltReadsAsAShareOfItsRangeWhichTheSensitivityNarrows) {
    // Without smoothing the axis follows the current acceleration, so one frame per case is
    // enough.
    input->smoothTilt = false;
    struct Case {
        float accelerationX;
        int sensitivity;
        float offset;
        float axis;
    };
    // The angle is the acceleration times 57.29578, and the axis is its share of the range, cut to
    // -1 to 1. At sensitivity 0 the range is the full 42 degrees: 0.6 gives 34.38 / 42 = 0.819. At
    // 5 the results fit a range of 32: 0.3 gives 17.19 / 32 = 0.537, and 0.6 saturates. In the
    // last case a tilt of 10 degrees and an offset of -10 cancel out.
    for (const Case c : {Case{0, 5, 0, 0}, Case{0.3f, 5, 0, 0.537f}, Case{0.6f, 5, 0, 1}, Case{0.6f, 0, 0, 0.819f},
                         Case{-0.6f, 10, 0, -1}, Case{10 / 57.29578f, 5, -10, 0}}) {
        GameOptions::SetInputSensitivity(c.sensitivity);
        input->sideTiltOffset = c.offset;
        engine::QueueInput(engine::AccelerationEvent{{c.accelerationX, 0, 0}});
        RunFrames();
        EXPECT_NEAR(PlayerInput::GetTiltAxis(true), c.axis, 1e-3) << c.accelerationX << " at " << c.sensitivity;
    }
}

TEST_F(PlayerInputTest, SmoothedTiltTakesItsFirstSampleAndStandsStillWhilePaused) {
    engine::QueueInput(engine::AccelerationEvent{{0.4f, 0, 0}});
    RunFrames();
    EXPECT_FALSE(input->HasTiltSensor()) << "a device without a sensor reports nothing";
    // Not yet activated, so nothing smooths by itself: each update is the test's.
    input->UpdateTiltSmoothing();
    EXPECT_FLOAT_EQ(input->GetSideTiltAngle(), 0.4f * 57.29578f) << "the first sample is taken as it is";
    EXPECT_TRUE(input->HasTiltSensor());
    engine::QueueInput(engine::AccelerationEvent{{0, 0, 0}});
    RunFrames();
    // The acceleration already reads 0 by now, so keeping 22.92 degrees is the work of the pause
    // and not of an unchanged reading.
    Time::SetTimeScale(0);
    RunFrames();
    input->UpdateTiltSmoothing();
    EXPECT_FLOAT_EQ(input->GetSideTiltAngle(), 0.4f * 57.29578f) << "a paused game keeps the tilt";
    Time::SetTimeScale(1);
    RunFrames();
    input->UpdateTiltSmoothing();
    // After the pause one update goes only part of the way from 22.92 towards 0, hence a bound on
    // each side instead of an exact value.
    EXPECT_LT(input->GetSideTiltAngle(), 0.4f * 57.29578f);
    EXPECT_GT(input->GetSideTiltAngle(), 0);
}

TEST_F(PlayerInputTest, TheTiltControlWritesItsAxisOnlyWhileEnabledAndLeavesZeroBehind) {
    TiltAxisControl& tilt = GameObject::Create("Tilt").AddComponent<TiltAxisControl>();
    input->smoothTilt = false;
    engine::QueueInput(engine::AccelerationEvent{{0.6f, 0, 0}});
    tilt.SetEnabled(true);
    RunFrames(2);
    EXPECT_FLOAT_EQ(input->Mapper().GetAxis("Steer"), 1);
    // Disabling takes the axis out of the mapper at once, without a frame in between. The GetAxis
    // call below registers the name again, so HasAxis has to be checked first.
    tilt.SetEnabled(false);
    EXPECT_FALSE(input->Mapper().HasAxis("Steer"));
    EXPECT_FLOAT_EQ(input->Mapper().GetAxis("Steer"), 0) << "a reader that registers the name starts at rest";
}

TEST_F(PlayerInputTest, OneFingerDragsTwoFingersDragAndPinchInSharesOfTheScreen) {
    const Vector2 size = Screen();
    Finger(1, TouchPhase::Began, size * 0.5f);
    RunFrames();
    // This first move gets the drag going, and its report is thrown away, so that the next one can
    // be checked alone.
    Finger(1, TouchPhase::Moved, size * 0.5f + Vector2(size.x * 0.05f, 0));
    RunFrames();
    Take();
    // Positions are offsets from the centre: going from 0.05 to 0.15 of the width reports 0.1. The
    // callback gets the change since the last move as a share of the screen, not pixels.
    Finger(1, TouchPhase::Moved, size * 0.5f + Vector2(size.x * 0.15f, 0));
    RunFrames();
    EXPECT_TRUE(PlayerInput::IsDragActive());
    EXPECT_EQ(Take(), Heard{"drag 0.100 0.000"});

    Finger(2, TouchPhase::Began, size * 0.7f);
    RunFrames();
    Take();
    // Only the kind of report is checked below, since moving one of two fingers also changes their
    // distance and midpoint.
    Finger(2, TouchPhase::Moved, size * 0.7f + Vector2(0, size.y * 0.2f));
    RunFrames();
    const Heard twoFingers = Take();
    ASSERT_FALSE(twoFingers.empty());
    EXPECT_EQ(twoFingers.front().substr(0, 3), "two") << "a second finger turns the drag into a two-finger drag";
    Finger(1, TouchPhase::Ended, size * 0.6f);
    Finger(2, TouchPhase::Ended, size * 0.7f);
    RunFrames(2);
    EXPECT_FALSE(PlayerInput::IsDragActive());
    Take();

    // A turn of the wheel is a whole pinch; the callback halves the change of scale.
    engine::QueueInput(engine::MouseMoveEvent{size * 0.5f});
    engine::QueueInput(engine::WheelEvent{{0, 1}});
    RunFrames(2);
    const Heard pinch = Take();
    ASSERT_EQ(pinch.size(), 1u);
    EXPECT_EQ(pinch.front().substr(0, 5), "pinch");
    // Skipping six characters drops "pinch " and stof stops at the next space, so this reads
    // delta.x. With a step of 1.1 the callback would get (1.1 - 1) / 2 = 0.05.
    EXPECT_NEAR(std::stof(pinch.front().substr(6)), (Input::kWheelPinchStep - 1) * 0.5f, 1e-3);
}

TEST_F(PlayerInputTest, TheMapViewKeepsDragsAndReleasesButNotThePress) {
    // In the map view the press is held back, but the same finger's drag and release still come
    // through, so a release may arrive without a press before it.
    GameFlags::SetMapViewActive(true);
    const Vector2 size = Screen();
    Finger(1, TouchPhase::Began, size * 0.5f);
    RunFrames();
    Finger(1, TouchPhase::Moved, size * 0.6f);
    RunFrames();
    Finger(1, TouchPhase::Moved, size * 0.7f);
    RunFrames();
    Finger(1, TouchPhase::Ended, size * 0.7f);
    RunFrames();
    const Heard heardNow = Take();
    EXPECT_EQ(std::count(heardNow.begin(), heardNow.end(), "press"), 0);
    EXPECT_EQ(std::count(heardNow.begin(), heardNow.end(), "release"), 1);
    EXPECT_EQ(heardNow.front().substr(0, 4), "drag");

    GameFlags::SetMapViewActive(false);
    Finger(1, TouchPhase::Began, size * 0.5f);
    RunFrames();
    Finger(1, TouchPhase::Ended, size * 0.5f);
    RunFrames();
    // The tap is heard before the release although both belong to the lift; the fixture adds the
    // tap gesture before the release gesture. A change of that order can change this list.
    EXPECT_EQ(Take(), (Heard{"press", "tap", "release"}));
}

TEST_F(PlayerInputTest, ThePointerIsFreeOfTheInterfaceUnlessABlockingElementIsOnTop) {
    // The panel takes the left 200 pixels and the label the right 200. The label sets its own
    // layer 0 under a parent on layer 5, so it is an interface element that must not block the
    // pointer.
    Spawn(R"(
name: Interface
layer: 5
RectTransform: {}
Canvas: {}
children:
  - name: Panel
    RectTransform: {anchor: StretchLeft, width: 200}
    Image: {}
  - name: World Label
    layer: 0
    RectTransform: {anchor: StretchRight, width: 200}
    Image: {}
)");
    RunFrames();
    const float h = float(Screen::Height());
    // 100 pixels in from the right edge is the middle of the label, which is 200 wide.
    const float right = float(Screen::Width()) - 100;
    EXPECT_FALSE(PlayerInput::IsPointerFreeOfUi(false, 100, h / 2)) << "over a panel of the interface";
    EXPECT_TRUE(PlayerInput::IsPointerFreeOfUi(false, 500, h / 2)) << "over the world";
    EXPECT_TRUE(PlayerInput::IsPointerFreeOfUi(false, right, h / 2)) << "over an element on another layer";
    EXPECT_FALSE(PlayerInput::IsPointerFreeOfUi(true, 100, 0)) << "the top row, measured from the top";
    // The point at x = 500 was free a moment ago, so the changed answer comes from the busy flag
    // alone.
    GameFlags::SetBusy(true);
    EXPECT_FALSE(PlayerInput::IsPointerFreeOfUi(false, 500, h / 2)) << "nothing is free while the game is busy";
    GameFlags::SetBusy(false);
}

/// A thing in the world with a context menu, found by its collider.
class TestProvider final : public Behaviour, public IContextMenuProvider {
public:
    std::int32_t priority = 0;
    bool available = true;
    // A hit is matched to its provider through this list, so a box whose collider isn't in it
    // can't be picked.
    std::vector<Ref<Collider>> colliders;
    /// One action: a thing with nothing to offer opens no menu.
    std::vector<ContextMenuEntry> entries{ContextMenuEntry({this, [] {}})};

    std::int32_t GetPickPriority() const override { return priority; }
    bool IsContextMenuAvailable() const override { return available; }
    std::span<const Ref<Collider>> GetContextColliders() const override { return colliders; }
    std::int32_t GetContextKind() const override { return kContextMachine; }
    std::string GetContextCaption() const override { return "Crate"; }
    const std::vector<ContextMenuEntry>& GetContextEntries() override { return entries; }
    void OnContextActionUsed(std::int32_t) override {}
};

TEST_F(PlayerInputTest, PickingTakesTheHighestPriorityOnTheRayAndTheFirstOfEqualOnes) {
    Instantiate(Resources::LoadPrefab("camera/game_camera"));
    RunFrames();
    const Transform& camera = GameCameraController::GetCamera()->GetTransform();
    // Puts a box on the camera's forward axis, so that the ray through the middle of the screen
    // meets each one, nearest first. The box turns with the camera to face the ray squarely. It
    // also registers the provider, which the test has to undo at its end.
    auto place = [&](float distance, std::int32_t priority) -> TestProvider& {
        GameObject& box = GameObject::Create(fmt::format("Box {}", distance));
        box.GetTransform().SetPosition(camera.Position() + camera.Forward() * distance);
        box.GetTransform().SetRotation(camera.Rotation());
        TestProvider& provider = box.AddComponent<TestProvider>();
        provider.priority = priority;
        provider.colliders.push_back(&box.AddComponent<BoxCollider>());
        ContextMenu::RegisterProvider(&provider);
        return provider;
    };
    TestProvider& near = place(5, 2);
    TestProvider& far = place(10, 5);
    // The boxes are placed and given colliders before physics steps, and only then does the first
    // pick cast its ray.
    RunFixedSteps();
    const Vector2 centre = Screen() * 0.5f;
    // Priority wins over distance: the far box has 5 against 2, although the near one stands in
    // front of it.
    EXPECT_EQ(input->PickAtScreenPoint(centre.x, centre.y).Get(), &far);
    far.priority = 2;
    EXPECT_EQ(input->PickAtScreenPoint(centre.x, centre.y).Get(), &near) << "equal priorities: the nearer hit";
    near.available = false;
    // An unavailable provider is passed over and doesn't hide what lies behind it. With both
    // unavailable the result is an empty reference.
    EXPECT_EQ(input->PickAtScreenPoint(centre.x, centre.y).Get(), &far);
    far.available = false;
    EXPECT_FALSE(input->PickAtScreenPoint(centre.x, centre.y));
    // Registration goes through static calls and the fixture's destructor only resets the flags,
    // so both providers are taken out here while they still exist.
    ContextMenu::UnregisterProvider(near);
    ContextMenu::UnregisterProvider(far);
}

} // namespace
} // namespace sitework
