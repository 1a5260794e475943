/*
 * Drives canvas widgets through spawned YAML canvases, queued input and whole frames, and checks
 * what the widgets report and where they end up. A test spawns a canvas, finds widgets by path,
 * adds listeners, then moves the pointer, presses or types, and runs frames so that the input is
 * handled before anything is checked. Positions are in canvas units with y pointing up, so that a
 * view anchored bottom left starts at 0, 0. Listeners write into lists owned by the test, which
 * makes the order and the number of reports part of what is checked. The expected numbers follow
 * from the sizes in the YAML, so a changed size means working them out again.
 */
#include "canvas_test_support.h"
#include "engine_api/canvas/events/event_system.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/text.h"
#include "engine_api/canvas/widgets/button.h"
#include "engine_api/canvas/widgets/dropdown.h"
#include "engine_api/canvas/widgets/input_field.h"
#include "engine_api/canvas/widgets/scroll_rect.h"
#include "engine_api/canvas/widgets/slider.h"
#include "engine_api/canvas/widgets/toggle.h"
#include "engine_api/canvas/widgets/toggle_group.h"

#include <gmock/gmock.h>

namespace sitework {
namespace {

using test::CanvasTest;
using testing::ElementsAre;

// `group: ..` points each toggle at its parent, the object that holds the ToggleGroup. A starts
// on, and the tests rely on that for their first event.
constexpr std::string_view kTabs = R"([
  {name: Tabs, RectTransform: {anchor: BottomLeft, size: [300, 50]}, ToggleGroup: {},
   HorizontalLayoutGroup: {expandWidth: true},
   children: [
     {name: A, RectTransform: {}, Image: {}, Toggle: {group: .., isOn: true}},
     {name: B, RectTransform: {}, Image: {}, Toggle: {group: ..}},
     {name: C, RectTransform: {}, Image: {}, Toggle: {group: ..}}]}])";

// Keeps one log for all three tabs, so that a test sees the order of events across toggles and not
// only within one.
class ToggleTest : public CanvasTest {
protected:
    // Call this after the canvas is spawned and after any setup that should stay out of the log.
    // Nothing is recorded for the state the tabs start in.
    void Listen(GameObject& canvas) {
        for (const char* name : {"A", "B", "C"}) {
            Toggle& toggle = *Find(canvas, std::string("Tabs/") + name).GetComponent<Toggle>();
            // `name` is captured as a pointer to a string literal, so it stays valid after the
            // loop has ended.
            toggle.onValueChanged.Add(
                {&toggle, [this, name](bool on) { events.push_back(fmt::format("{} {}", name, on ? "on" : "off")); }});
        }
    }
    Toggle& Tab(GameObject& canvas, std::string_view name) {
        return *Find(canvas, fmt::format("Tabs/{}", name)).GetComponent<Toggle>();
    }
};

// The group changes the state of both toggles before it calls any listener, and then reports the
// one that went off before the one that came on.
TEST_F(ToggleTest, InAGroupTheOldOneTurnsOffWhenTheNewOneIsOn) {
    GameObject& canvas = SpawnCanvas(kTabs);
    Listen(canvas);
    std::vector<bool> seenByOff;
    // Asks for B's state from inside A's report. If the group told A's listeners before it
    // switched B on, this would record false.
    Tab(canvas, "A").onValueChanged.Add([&](bool) { seenByOff.push_back(Tab(canvas, "B").IsOn()); });

    Click(CenterOf(Find(canvas, "Tabs/B")));
    EXPECT_THAT(TakeEvents(), ElementsAre("A off", "B on"));
    EXPECT_THAT(seenByOff, ElementsAre(true)) << "B was on already when A reported";
    // A toggle that has just reported off must also be gone from the group's own answer, so the
    // list holds B alone.
    EXPECT_THAT(Tab(canvas, "B").Group()->ActiveToggles(), ElementsAre(Ref<Toggle>(&Tab(canvas, "B"))));

    // The last one that is on stays on; setting what is set fires nothing.
    Click(CenterOf(Find(canvas, "Tabs/B")));
    // The click above asks B to turn off, which its group refuses; this call asks for the state B
    // already has. Neither is a change, so the log stays empty.
    Tab(canvas, "B").SetIsOn(true);
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_TRUE(Tab(canvas, "B").IsOn());

    // Code fires the listeners too.
    Tab(canvas, "C").SetIsOn(true);
    EXPECT_THAT(TakeEvents(), ElementsAre("B off", "C on"));
    // Silence covers the whole group: C is switched off by this call too, and its listeners hear
    // nothing of it.
    Tab(canvas, "A").SetIsOnWithoutNotify(true);
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_FALSE(Tab(canvas, "C").IsOn());
}

// Turning off the last toggle that is on needs the group's leave, so the switch is set before A is
// touched.
TEST_F(ToggleTest, AGroupThatAllowsSwitchingOffCanBeEmpty) {
    GameObject& canvas = SpawnCanvas(kTabs);
    Find(canvas, "Tabs").GetComponent<ToggleGroup>()->SetAllowSwitchOff(true);
    Listen(canvas);
    Tab(canvas, "A").SetIsOn(false);
    EXPECT_THAT(TakeEvents(), ElementsAre("A off"));
    EXPECT_FALSE(Tab(canvas, "A").Group()->AnyTogglesOn());

    Tab(canvas, "B").SetIsOn(true);
    // Unlike `SetIsOnWithoutNotify`, this reports each toggle it turns off. The log was not
    // emptied after B came on, so both of B's events are read together below.
    Find(canvas, "Tabs").GetComponent<ToggleGroup>()->SetAllTogglesOff();
    EXPECT_THAT(TakeEvents(), ElementsAre("B on", "B off"));
}

// The slider covers x from 100 to 300 and y from 100 to 120, so a pointer at 100 + 200 * f stands
// at the fraction f of the range, at half the slider's height.
TEST_F(CanvasTest, SlidersFollowThePointerAndReportOnlyChanges) {
    GameObject& canvas = SpawnCanvas(R"([
  {name: Slider, RectTransform: {anchor: BottomLeft, position: [100, 100], size: [200, 20]},
   Slider: {fill: Track/Fill, handle: Track/Handle, minValue: 0, maxValue: 10, wholeNumbers: true},
   Image: {},
   children: [{name: Track, RectTransform: {},
               children: [{name: Fill, RectTransform: {}, Image: {}},
                          {name: Handle, RectTransform: {width: 20}, Image: {}}]}]}])");
    Slider& slider = *Find(canvas, "Slider").GetComponent<Slider>();
    std::vector<float> values;
    slider.onValueChanged.Add([&](float value) { values.push_back(value); });

    // 0.72 of a range of 10 is 7.2, which whole numbers round to 7. The fraction is uneven on
    // purpose, so that a slider that forgot to round would fail.
    MoveTo({100 + 200 * 0.72f, 110});
    RunFrames();
    Press();
    RunFrames();
    // The value is there after the press alone; the slider waits neither for a move nor for the
    // release.
    EXPECT_EQ(slider.Value(), 7);
    MoveTo({100 + 200 * 0.3f, 110});
    RunFrames();
    Release();
    RunFrames();
    EXPECT_EQ(slider.Value(), 3);
    // Two entries for a press, a drag and a release: the release at the same place must not report
    // 3 again.
    EXPECT_THAT(values, ElementsAre(7, 3));
    // The fill takes the value's share of the track, 3 of 10 and so 60 of 200 units, and the
    // handle's centre stands where the fill ends, at 100 + 60.
    EXPECT_FLOAT_EQ(Find(canvas, "Slider/Track/Fill").Size().x, 200 * 0.3f);
    EXPECT_FLOAT_EQ(CenterOf(Find(canvas, "Slider/Track/Handle")).x, 160);

    slider.SetValue(3);
    // 42 is cut to the maximum of 10 before it is compared and reported. The call before it sets
    // the 3 that is already there and adds nothing.
    slider.SetValue(42);
    EXPECT_THAT(values, ElementsAre(7, 3, 10)) << "clamped, and only on change";
}

// Inertia is off so that the list stops where the pointer lets it go, and a drag's length can be
// compared with the content's position directly. The slider names no value and starts at 0.
constexpr std::string_view kSliderInList = R"([
  {name: View, RectTransform: {anchor: BottomLeft, size: [300, 300]}, Image: {}, Mask: {},
   ScrollRect: {content: Content, horizontal: false, inertia: false},
   children: [{name: Content, RectTransform: {anchor: StretchTop, height: 1000},
               children: [{name: Slider, RectTransform: {anchor: TopLeft, position: [50, -100], size: [200, 20]},
                           Slider: {fill: Track/Fill, minValue: 0, maxValue: 10, wholeNumbers: true},
                           Image: {},
                           children: [{name: Track, RectTransform: {},
                                       children: [{name: Fill, RectTransform: {}, Image: {}}]}]}]}]}])";

// A slider on a row of a list that scrolls up and down: a drag up or down from it scrolls the list and leaves the
// number as it was; a drag along it or a tap on it still sets the number.
TEST_F(CanvasTest, ASliderInAListHandsADragAcrossItsTrackToTheList) {
    GameObject& canvas = SpawnCanvas(kSliderInList);
    Slider& slider = *Find(canvas, "View/Content/Slider").GetComponent<Slider>();
    const RectTransform& content = Find(canvas, "View/Content");
    // 60 to the right of the centre is 160 of 200 units along the track, which would be the number
    // 8. A press that set the number for good would therefore show up against the 0 expected
    // below.
    const Vector2 onTrack = CenterOf(Find(canvas, "View/Content/Slider")) + Vector2{60, 0};
    // Each move gets a frame of its own, so the canvas sees the drag grow in four equal steps and
    // can tell its direction from the first ones. A drag of 80 arrives as 20, 40, 60 and 80.
    const auto drag = [&](Vector2 from, Vector2 by) {
        MoveTo(from);
        RunFrames();
        Press();
        RunFrames();
        for (int frame = 1; frame <= 4; ++frame) {
            MoveTo(from + by * (static_cast<float>(frame) / 4));
            RunFrames();
        }
        Release();
        RunFrames();
    };

    drag(onTrack, {0, 80});
    EXPECT_NEAR(content.AnchoredPosition().y, 80, 1) << "the list followed the pointer";
    EXPECT_EQ(slider.Value(), 0) << "and the slider kept its number";

    // Measured again because the slider moved up by 80 with the list. It is only 20 high, so the
    // old point would miss it.
    const Vector2 track = CenterOf(Find(canvas, "View/Content/Slider"));
    // Starts at the left end of the track and goes 140 of 200 units along it, which is 0.7 and so
    // the number 7. The rise of 4 is there to show that a slightly slanted drag still belongs to
    // the slider and leaves the list at 80.
    drag(track + Vector2{-100, 0}, {200 * 0.7f, 4});
    EXPECT_EQ(slider.Value(), 7);
    EXPECT_NEAR(content.AnchoredPosition().y, 80, 1);

    // 40 units from the left end is 0.2 of the track, so a tap there gives 2. With no drag to
    // decide on, the slider must take the number from the tap itself.
    Click(track + Vector2{-100 + 200 * 0.2f, 0});
    EXPECT_EQ(slider.Value(), 2);
}

// The content is 1000 high in a view of 300, which leaves 700 to scroll. Several expected numbers
// below are shares of that 700. Inertia is not named, and the fling test relies on it being on by
// default.
constexpr std::string_view kScrollList = R"([
  {name: View, RectTransform: {anchor: BottomLeft, size: [200, 300]}, Image: {}, Mask: {},
   ScrollRect: {content: Content, horizontal: false},
   children: [{name: Content, RectTransform: {anchor: StretchTop, height: 1000},
               children: [{name: First, RectTransform: {anchor: StretchTop, height: 40}, Image: {}},
                          {name: Last, RectTransform: {anchor: StretchBottom, height: 40}, Image: {}}]}]}])";

TEST_F(CanvasTest, AFlungListCoastsAndSlowsDown) {
    GameObject& canvas = SpawnCanvas(kScrollList);
    ScrollRect& scroll = *Find(canvas, "View").GetComponent<ScrollRect>();
    // The normalized position counts from the bottom: 1 is the top of the content and 0 its end.
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1) << "the top shows first";

    MoveTo({100, 100});
    RunFrames();
    Press();
    RunFrames();
    // The pointer rises 20 units in each frame, from 100 to 200. Moving the content up brings the
    // later rows into view, and the even pace gives the list a clear speed to coast with.
    for (int frame = 0; frame < 5; ++frame) {
        MoveTo({100, 100 + 20.0f * (frame + 1)});
        RunFrames();
    }
    Release();
    RunFrames();
    // Both are read after the frame that handled the release, so what follows compares coasting
    // with coasting and not with the drag.
    const float released = Find(canvas, "View/Content").AnchoredPosition().y;
    const float speed = scroll.Velocity().y;
    EXPECT_GT(speed, 100);
    RunFrames(10);
    const float coasted = Find(canvas, "View/Content").AnchoredPosition().y;
    EXPECT_GT(coasted, released + 10);
    EXPECT_LT(scroll.Velocity().y, speed);
    RunSeconds(10);
    // Exactly 0 and not merely near it: the list has to come to rest, where a speed that only
    // shrinks by a share each frame would go on for a long time.
    EXPECT_EQ(scroll.Velocity().y, 0);
    EXPECT_LT(scroll.VerticalNormalizedPosition(), 1);
    EXPECT_GE(scroll.VerticalNormalizedPosition(), 0) << "elastic ends bring it back";
}

// The row is as large as the content, so a press anywhere in the view lands on the button. That
// makes the button and the list compete for the same pointer.
constexpr std::string_view kListOfButtons = R"([
  {name: View, RectTransform: {anchor: BottomLeft, size: [200, 300]}, Image: {}, Mask: {},
   ScrollRect: {content: Content, horizontal: false},
   children: [{name: Content, RectTransform: {anchor: StretchTop, height: 1000},
               children: [{name: Row, RectTransform: {anchor: StretchBottom, height: 1000}, Image: {},
                           Button: {}}]}]}])";

// A quick flick as the window gives it: the press, the moves and the release all wait for one frame, and the canvas
// sees the press in one frame and the moves with the release in the next.
TEST_F(CanvasTest, AQuickFlickScrollsTheWholeWayCoastsOnAndClicksNothing) {
    GameObject& canvas = SpawnCanvas(kListOfButtons);
    ScrollRect& scroll = *Find(canvas, "View").GetComponent<ScrollRect>();
    int clicks = 0;
    Find(canvas, "View/Content/Row").GetComponent<Button>()->onClick.Add([&] { ++clicks; });
    const RectTransform& content = Find(canvas, "View/Content");

    // No frame runs until the release is queued, unlike in the slower drags of the other tests.
    MoveTo({100, 50});
    Press();
    for (const float y : {80.0f, 120.0f, 160.0f}) {
        MoveTo({100, y});
    }
    MoveTo({100, 200});
    Release();
    RunFrames(2);
    const float flung = content.AnchoredPosition().y;
    // The pointer goes from 50 to 200, so 150 is its full way, with nothing taken off for the
    // distance at which a press becomes a drag. It may be more, since the list can already be
    // coasting.
    EXPECT_GE(flung, 150) << "the content followed the pointer the whole way";
    EXPECT_GT(scroll.Velocity().y, 100) << "and coasts on";
    RunFrames(5);
    EXPECT_GT(content.AnchoredPosition().y, flung);
    EXPECT_EQ(clicks, 0) << "a flick is no press on the row it began on";
}

TEST_F(CanvasTest, AListIsClippedByItsMaskAndScrolledByCodeAndWheel) {
    GameObject& canvas = SpawnCanvas(kScrollList);
    ScrollRect& scroll = *Find(canvas, "View").GetComponent<ScrollRect>();
    std::vector<Vector2> reported;
    scroll.onValueChanged.Add([&](Vector2 position) { reported.push_back(position); });
    // The content's top is at 300 and its end 1000 below, at -700, so the centre of Last starts at
    // -680, far under the view's lower edge.
    EXPECT_FALSE(EventSystem::Raycast(CenterOf(Find(canvas, "View/Content/Last"))) ==
                 Ref<GameObject>(Find(canvas, "View/Content/Last").GetGameObject()))
        << "hidden by the mask";

    scroll.SetVerticalNormalizedPosition(0);
    RunFrames();
    // At 0 the end of the content meets the bottom of the view, so the centre of a row 40 high
    // stands at 20.
    EXPECT_NEAR(CenterOf(Find(canvas, "View/Content/Last")).y, 20, 0.01);
    EXPECT_EQ(EventSystem::Raycast({100, 20}), Ref<GameObject>(Find(canvas, "View/Content/Last").GetGameObject()));
    // Asserted and not just expected, because `back()` on an empty vector is undefined.
    ASSERT_FALSE(reported.empty());
    EXPECT_NEAR(reported.back().y, 0, 1e-4);

    MoveTo({100, 150});
    engine::QueueInput(engine::WheelEvent{{0, 1}});
    RunFrames();
    // One notch moves the content by 80 units, and 80 of the 700 that can scroll is about 0.114.
    // Turning the wheel up from the end raises the position toward 1.
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 80.0f / 700, 1e-3);
}

// The content is 220 shorter than the view, so there is no way to scroll and a normalized position
// would say little. The test reads the anchored position, where 0 is the top.
constexpr std::string_view kShortList = R"([
  {name: View, RectTransform: {anchor: BottomLeft, size: [200, 300]}, Image: {}, Mask: {},
   ScrollRect: {content: Content, horizontal: false},
   children: [{name: Content, RectTransform: {anchor: StretchTop, height: 80},
               children: [{name: Row, RectTransform: {anchor: StretchTop, height: 80}, Image: {}}]}]}])";

// A list of one row, such as the camera views of a machine with one view: pulled down or up, or turned by the wheel, it
// goes back to the top, and shows there when it is opened again.
TEST_F(CanvasTest, AListShorterThanItsViewGoesBackToTheTopWhenPulledOrTurned) {
    GameObject& canvas = SpawnCanvas(kShortList);
    const RectTransform& content = Find(canvas, "View/Content");
    // The row covers y from 220 to 300, so a press at 200 lands on the view's own image below it.
    // Pulled by -150 the pointer ends at 50; pulled by 120 it ends at 320, above the view, and the
    // drag must go on there.
    for (const float pull : {-150.0f, 120.0f}) {
        MoveTo({100, 200});
        RunFrames();
        Press();
        RunFrames();
        for (int frame = 0; frame < 5; ++frame) {
            MoveTo({100, 200 + pull * (frame + 1) / 5});
            RunFrames();
        }
        EXPECT_NE(content.AnchoredPosition().y, 0) << "it follows the finger while held, pulled " << pull;
        Release();
        RunSeconds(2);
        EXPECT_NEAR(content.AnchoredPosition().y, 0, 0.01) << "pulled " << pull;
    }
    for (const float notches : {-2.0f, 2.0f}) {
        MoveTo({100, 200});
        engine::QueueInput(engine::WheelEvent{{0, notches}});
        // One frame is enough here: a wheel turn must not leave the list out of place and
        // springing back, as a pull does.
        RunFrames();
        EXPECT_NEAR(content.AnchoredPosition().y, 0, 0.01) << "the wheel turned " << notches;
    }
}

// Only sideways scrolling is on, so a plain wheel turn has no vertical way to take. The row is
// 1000 wide in a view of 300, which again leaves 700.
constexpr std::string_view kScrollRow = R"([
  {name: View, RectTransform: {anchor: BottomLeft, size: [300, 200]}, Image: {}, Mask: {},
   ScrollRect: {content: Content, vertical: false},
   children: [{name: Content, RectTransform: {anchor: StretchLeft, width: 1000}}]}])";

// A row of cards turned by the wheel goes on as a page does: toward the player to what comes next, on the right, and
// away from the player back to the start.
TEST_F(CanvasTest, TheWheelTurnedTowardThePlayerMovesARowOnToItsNextCards) {
    GameObject& canvas = SpawnCanvas(kScrollRow);
    ScrollRect& scroll = *Find(canvas, "View").GetComponent<ScrollRect>();
    EXPECT_FLOAT_EQ(scroll.HorizontalNormalizedPosition(), 0) << "the row starts at its left end";

    MoveTo({150, 100});
    engine::QueueInput(engine::WheelEvent{{0, -1}});
    RunFrames();
    // From the left end at 0, one notch toward the player moves on by 80 of 700. The notch back
    // must undo it exactly, with the pointer still over the view.
    EXPECT_NEAR(scroll.HorizontalNormalizedPosition(), 80.0f / 700, 1e-3);
    engine::QueueInput(engine::WheelEvent{{0, 1}});
    RunFrames();
    EXPECT_NEAR(scroll.HorizontalNormalizedPosition(), 0, 1e-3);
}

// The caret lies under the text, and the text under a masked area that is inset from the field, so
// that both are clipped at the field's inner edge.
constexpr std::string_view kField = R"([
  {name: Field, RectTransform: {anchor: BottomLeft, position: [50, 50], size: [300, 40]}, Image: {},
   InputField: {textComponent: Area/Text, placeholder: Area/Hint, caret: Area/Text/Caret},
   children: [{name: Area, RectTransform: {margin: [10, 4]}, Mask: {},
               children: [{name: Text, RectTransform: {}, Text: {size: 20},
                           children: [{name: Caret, RectTransform: {width: 2}, Image: {}}]},
                          {name: Hint, RectTransform: {}, Text: {text: "Name", size: 20}}]}]}])";

class InputFieldTest : public CanvasTest {
protected:
    // Text arrives as characters and not as keys, and one event may carry several, so a letter
    // outside ASCII needs no key of its own.
    void Type(std::string_view text) {
        engine::QueueInput(engine::TextEvent{std::string(text)});
        RunFrames();
    }
    // The press and the release are queued together; two frames give the release a frame of its
    // own after the press.
    void Tap(KeyCode key) {
        engine::QueueInput(engine::KeyEvent{key, true});
        engine::QueueInput(engine::KeyEvent{key, false});
        RunFrames(2);
    }
};

// Grüne loses its last letter to Backspace, the caret steps left in front of the n, and X goes in
// there, which gives GrüXn.
TEST_F(InputFieldTest, TypingEditsAndReturnEndsTheEdit) {
    GameObject& canvas = SpawnCanvas(kField);
    InputField& field = *Find(canvas, "Field").GetComponent<InputField>();
    std::vector<std::string> changes;
    std::vector<std::string> ends;
    field.onValueChanged.Add([&](const std::string& text) { changes.push_back(text); });
    field.onEndEdit.Add([&](const std::string& text) { ends.push_back(text); });
    EXPECT_TRUE(Find(canvas, "Field/Area/Hint").GetComponent<Text>()->IsEnabled());

    Click(CenterOf(Find(canvas, "Field")));
    EXPECT_TRUE(field.IsFocused());
    EXPECT_TRUE(Input::IsTextEntryActive());
    Type("Grü");
    Type("ne");
    Tap(KeyCode::Backspace);
    Tap(KeyCode::LeftArrow);
    Type("X");
    EXPECT_EQ(field.GetText(), "GrüXn");
    // The caret counts characters and not bytes. G, r, ü and X make 4, while in UTF-8 the ü alone
    // takes two bytes and would make it 5.
    EXPECT_EQ(field.CaretPosition(), 4);
    EXPECT_FALSE(Find(canvas, "Field/Area/Hint").GetComponent<Text>()->IsEnabled());
    EXPECT_EQ(Find(canvas, "Field/Area/Text").GetComponent<Text>()->GetText(), "GrüXn");
    // A press into the field being typed in places the caret and keeps the edit going.
    Click(CenterOf(Find(canvas, "Field")));
    EXPECT_TRUE(field.IsFocused());
    EXPECT_TRUE(ends.empty());

    Tap(KeyCode::Return);
    EXPECT_FALSE(field.IsFocused());
    EXPECT_FALSE(Input::IsTextEntryActive());
    // One entry, although the field was clicked again during the edit: the end is reported once,
    // with the final text.
    EXPECT_THAT(ends, ElementsAre("GrüXn"));
    EXPECT_EQ(changes.back(), "GrüXn");
}

// A controller has no keys to leave a field with: its A ends the edit as Return does, its B undoes it as Escape does.
TEST_F(InputFieldTest, AControllersAEndsTheEditAndItsBUndoesIt) {
    GameObject& canvas = SpawnCanvas(kField);
    InputField& field = *Find(canvas, "Field").GetComponent<InputField>();
    std::vector<std::string> submitted;
    field.onSubmitted.Add([&](const std::string& text) { submitted.push_back(text); });
    field.SetText("keep");
    // Each key comes with the text that must remain after it: B brings back keep, A leaves new in
    // place.
    for (const auto& [key, kept] : {std::pair{KeyCode::PadB, "keep"}, std::pair{KeyCode::PadA, "new"}}) {
        field.ActivateInputField();
        RunFrames();
        Type("new");
        Tap(key);
        EXPECT_FALSE(field.IsFocused());
        EXPECT_EQ(field.GetText(), kept);
        // The pass with A leaves new behind, so the text is put back for whatever pass follows.
        // The check on `submitted` also shows that setting text by code submits nothing.
        field.SetText("keep");
    }
    EXPECT_THAT(submitted, ElementsAre("new"));
}

TEST_F(InputFieldTest, EscapeBringsBackTheOldTextAndLimitsAndNumbersFilter) {
    GameObject& canvas = SpawnCanvas(kField);
    InputField& field = *Find(canvas, "Field").GetComponent<InputField>();
    field.SetText("keep");
    field.ActivateInputField();
    RunFrames();
    Type("gone"); // replaces the whole text, which starts selected
    EXPECT_EQ(field.GetText(), "gone");
    Tap(KeyCode::Escape);
    EXPECT_EQ(field.GetText(), "keep");
    EXPECT_FALSE(field.IsFocused());

    field.SetContentType(InputContentType::IntegerNumber);
    // The new content type filters the text already there, and keep has no character that a whole
    // number may have.
    EXPECT_EQ(field.GetText(), "");
    field.SetCharacterLimit(4);
    // The filter runs before the limit counts: the a is dropped without using up a place, so -, 1,
    // 2 and 3 fill the four and the last 4 is left out. Cutting to four first would leave -12.
    field.SetText("-12a34");
    EXPECT_EQ(field.GetText(), "-123");

    // The validator sees the text one character at a time and returns the one to put in, so it can
    // replace as well as let through. It applies to text set by code too.
    field.SetValidator([](const std::string&, int, char32_t c) { return c == U'7' ? U'8' : c; });
    field.SetText("77");
    EXPECT_EQ(field.GetText(), "88");
}

// Choice stands at y 400 and its list hangs from its lower edge. Three rows of 40 reach down to
// 280, over the upper part of Cover, which ends at 300.
TEST_F(CanvasTest, ADropDownOpensAListOnTopAndChoosing) {
    GameObject& canvas = SpawnCanvas(R"([
  {name: Cover, RectTransform: {anchor: BottomLeft, size: [800, 300]}, Image: {}},
  {name: Choice, RectTransform: {anchor: BottomLeft, position: [100, 400], size: [200, 40]}, Image: {},
   Dropdown: {captionText: Caption, listTemplate: List, options: [Small, Medium, Large]},
   children: [
     {name: Caption, RectTransform: {}, Text: {size: 20}},
     {name: List, RectTransform: {anchor: StretchBottom, height: 400, pivot: [0.5, 1]},
      Image: {}, ScrollRect: {content: Viewport/Content, viewport: Viewport, horizontal: false},
      children: [{name: Viewport, RectTransform: {}, Mask: {},
                  children: [{name: Content, RectTransform: {anchor: StretchTop}, VerticalLayoutGroup: {},
                              ContentSizeFitter: {height: Preferred},
                              children: [{name: Row, RectTransform: {height: 40}, Image: {}, Toggle: {},
                                          children: [{name: Label, RectTransform: {}, Text: {size: 20}}]}]}]}]}]}])");
    Dropdown& choice = *Find(canvas, "Choice").GetComponent<Dropdown>();
    std::vector<int> values;
    choice.onValueChanged.Add([&](int value) { values.push_back(value); });
    EXPECT_EQ(Find(canvas, "Choice/Caption").GetComponent<Text>()->GetText(), "Small");

    Click(CenterOf(Find(canvas, "Choice")));
    ASSERT_TRUE(choice.IsOpen());
    // The dropdown makes the open list from its template under these names, with one row per
    // option counted from 0, so Option 2 is Large.
    const RectTransform& large = Find(canvas, "Choice/Dropdown List/Viewport/Content/Option 2");
    // The template is 400 high, and the opened list shrinks to its three rows of 40.
    EXPECT_FLOAT_EQ(Find(canvas, "Choice/Dropdown List").Size().y, 120) << "as tall as its rows";
    EXPECT_EQ(EventSystem::Raycast(CenterOf(large)), Ref<GameObject>(large.GetGameObject())) << "over what lies below";
    Click(CenterOf(large));
    EXPECT_FALSE(choice.IsOpen());
    EXPECT_THAT(values, ElementsAre(2));
    EXPECT_EQ(Find(canvas, "Choice/Caption").GetComponent<Text>()->GetText(), "Large");

    // A press beside the list closes it and chooses nothing.
    Click(CenterOf(Find(canvas, "Choice")));
    // This point is over none of the canvas's images, so closing must not depend on the press
    // hitting a widget.
    Click({700, 580});
    EXPECT_FALSE(choice.IsOpen());
    EXPECT_THAT(values, ElementsAre(2));
}

} // namespace
} // namespace sitework
