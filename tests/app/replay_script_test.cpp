/*
 * Checks how the text of a replay script becomes a list of steps, and how a line that can't be
 * read is refused. The tests hand ReplayScript::Parse a text and a file name, then pick steps by
 * index and unpack their actions with std::get, which throws on another type, so a step of the
 * wrong kind fails its test without an assertion of its own. Times come out at 30 frames a second.
 * The last test expects a ReplayError instead, whose message opens with the file name and the line
 * number.
 */
#include "app/replay_script.h"

#include <gmock/gmock.h>

namespace sitework::app {
namespace {

using testing::HasSubstr;

TEST(ReplayScriptTest, EachStepIsReadWithItsLineAndTimesBecomeWholeFrames) {
    const ReplayScript script = ReplayScript::Parse(R"(# the menu, then a short drive
press "Main Menu/Play"   # a tap
hold Brake 2s
drag Map 200 -50.5
drag Map 0 10 100ms
key Escape
key W 0.1s

axis Throttle -1 1s
type "Tom's \"Digging\" Ltd"
wait 250ms
wait widget Options/Back
wait text "Welcome back" 20s
screenshot "shots/the menu.png"
quit
)",
                                                    "drive.replay");
    const auto& steps = script.Steps();
    // Stops the test here if the count is off, since the indexing below would otherwise run past
    // the end. The text has 15 lines; the comment and the blank line make no step.
    ASSERT_EQ(steps.size(), 13u);
    EXPECT_EQ(steps[0].line, 2);
    const auto& tap = std::get<PressWidget>(steps[0].action);
    EXPECT_EQ(tap.path, "Main Menu/Play");
    // A press without a time lasts a single frame, as does a key without one.
    EXPECT_EQ(tap.frames, 1);
    // A hold is a press with a time, held in the same type: 2 s at 30 frames a second is 60.
    EXPECT_EQ(std::get<PressWidget>(steps[1].action).frames, 60);
    const auto& drag = std::get<PressWidget>(steps[2].action);
    EXPECT_EQ(drag.offset, Vector2(200, -50.5f));
    // This drag names no time and gets 15 frames, half a second; the next one's 100ms gives 3.
    EXPECT_EQ(drag.frames, 15);
    EXPECT_EQ(std::get<PressWidget>(steps[3].action).frames, 3);
    EXPECT_EQ(std::get<HoldKey>(steps[4].action).frames, 1);
    EXPECT_EQ(std::get<HoldKey>(steps[5].action).key, KeyCode::W);
    EXPECT_EQ(std::get<HoldKey>(steps[5].action).frames, 3);
    EXPECT_EQ(steps[6].line, 9);
    EXPECT_EQ(std::get<HoldAxis>(steps[6].action).value, -1.0f);
    EXPECT_EQ(std::get<TypeText>(steps[7].action).text, "Tom's \"Digging\" Ltd");
    // 250 ms would be 7.5 frames, and a step takes whole ones, so it becomes 8.
    EXPECT_EQ(std::get<WaitFrames>(steps[8].action).frames, 8);
    // A wait for a widget without a time gets 300 frames, 10 s; the wait for a text below sets its
    // own 20 s, 600 frames.
    EXPECT_EQ(std::get<WaitFor>(steps[9].action).frames, 300);
    EXPECT_EQ(std::get<WaitFor>(steps[10].action).kind, WaitFor::Kind::Text);
    EXPECT_EQ(std::get<WaitFor>(steps[10].action).frames, 600);
    EXPECT_EQ(std::get<TakeScreenshot>(steps[11].action).file, "shots/the menu.png");
    EXPECT_TRUE(std::holds_alternative<Quit>(steps[12].action));
}

TEST(ReplayScriptTest, APressGoesToAWidgetOrToAPointOfTheWorld) {
    const ReplayScript script =
        ReplayScript::Parse("press world 180 32.5 -175\nhold world -4 0 2 1.5s\npress World\n", "shop.replay");
    const auto& tap = std::get<PressWidget>(script.Steps()[0].action);
    EXPECT_EQ(tap.worldPoint, Vector3(180, 32.5f, -175));
    EXPECT_EQ(tap.frames, 1);
    const auto& hold = std::get<PressWidget>(script.Steps()[1].action);
    EXPECT_EQ(hold.worldPoint, Vector3(-4, 0, 2));
    EXPECT_EQ(hold.frames, 45);
    const auto& widget = std::get<PressWidget>(script.Steps()[2].action);
    // The word for the world is told apart by its case: `world` takes three coordinates, while
    // `World` is read as a widget's path and leaves the point unset.
    EXPECT_EQ(widget.path, "World") << "a widget's name is not the word for the world";
    EXPECT_FALSE(widget.worldPoint);
}

TEST(ReplayScriptTest, ATouchIsAPointOfTheScreenThatMaySlideOnBeforeItLetsGo) {
    const ReplayScript script = ReplayScript::Parse("touch 0.8 0.5\ntouch 0.25 0.75 1s 0.25 0.5\n", "touch.replay");
    const auto& tap = std::get<PressWidget>(script.Steps()[0].action);
    EXPECT_EQ(tap.screenShare, Vector2(0.8f, 0.5f));
    EXPECT_EQ(tap.frames, 1);
    // Without a second point there is no place to slide to, and the field stays unset rather than
    // repeating the first point.
    EXPECT_FALSE(tap.releaseShare);
    const auto& slide = std::get<PressWidget>(script.Steps()[1].action);
    EXPECT_EQ(slide.frames, 30);
    // The time stands between the two points: 1s gives the 30 frames of the slide, and the pair
    // after it is where the touch ends.
    EXPECT_EQ(slide.releaseShare, Vector2(0.25f, 0.5f));
    EXPECT_TRUE(slide.path.empty());
}

TEST(ReplayScriptTest, ADriveGoesToAPointOfTheGroundAtASpeedForAtMostItsTime) {
    const ReplayScript script = ReplayScript::Parse(
        "drive -22.5 -160 80\ndrive 10 5 15 20s\ndrive 10 5 15 20s until text \"Level reached\"\n", "drive.replay");
    const auto& far = std::get<DriveTo>(script.Steps()[0].action);
    EXPECT_EQ(far.x, -22.5f);
    // The two numbers before the speed are x and z; a drive's line has no height.
    EXPECT_EQ(far.z, -160.0f);
    EXPECT_EQ(far.kmh, 80.0f);
    EXPECT_EQ(far.frames, 1800) << "a minute when the line does not say";
    EXPECT_TRUE(far.untilText.empty());
    EXPECT_EQ(std::get<DriveTo>(script.Steps()[1].action).frames, 600);
    EXPECT_EQ(std::get<DriveTo>(script.Steps()[2].action).untilText, "Level reached");
}

TEST(ReplayScriptTest, TheWheelAndTwoFingersTurnAndPinchAboutAPointOfTheScreen) {
    const ReplayScript script =
        ReplayScript::Parse("wheel -2\nwheel 3 0.6 0.3\npinch 0.5\npinch 2 1s 0.25 0.75\n", "zoom.replay");
    const auto& back = std::get<TurnWheel>(script.Steps()[0].action);
    EXPECT_EQ(back.notches, -2);
    // Without a point the wheel turns at the middle of the screen, half of each side.
    EXPECT_EQ(back.screenShare, Vector2(0.5f, 0.5f));
    EXPECT_EQ(std::get<TurnWheel>(script.Steps()[1].action).screenShare, Vector2(0.6f, 0.3f));
    const auto& closing = std::get<PinchFingers>(script.Steps()[2].action);
    EXPECT_EQ(closing.scale, 0.5f);
    // A pinch without a time takes 15 frames; when both are given, the time comes before the
    // point, as in the line below.
    EXPECT_EQ(closing.frames, 15);
    const auto& spreading = std::get<PinchFingers>(script.Steps()[3].action);
    EXPECT_EQ(spreading.frames, 30);
    EXPECT_EQ(spreading.screenShare, Vector2(0.25f, 0.75f));
}

TEST(ReplayScriptTest, ABadLineIsNamedWithWhatIsWrong) {
    // Each pair is a line and a part of the complaint it must bring. Some mark the edge of a
    // range: a time needs a unit and must be above zero, an axis goes from -1 to 1, and a share of
    // the screen can't be 1.2. Others cut a line short, so the complaint must name the value that
    // is lacking. The last ones hold which steps may follow `try` and `if`: a wait for a widget
    // can be tried, but can't follow `if`.
    const std::pair<const char*, const char*> cases[] = {
        {"klick Play", "there is no step 'klick'; the steps are press"},
        {"press", "'press' needs the name of a widget"},
        {"press \"Play", "a quote is not closed"},
        {"press Play twice", "'twice' is more than 'press' takes"},
        {"hold Brake", "'hold' needs a time"},
        {"hold Brake 2", "'2' is not a time such as 2s"},
        {"hold Brake -1s", "is not a time"},
        {"hold Brake 0s", "is not a time"},
        {"drag Map 10", "how far up"},
        {"press world 10 -2", "'press' needs the point's z"},
        {"hold world 1 2 east 1s", "'east' is not a number"},
        {"drag Map ten 0", "'ten' is not a number"},
        {"touch 0.5", "the share of the screen's height"},
        {"touch 0.5 1.2", "is not on the screen"},
        {"touch 0.5 0.5 1s 0.5", "the share of the screen's height"},
        {"axis Throttle 2", "2 is not from -1 to 1"},
        {"wheel", "the notches to turn"},
        {"wheel 1 0.5 2", "is not on the screen"},
        {"pinch 0", "0 is no scale"},
        {"pinch 2 1s 0.5", "the share of the screen's height"},
        {"key Hyper", "there is no key 'Hyper'"},
        {"wait", "'wait' needs a time"},
        {"wait soon", "'soon' is not a time"},
        {"wait widget", "the name of a widget"},
        {"wait light 1 2 green", "'green' is not a number"},
        {"wait light 1 2 3 blue", "a traffic light shows no 'blue': its lamps are green, yellow and red"},
        {"wait light 1 2 3", "the lamp to wait for"},
        {"wait clear 1 2 3 0", "0 is no distance"},
        {"wait clear 1 2 3", "how far round the point no car may be"},
        {"wait car 1 2 3", "how far round the point a car is looked for"},
        {"wait rain", "how hard the rain falls"},
        {"wait rain 0", "0 is no rain to wait for"},
        {"wait rain 1.5 10s", "1.5 is no rain to wait for"},
        {"drive 1 2", "'drive' needs the speed to drive at"},
        {"drive 1 2 0", "0 km/h is no speed to drive at"},
        {"drive 1 2 30 2", "'2' is not a time"},
        {"drive 1 2 30 2s until Hook", "a drive may end 'until text' a label shows"},
        {"quit now", "'now' is more than 'quit' takes"},
        {"try", "'try' needs a press or a wait"},
        {"try key Escape", "only a press, a hold, a drag or a wait for a widget or a text can be tried, not 'key'"},
        {"try wait 2s", "not 'wait'"},
        {"if", "'if' needs a press to make"},
        {"if wait widget Play", "only a press, a hold or a drag can be made if it can, not 'wait'"},
    };
    for (const auto& [line, complaint] : cases) {
        try {
            ReplayScript::Parse(fmt::format("wait 1s\n\n{}\n", line), "bad.replay");
            // Reached only if Parse accepted the line; the failure is recorded under that line and
            // the loop goes on to the next case.
            ADD_FAILURE() << line;
        } catch (const ReplayError& error) {
            EXPECT_THAT(error.what(), AllOf(testing::StartsWith("bad.replay:3: "), HasSubstr(complaint))) << line;
        }
    }
}

} // namespace
} // namespace sitework::app
