/*
 * Feeds input events to the engine through QueueInput and checks what the Input calls then report.
 * Events lie in a queue until a frame runs, so a test queues first, runs frames, then reads the
 * state that the last of them left. Events that would hide one another are spread over successive
 * frames, so a quick tap is still seen going down and then up. KeyWatcher reads the same state
 * from inside a component's Update, also when it has withdrawn from the updates until its key goes
 * down.
 */
#include "engine/input/input_event.h"
#include "engine_api/input/input.h"
#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/update_waits.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "support/engine_test.h"

#include <vector>

namespace sitework {
namespace {

using engine::KeyEvent;
using engine::QueueInput;

/// Notes each frame in which its update sees R go down; told to, it waits out of the updates for R between them.
class KeyWatcher : public Behaviour {
public:
    bool waits = false;
    std::vector<int> seen;
    int updates = 0;

    static void DescribeFields(FieldTable<KeyWatcher>& /*fields*/) {}

private:
    void Update() override {
        ++updates;
        if (Input::GetKeyDown(KeyCode::R)) {
            seen.push_back(Time::FrameCount());
        }
        if (waits) {
            // Asked for anew in each update, since the key going down ends the wait: otherwise the
            // component would stay among the updates after its first R.
            WithdrawUpdatesUntilKeyDown(*this, KeyCode::R);
        }
    }
};
SITEWORK_COMPONENT(KeyWatcher);

class InputSystemTest : public test::EngineTest {
protected:
    void Press(KeyCode key) { QueueInput(KeyEvent{key, true}); }
    void Release(KeyCode key) { QueueInput(KeyEvent{key, false}); }
};

TEST_F(InputSystemTest, PressAndReleaseInOneFrameAreSeenInTwo) {
    Press(KeyCode::Return);
    // The release is held back to the second frame. Taken together with the press, it would leave
    // the key up before a component could see it down.
    Release(KeyCode::Return);
    RunFrames();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_TRUE(Input::GetKey(KeyCode::Return));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Return));
    RunFrames();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Return));
    RunFrames();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Return));
}

TEST_F(InputSystemTest, AComponentWaitingForAKeyUpdatesInEachFrameInWhichItGoesDownAsOneThatNeverWaits) {
    KeyWatcher& listed = GameObject::Create("Listed").AddComponent<KeyWatcher>();
    KeyWatcher& waiting = GameObject::Create("Waiting").AddComponent<KeyWatcher>();
    waiting.waits = true;
    const auto tap = [this](KeyCode key) {
        Press(key);
        Release(key);
    };
    RunFrames(3);
    tap(KeyCode::R);
    RunFrames(4);
    tap(KeyCode::T); // another key leaves it waiting
    RunFrames(2);
    tap(KeyCode::R);
    Press(KeyCode::R); // held down again at once: a second going down, two frames on
    RunFrames(5);
    // R goes down three times, so `listed` notes three frames. Comparing the frame numbers
    // themselves also catches a wake that comes a frame late.
    ASSERT_EQ(listed.seen.size(), 3U);
    EXPECT_EQ(waiting.seen, listed.seen);
    EXPECT_EQ(waiting.updates, 1 + 3) << "its first update, then one in each frame in which R went down";
}

// GetKeyRepeat holds for the first press as well as for a second down event without a release
// between, where GetKeyDown holds for the first alone. In a frame without an event the key stays
// held but does not repeat.
TEST_F(InputSystemTest, ASecondDownIsARepeat) {
    Press(KeyCode::Backspace);
    RunFrames();
    EXPECT_TRUE(Input::GetKeyRepeat(KeyCode::Backspace));
    RunFrames();
    EXPECT_FALSE(Input::GetKeyRepeat(KeyCode::Backspace));
    EXPECT_TRUE(Input::GetKey(KeyCode::Backspace));
    Press(KeyCode::Backspace);
    RunFrames();
    EXPECT_TRUE(Input::GetKeyRepeat(KeyCode::Backspace));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Backspace));
}

TEST_F(InputSystemTest, TypedTextLeavesOutControlCharacters) {
    // The tab and the delete character 0x7F are dropped, while the two bytes of a UTF-8 é pass, so
    // bytes above 0x7F must not be taken for control characters.
    QueueInput(engine::TextEvent{"a\tb\x7F\xC3\xA9"});
    RunFrames();
    EXPECT_EQ(Input::TypedText(), "ab\xC3\xA9");
    RunFrames();
    EXPECT_EQ(Input::TypedText(), "");
}

TEST_F(InputSystemTest, KeysEaseANamedAxisAndTheRawValueJumps) {
    Press(KeyCode::RightArrow);
    RunFrames();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 3.0 / 30, 1e-5); // three units a second
    // At three units a second a full second would give more than 3, so the value must stop at 1.
    RunSeconds(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);

    // Turning the other way starts from rest.
    Release(KeyCode::RightArrow);
    Press(KeyCode::A);
    // Both events act in this one frame, being of different keys. From 1 the easing alone would
    // give 0.9; instead the axis drops to 0 and then moves 0.1 the other way.
    RunFrames();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -3.0 / 30, 1e-5);

    Release(KeyCode::A);
    RunSeconds(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
}

TEST_F(InputSystemTest, TheControllerAndOnScreenControlsFeedTheSameAxes) {
    QueueInput(engine::PadAxisEvent{engine::PadAxis::LeftY, -0.1f});
    RunFrames();
    EXPECT_EQ(Input::GetAxis("Vertical"), 0) << "within the dead zone";

    QueueInput(engine::PadAxisEvent{engine::PadAxis::LeftY, -1});
    RunFrames();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), -1);

    QueueInput(engine::PadAxisEvent{engine::PadAxis::LeftY, 0});
    // The stick is centred in the same frame, so that the 0.5 can come from the on-screen control
    // alone.
    QueueInput(engine::NamedAxisEvent{"Vertical", 0.5f});
    RunFrames();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.5f);

    QueueInput(engine::NamedAxisEvent{"Vertical", 0});
    RunFrames();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0);
}

TEST_F(InputSystemTest, NamedButtonsAndTheBackKey) {
    EXPECT_TRUE(Input::IsAxisDefined("Cancel"));
    EXPECT_FALSE(Input::IsAxisDefined("Nothing"));
    // An axis that is not defined reads as 0 instead of failing.
    EXPECT_EQ(Input::GetAxis("Nothing"), 0);

    Press(KeyCode::Escape);
    RunFrames();
    EXPECT_TRUE(Input::GetButtonDown("Cancel"));
    EXPECT_TRUE(Input::GetButton("Cancel"));
    RunFrames();
    EXPECT_FALSE(Input::GetButtonDown("Cancel"));
    Release(KeyCode::Escape);
    RunFrames();
    EXPECT_TRUE(Input::GetButtonUp("Cancel"));

    Press(KeyCode::PadA);
    RunFrames();
    EXPECT_TRUE(Input::GetButtonDown("Submit"));
}

TEST_F(InputSystemTest, KeysMoveNoAxisWhileTextIsEntered) {
    Input::SetTextEntryActive(true);
    Press(KeyCode::D);
    RunFrames();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
    EXPECT_TRUE(Input::GetKey(KeyCode::D));
}

// A field that ends its edit on Escape lets go of the keyboard in the frame of the press; the press and its release
// stay the field's, and the next press, with no field typed into, is free again.
TEST_F(InputSystemTest, AKeyPressedIntoATextFieldStaysTheFieldsUntilItsRelease) {
    Input::SetTextEntryActive(true);
    Press(KeyCode::Escape);
    RunFrames();
    // The mark belongs to the press, so ending text entry does not clear it; the release keeps it
    // too, and the next press decides anew.
    Input::SetTextEntryActive(false);
    EXPECT_TRUE(Input::WasPressedWhileTyping(KeyCode::Escape));
    Release(KeyCode::Escape);
    RunFrames();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_TRUE(Input::WasPressedWhileTyping(KeyCode::Escape));
    Press(KeyCode::Escape);
    RunFrames();
    EXPECT_FALSE(Input::WasPressedWhileTyping(KeyCode::Escape));
}

TEST_F(InputSystemTest, TouchesGoThroughTheirPhases) {
    QueueInput(engine::TouchEvent{3, TouchPhase::Began, {10, 10}});
    // Began and Ended of one finger are split over two frames like a key's tap, and the finger is
    // still listed in the frame in which it ends.
    QueueInput(engine::TouchEvent{3, TouchPhase::Ended, {10, 10}});
    RunFrames();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Began);
    RunFrames();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Ended);
    RunFrames();
    EXPECT_EQ(Input::TouchCount(), 0);

    QueueInput(engine::TouchEvent{1, TouchPhase::Began, {0, 0}});
    RunFrames();
    QueueInput(engine::TouchEvent{1, TouchPhase::Moved, {4, 3}});
    RunFrames();
    EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(Input::Touches()[0].deltaPosition, Vector2(4, 3));
    // No event comes in this frame: the finger stays listed, as Stationary and with no movement.
    RunFrames();
    EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::Touches()[0].deltaPosition, Vector2());
}

TEST_F(InputSystemTest, TheMouseActsAsAFingerAndItsWheelAsAPinch) {
    QueueInput(engine::MouseMoveEvent{{50, 60}});
    Press(KeyCode::Mouse0);
    RunFrames();
    EXPECT_TRUE(Input::Touches().empty());
    ASSERT_EQ(Input::Fingers().size(), 1u);
    EXPECT_EQ(Input::Fingers()[0].phase, TouchPhase::Began);

    QueueInput(engine::MouseMoveEvent{{55, 60}});
    RunFrames();
    EXPECT_EQ(Input::Fingers()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(Input::Fingers()[0].deltaPosition, Vector2(5, 0));

    Release(KeyCode::Mouse0);
    RunFrames();
    ASSERT_EQ(Input::Fingers().size(), 1u);
    EXPECT_EQ(Input::Fingers()[0].phase, TouchPhase::Ended);
    RunFrames();
    EXPECT_TRUE(Input::Fingers().empty());

    // Two notches multiply, step times step, and do not add. Without a wheel event the next frame
    // is back at 1, the factor that changes nothing.
    QueueInput(engine::WheelEvent{{0, 2}});
    RunFrames();
    EXPECT_FLOAT_EQ(Input::PinchScale(), Input::kWheelPinchStep * Input::kWheelPinchStep);
    RunFrames();
    EXPECT_FLOAT_EQ(Input::PinchScale(), 1);
}

TEST_F(InputSystemTest, APointerMoveAfterAPressOrAReleaseWaitsForTheNextFrame) {
    // A quick flick: the button goes up and the pointer moves on before the frame is played.
    QueueInput(engine::MouseMoveEvent{{50, 60}});
    Press(KeyCode::Mouse0);
    // The queue is cut before this move: the first frame plays up to the press at 50, the second
    // moves the finger to 70. Taken in one frame, the press would land 20 to the right of where it
    // was made.
    QueueInput(engine::MouseMoveEvent{{70, 60}});
    RunFrames();
    ASSERT_EQ(Input::Fingers().size(), 1u);
    EXPECT_EQ(Input::Fingers()[0].position, Vector2(50, 60)) << "pressed where it went down";
    RunFrames();
    EXPECT_EQ(Input::Fingers()[0].position, Vector2(70, 60));

    Release(KeyCode::Mouse0);
    QueueInput(engine::MouseMoveEvent{{200, 60}});
    RunFrames();
    ASSERT_EQ(Input::Fingers().size(), 1u);
    EXPECT_EQ(Input::Fingers()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(Input::Fingers()[0].position, Vector2(70, 60)) << "let go where it was let go";
    RunFrames();
    EXPECT_EQ(Input::MousePosition(), Vector2(200, 60));
}

TEST_F(InputSystemTest, TwoFingersPinch) {
    QueueInput(engine::TouchEvent{0, TouchPhase::Began, {0, 0}});
    QueueInput(engine::TouchEvent{1, TouchPhase::Began, {100, 0}});
    RunFrames();
    // The distance between the fingers goes from 100 to 150, and 150 / 100 = 1.5.
    QueueInput(engine::TouchEvent{1, TouchPhase::Moved, {150, 0}});
    RunFrames();
    EXPECT_FLOAT_EQ(Input::PinchScale(), 1.5f);
}

TEST(KeyCodeNames, AreReadInAnyCase) {
    EXPECT_EQ(KeyCodeFromName("keypadenter"), KeyCode::KeypadEnter);
    EXPECT_EQ(KeyCodeFromName("Escape"), KeyCode::Escape);
    // Short forms are not accepted: a name must match in full, whatever its case.
    EXPECT_EQ(KeyCodeFromName("Esc"), std::nullopt);
}

} // namespace
} // namespace sitework
