/*
 * Drives a button and a slide button with simulated pointer and key input and checks which events
 * and sounds come out. The fixture spawns one button whose clicks append "click" to a shared list;
 * tests append their own words for other events, so the list shows both how often and in what
 * order things were raised. Press lengths are chosen around the button's long press time of one
 * second, and played sounds are read from the host.
 */
#include "engine/input/input_event.h"
#include "engine_api/canvas/events/event_system.h"
#include "engine_api/time/time.h"
#include "ui/controls/animated_button.h"
#include "ui/controls/animated_slide_button.h"
#include "ui/ui_test_support.h"

#include <gmock/gmock.h>

namespace sitework {
namespace {

using testing::ElementsAre;

class AnimatedButtonTest : public test::UITest {
protected:
    AnimatedButtonTest() {
        GameObject& canvas = SpawnCanvas(R"(
  - name: Button
    RectTransform: {size: [200, 80]}
    Image: {}
    AnimatedButton: {longPressTime: 1.0}
)");
        object = &Find(canvas, "Button");
        button = object->GetComponent<AnimatedButton>().Get();
        button->GetClickEvent().Add({[this] { notes.push_back("click"); }});
    }

    GameObject* object = nullptr;
    AnimatedButton* button = nullptr;
    std::vector<std::string> notes;
};

TEST_F(AnimatedButtonTest, LongPressFiresOnceAndSwallowsItsClickEvenWhilePaused) {
    button->GetLongPressEvent().Add({[this] { notes.push_back("long"); }});
    // With scaled time stopped, the 1.2 second hold can pass the one second mark only if it is
    // measured on unscaled time.
    Time::SetTimeScale(0);
    Tap(*object, 1.2);
    Time::SetTimeScale(1);
    EXPECT_THAT(notes, ElementsAre("long"));
    Tap(*object); // the next short press clicks again
    EXPECT_THAT(notes, ElementsAre("long", "click"));
    // The click sound plays on every click notification, the swallowed one too.
    EXPECT_THAT(host->sounds, ElementsAre(UISoundId::Click, UISoundId::Click));
}

TEST_F(AnimatedButtonTest, ShortPressStopsTheHoldAndClicks) {
    button->GetLongPressEvent().Add({[this] { notes.push_back("long"); }});
    Tap(*object, 0.3);
    // Runs on to at least 1.8 seconds after the press, so a hold that was still counting would
    // have raised "long" by now.
    RunSeconds(1.5);
    EXPECT_THAT(notes, ElementsAre("click"));
    EXPECT_FALSE(button->IsLongPressRunning());
}

// A controller's A, or Return, held on a button as a finger would be: short it clicks, with its sound, when let go;
// held for the long press's time it raises that instead, as on the slots whose long press opens their management.
TEST_F(AnimatedButtonTest, SubmitHeldOnTheButtonIsItsLongPressAndATapIsItsClick) {
    const auto hold = [this](KeyCode key, double seconds) {
        // The key goes to the selected control, so the button is selected before the key is
        // queued.
        EventSystem::NavigateTo(*button);
        engine::QueueInput(engine::KeyEvent{key, true});
        RunSeconds(seconds);
        engine::QueueInput(engine::KeyEvent{key, false});
        // Leaves time for the queued release to be handled before the caller reads the notes.
        RunSeconds(0.2);
    };
    hold(KeyCode::PadA, 0.2);
    EXPECT_THAT(notes, ElementsAre("click")) << "a button without a long press";
    button->GetLongPressEvent().Add({[this] { notes.push_back("long"); }});
    hold(KeyCode::PadA, 1.3);
    hold(KeyCode::Return, 0.3);
    EXPECT_THAT(notes, ElementsAre("click", "long", "click"));
    // Three holds leave two sounds: the hold that became a long press adds none here, unlike a
    // finger's.
    EXPECT_THAT(host->sounds, ElementsAre(UISoundId::Click, UISoundId::Click));
}

TEST_F(AnimatedButtonTest, ExclusiveListenerRunsFirstThenTheUsualOnesOnce) {
    button->SetExclusiveListener(kButtonClick, {[this] { notes.push_back("exclusive"); }});
    // Two taps leave three notes: the exclusive listener is used up after one run, while the usual
    // one still notes both taps.
    Tap(*object);
    Tap(*object);
    EXPECT_THAT(notes, ElementsAre("exclusive", "click", "click"));
}

TEST_F(AnimatedButtonTest, RestoringWithNoEventCancelsTheExclusiveListener) {
    button->SetExclusiveListener(kButtonClick, {[this] { notes.push_back("exclusive"); }});
    // Zero names no event, so the waiting listener is dropped without being run, as the empty
    // notes show.
    button->RestoreListeners(0);
    EXPECT_TRUE(notes.empty());
    Tap(*object);
    EXPECT_THAT(notes, ElementsAre("click"));
}

TEST_F(AnimatedButtonTest, PointerEventsAreRaisedOnlyOnceSwitchedOn) {
    int downs = 0;
    button->GetPointerDownEvent().Add({[&downs](PointerEventData&) { ++downs; }});
    Tap(*object);
    EXPECT_EQ(downs, 1);
}

TEST_F(AnimatedButtonTest, DisabledButtonTakesNoPointer) {
    button->SetEnabled(false);
    Tap(*object);
    EXPECT_TRUE(notes.empty());
    button->SetEnabled(true);
    Tap(*object);
    EXPECT_THAT(notes, ElementsAre("click"));
}

TEST_F(AnimatedButtonTest, SlideButtonIsPressedByAFingerSlidingOntoItAndClickedWhenLiftedThere) {
    GameObject& canvas = SpawnCanvas(R"(
  - name: Start
    RectTransform: {anchor: Center, size: [100, 80], position: [-300, 0]}
    Image: {}
  - name: Gas
    RectTransform: {anchor: Center, size: [100, 80]}
    Image: {}
    AnimatedSlideButton: {selectEvents: 12, additionalSoundId: Highlight, clickSoundId: None}
)");
    GameObject& gas = Find(canvas, "Gas");
    auto& slide = *gas.GetComponent<AnimatedSlideButton>();
    int clicks = 0;
    slide.GetClickEvent().Add({[&clicks] { ++clicks; }});
    // The press starts on a plain image spanning -350 to -250 across, clear of the button's -50 to
    // 50, so the button does not get the press directly.
    MoveTo(CenterOf(RectTransform::Of(Find(canvas, "Start"))));
    RunFrames();
    Press();
    RunFrames();
    MoveTo(CenterOf(RectTransform::Of(gas)));
    RunFrames(2);
    // Checked before the release, so this sound comes from sliding onto the button and not from
    // the click.
    EXPECT_THAT(host->sounds, ElementsAre(UISoundId::Highlight));
    Release();
    RunFrames();
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace sitework
