/*
 * Queues touch, mouse, wheel and key events and checks which gesture callbacks they set off, and
 * in what order. The fixture puts the input source and five gestures on one object, and their
 * callbacks append words to the shared list heard. A test queues input, runs frames so that it is
 * processed, then compares the list with the words it expects. Queued input changes nothing until
 * a frame runs, so where the frames fall between events is part of each scenario.
 */
#include "camera_input/gestures/long_press_gesture.h"
#include "camera_input/gestures/press_gesture.h"
#include "camera_input/gestures/release_gesture.h"
#include "camera_input/gestures/screen_transform_gesture.h"
#include "camera_input/gestures/standard_input_source.h"
#include "camera_input/gestures/tap_gesture.h"
#include "camera_input/gestures/touch_manager.h"
#include "engine/input/input_event.h"
#include "foundation/events/event_channel_registry.h"
#include "support/engine_test.h"

#include <fmt/format.h>

#include <algorithm>

namespace sitework {
namespace {

// The interface covers the screen left of this.
constexpr float kInterfaceEdge = 100;

/// Everything the gestures report, one word each: "press", "release", "tap", "long 1", "drag 10 0"...
class GesturesTest : public test::EngineTest {
protected:
    GesturesTest() {
        // The predicate says whether a position belongs to the world: x = 50 is refused, x = 400
        // accepted. It is set through a static call and not on the source, so the constructor
        // installs it anew for each test, which matters after the test that clears it.
        StandardInputSource::SetPointerTest([](Vector2 position) { return position.x >= kInterfaceEdge; });
        GameObject& input = GameObject::Create("Player Input");
        source = &input.AddComponent<StandardInputSource>();
        input.AddComponent<PressGesture>().pressed.Add([this] { heard.push_back("press"); });
        input.AddComponent<ReleaseGesture>().released.Add([this] { heard.push_back("release"); });
        input.AddComponent<TapGesture>().tapped.Add([this] { heard.push_back("tap"); });
        transform = &input.AddComponent<ScreenTransformGesture>();
        transform->transformStarted.Add([this] { heard.push_back("started"); });
        transform->transformed.Add([this] {
            // The event passes no values, so the deltas are read from the gesture while its
            // callback runs.
            const Vector2 delta = transform->DeltaPosition();
            heard.push_back(fmt::format("moved {} {} x{:.2f}", delta.x, delta.y, transform->DeltaScale()));
        });
        transform->transformCompleted.Add([this] { heard.push_back("completed"); });
        longPress = &input.AddComponent<LongPressGesture>();
        // Long presses are heard through the shared event channel, not from the component. The
        // number in the word is args.state.
        EventChannelRegistry::LongPressGesture += {longPress.Get(), [this](const LongPressGestureArgs& args) {
                                                       heard.push_back(fmt::format("long {}", args.state));
                                                   }};
        RunFrames();
    }

    // Hands over the words heard so far and leaves the list empty, so the next expectation covers
    // only what came after this call.
    std::vector<std::string> Take() { return std::exchange(heard, {}); }

    static void Finger(int id, TouchPhase phase, Vector2 position) {
        engine::QueueInput(engine::TouchEvent{id, phase, position});
        // A finger that lifts needs a frame of its own after it went down.
    }
    // The move is queued before the button, so a press or a lift happens at the given position.
    // Without a value for down only the pointer moves and the button stays as it was.
    static void Mouse(Vector2 position, std::optional<bool> down = std::nullopt) {
        engine::QueueInput(engine::MouseMoveEvent{position});
        if (down) {
            engine::QueueInput(engine::KeyEvent{KeyCode::Mouse0, *down});
        }
    }

    Ref<StandardInputSource> source;
    Ref<ScreenTransformGesture> transform;
    Ref<LongPressGesture> longPress;
    std::vector<std::string> heard;
};

using Heard = std::vector<std::string>;

TEST_F(GesturesTest, AFingerThatStartsOnTheInterfaceNeverReachesTheWorld) {
    Finger(0, TouchPhase::Began, {50, 300});
    RunFrames();
    // The finger is over the world from here on, yet it stays ignored until it lifts: where it
    // began decides for the whole contact.
    Finger(0, TouchPhase::Moved, {400, 300});
    RunFrames();
    Finger(0, TouchPhase::Moved, {450, 300});
    RunFrames();
    Finger(0, TouchPhase::Ended, {450, 300});
    RunFrames();
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(TouchManager::Touches().empty());

    // Once lifted, the same finger is free again.
    Finger(0, TouchPhase::Began, {400, 300});
    RunFrames();
    EXPECT_EQ(Take(), Heard{"press"});
}

TEST_F(GesturesTest, AFingerDraggedOntoTheInterfaceEndsThereAndStaysOut) {
    Finger(0, TouchPhase::Began, {400, 300});
    RunFrames();
    Finger(0, TouchPhase::Moved, {440, 300});
    RunFrames();
    Finger(0, TouchPhase::Moved, {50, 300});
    RunFrames();
    // Coming back to the world without lifting starts no second press. Crossing x = 100 already
    // ended the touch, which is why release and completed are heard while the finger is still
    // down.
    Finger(0, TouchPhase::Moved, {400, 300});
    RunFrames();
    EXPECT_EQ(Take(), (Heard{"press", "started", "moved 40 0 x1.00", "release", "completed"}));
    EXPECT_EQ(source->TouchCount(), 0);
}

TEST_F(GesturesTest, TheMousePressesOnlyOnTheWorldAndLetsGoAtTheInterface) {
    Mouse({50, 300}, true);
    RunFrames();
    // The button went down over the interface, so moving onto the world while holding it must not
    // count as a press.
    Mouse({400, 300});
    RunFrames();
    Mouse({400, 300}, false);
    RunFrames();
    EXPECT_TRUE(Take().empty());

    Mouse({400, 300}, true);
    RunFrames();
    Mouse({440, 300});
    RunFrames();
    Mouse({40, 300});
    RunFrames();
    EXPECT_EQ(Take(), (Heard{"press", "started", "moved 40 0 x1.00", "release", "completed"}));
    Mouse({40, 300}, false);
    RunFrames();
    EXPECT_TRUE(Take().empty());
}

TEST_F(GesturesTest, AQuickMouseDragLetGoInTheFrameAfterThePressStillDrags) {
    // Pressed in one frame; moved and let go before the next, as a flick of the mouse is.
    Mouse({400, 300}, true);
    RunFrames();
    // Both positions fall in one frame, so a single move from 400 to 600 is reported and 520 is
    // not seen on its own. The move must still come before the release.
    Mouse({520, 300});
    Mouse({600, 300}, false);
    RunFrames();
    EXPECT_EQ(Take(), (Heard{"press", "started", "moved 200 0 x1.00", "release", "completed"}));

    // Let go over the interface, the touch ends where it last was, without a move onto it.
    Mouse({400, 300}, true);
    RunFrames();
    Mouse({50, 300}, false);
    RunFrames();
    EXPECT_EQ(Take(), (Heard{"press", "release", "tap"}));
}

TEST_F(GesturesTest, AltAndTheMouseMakeASecondFinger) {
    engine::QueueInput(engine::KeyEvent{KeyCode::LeftAlt, true});
    Mouse({400, 300}, true);
    RunFrames();
    // With Alt held, letting go of the button leaves the touch in place, and the next press adds a
    // second one at 500. Letting go of Alt then drops the first and keeps the one whose button is
    // still down.
    Mouse({400, 300}, false);
    RunFrames();
    ASSERT_EQ(TouchManager::Touches().size(), 1u);
    Mouse({500, 300}, true);
    RunFrames();
    EXPECT_EQ(TouchManager::Touches().size(), 2u);
    engine::QueueInput(engine::KeyEvent{KeyCode::LeftAlt, false});
    RunFrames();
    ASSERT_EQ(TouchManager::Touches().size(), 1u);
    EXPECT_EQ(TouchManager::Touches()[0].position, (Vector2{500, 300}));
}

TEST_F(GesturesTest, DragsAndPinchesReportTheirDeltas) {
    Finger(0, TouchPhase::Began, {400, 300});
    RunFrames();
    Finger(0, TouchPhase::Moved, {420, 300});
    RunFrames();
    Finger(0, TouchPhase::Moved, {430, 300});
    RunFrames();
    // The move that begins the drag is its first change.
    EXPECT_EQ(Take(), (Heard{"press", "started", "moved 20 0 x1.00", "moved 10 0 x1.00"}));

    // A second finger at 100 px; moving it to 110 px away is a scale of 1.1.
    Finger(1, TouchPhase::Began, {530, 300});
    RunFrames();
    // The distance grows from 100 to 110, hence x1.10. The midpoint goes from 480 to 485, hence a
    // delta of 5 although one finger moved 10.
    Finger(1, TouchPhase::Moved, {540, 300});
    RunFrames();
    EXPECT_EQ(Take(), (Heard{"moved 5 0 x1.10"}));
}

TEST_F(GesturesTest, TheWheelPinchesOverTheWorldOnly) {
    // This second listener runs after the fixture's own, so its word follows "moved". A wheel step
    // counts as two fingers, and it starts and completes within one frame.
    transform->transformed.Add([this] { heard.push_back(fmt::format("fingers {}", transform->FingerCount())); });
    Mouse({400, 300});
    engine::QueueInput(engine::WheelEvent{{0, 1}});
    RunFrames();
    EXPECT_EQ(Take(), (Heard{"started", "moved 0 0 x1.10", "fingers 2", "completed"}));
    Mouse({50, 300});
    engine::QueueInput(engine::WheelEvent{{0, -1}});
    RunFrames();
    EXPECT_TRUE(Take().empty());
}

TEST_F(GesturesTest, ALongPressToldAsItIsHeld) {
    struct Case {
        double liftAfter;
        Heard heard;
    };
    // The cases bracket the thresholds: state 1 comes between 0.1 and 0.6 seconds of holding,
    // state 2 between 0.6 and 2. A lift after state 1 but before state 2 gives state 3, and by
    // then the hold is too long for a tap.
    for (const Case& c :
         {Case{2, {"press", "long 1", "long 2", "release"}}, Case{0.6, {"press", "long 1", "release", "long 3"}},
          Case{0.1, {"press", "release", "tap"}}}) {
        Finger(0, TouchPhase::Began, {400, 300});
        RunSeconds(c.liftAfter);
        Finger(0, TouchPhase::Ended, {400, 300});
        RunFrames(2);
        EXPECT_EQ(Take(), c.heard) << c.liftAfter;
    }
}

TEST_F(GesturesTest, ATapOfSeveralTapsOrFingersWaitsForAllOfThemInTime) {
    GameObject& object = GameObject::Create("Triple Tap");
    TapGesture& triple = object.AddComponent<TapGesture>();
    triple.taps = 3;
    TapGesture& twoFingers = object.AddComponent<TapGesture>();
    twoFingers.touches = 2;
    triple.tapped.Add([this] { heard.push_back("triple"); });
    twoFingers.tapped.Add([this] { heard.push_back("two"); });
    // Down and up are given a frame each, so the press is seen before the lift.
    const auto tap = [this] {
        Finger(0, TouchPhase::Began, {400, 300});
        RunFrames();
        Finger(0, TouchPhase::Ended, {400, 300});
        RunFrames();
    };
    tap();
    tap();
    EXPECT_EQ(Take(), (Heard{"press", "release", "tap", "press", "release", "tap"}));
    // The third tap completes the row of three. The plain tap gesture goes on reporting each tap
    // by itself.
    tap();
    EXPECT_EQ(Take(), (Heard{"press", "release", "tap", "triple"}));

    // Two taps, then a pause longer than the interval: the third starts a new row.
    tap();
    tap();
    RunSeconds(triple.tapInterval + 0.1);
    tap();
    // Counted in place rather than through Take(), because the single taps are in the list too;
    // the call below then clears them.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "triple"), 0);
    Take();

    // Both fingers go down in one frame and lift in one frame, which has to count as one tap of
    // two touches.
    Finger(0, TouchPhase::Began, {400, 300});
    Finger(1, TouchPhase::Began, {450, 300});
    RunFrames();
    Finger(0, TouchPhase::Ended, {400, 300});
    Finger(1, TouchPhase::Ended, {450, 300});
    RunFrames();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "two"), 1) << "two fingers together";
}

TEST_F(GesturesTest, WithoutAPointerTestTouchesAreAnError) {
    // An empty function stands for no predicate. The touch is then dropped with one logged error
    // and is not taken as being over the world.
    StandardInputSource::SetPointerTest({});
    Finger(0, TouchPhase::Began, {400, 300});
    RunFrames();
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_TRUE(Take().empty());
}

} // namespace
} // namespace sitework
