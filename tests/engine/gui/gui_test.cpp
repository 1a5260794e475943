/*
 * Exercises the immediate-mode GUI by feeding it hand-made events and checking what the controls
 * return. In most tests a lambda named pass declares the whole interface and is rerun for each
 * event, so values such as text or scroll live in the test while focus, the held control and known
 * windows must persist between Dispatch calls. The order of events therefore matters within a
 * test. One test runs its own GuiContext to inspect the draw list, and the fixture tests go
 * through whole engine frames with queued input.
 */
#include "engine/gui/gui_context.h"
#include "engine/gui/gui_system.h"
#include "engine/input/input_event.h"
#include "engine_api/gui/gui.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/system/screen.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

namespace sitework::engine {
namespace {

// Fills rawType as well as type, which the two keyboard helpers below leave at its default.
GuiEvent MouseEvent(GuiEventType type, Vector2 at, int button = 0) {
    GuiEvent event;
    event.type = type;
    event.rawType = type;
    event.mousePosition = at;
    event.button = button;
    return event;
}

// Carries only a character and no key code, so typed text and editing keys reach a field as
// separate KeyDown events.
GuiEvent Character(char32_t c) {
    GuiEvent event;
    event.type = GuiEventType::KeyDown;
    event.character = c;
    return event;
}

GuiEvent Key(KeyCode key) {
    GuiEvent event;
    event.type = GuiEventType::KeyDown;
    event.keyCode = key;
    return event;
}

TEST(GuiPassTest, AButtonAnswersOnlyToAPressAndReleaseOverIt) {
    const Rect rect{10, 10, 100, 20};
    int clicks = 0;
    const auto pass = [&] {
        if (Gui::Button(rect, GuiContent("Go"))) {
            ++clicks;
        }
    };
    // A control that takes an event marks it Used, and Dispatch hands the event back, so the
    // returned type tells whether anything answered.
    EXPECT_EQ(Gui::Dispatch(MouseEvent(GuiEventType::MouseDown, {20, 15}), pass).type, GuiEventType::Used);
    Gui::Dispatch(MouseEvent(GuiEventType::MouseUp, {20, 15}), pass);
    EXPECT_EQ(clicks, 1);
    // Pressed over it and let go elsewhere is no click; pressed elsewhere is not taken at all.
    Gui::Dispatch(MouseEvent(GuiEventType::MouseDown, {20, 15}), pass);
    Gui::Dispatch(MouseEvent(GuiEventType::MouseUp, {200, 15}), pass);
    // Still MouseDown on return: no control took the press, and it stays free for whatever lies
    // behind the GUI.
    EXPECT_EQ(Gui::Dispatch(MouseEvent(GuiEventType::MouseDown, {200, 15}), pass).type, GuiEventType::MouseDown);
    EXPECT_EQ(clicks, 1);
    // A right button does not click it.
    Gui::Dispatch(MouseEvent(GuiEventType::MouseDown, {20, 15}, 1), pass);
    Gui::Dispatch(MouseEvent(GuiEventType::MouseUp, {20, 15}, 1), pass);
    EXPECT_EQ(clicks, 1);
}

TEST(GuiPassTest, ATextFieldTakesTheKeyboardOnAPressAndEditsAtItsCaret) {
    std::string text = "digger";
    const auto pass = [&] {
        Gui::SetNextControlName("Name");
        // The field keeps no text of its own here; the edited string comes back as the result and
        // must be stored for the next pass. The last argument is the length limit.
        text = Gui::TextField({0, 0, 200, 20}, text, 8);
    };
    Gui::Dispatch(Character('x'), pass);
    EXPECT_EQ(text, "digger") << "not focused yet";
    Gui::Dispatch(MouseEvent(GuiEventType::MouseDown, {5, 5}), pass);
    std::string focused;
    // Asks for the name in a separate pass that declares no field, so the focus has to outlive the
    // pass that set it.
    Gui::Dispatch({}, [&] { focused = Gui::GetNameOfFocusedControl(); });
    EXPECT_EQ(focused, "Name");
    // After the press the caret stands at the end, so this leaves "digge". Home and the accented
    // letter put that letter first, the right arrow steps over the d, and Delete removes the i.
    Gui::Dispatch(Key(KeyCode::Backspace), pass);
    Gui::Dispatch(Key(KeyCode::Home), pass);
    Gui::Dispatch(Character(u'\u00e9'), pass); // two bytes in UTF-8
    Gui::Dispatch(Key(KeyCode::RightArrow), pass);
    Gui::Dispatch(Key(KeyCode::Delete), pass);
    // The literal is split because a hex escape swallows every hex digit after it, and the d that
    // follows is one.
    EXPECT_EQ(text, "\xc3\xa9"
                    "dgge");
    // The limit counts characters: three more fit, the fourth does not.
    for (char c : std::string("abcd")) {
        Gui::Dispatch(Character(static_cast<char32_t>(c)), pass);
    }
    // Five characters in six bytes grow to eight characters with a, b and c. A limit counted in
    // bytes would already have refused the c.
    EXPECT_EQ(text, "\xc3\xa9"
                    "dabcgge");
    // A press elsewhere takes the keyboard away.
    Gui::Dispatch(MouseEvent(GuiEventType::MouseDown, {5, 100}), pass);
    Gui::Dispatch(Character('z'), pass);
    EXPECT_EQ(text, "\xc3\xa9"
                    "dabcgge");
}

TEST(GuiPassTest, FocusByNameReachesTheNamedControlAndAPasswordFieldTypesLikeAnyOther) {
    std::string secret;
    std::string focused;
    const auto pass = [&] {
        Gui::SetNextControlName("Secret");
        secret = Gui::PasswordField({0, 0, 100, 20}, secret, U'*');
        focused = Gui::GetNameOfFocusedControl();
    };
    // Focus is requested by name in a pass where the field is not declared, so the request must
    // hold until the next pass declares it and gives it the k.
    Gui::Dispatch({}, [&] { Gui::FocusControl("Secret"); });
    Gui::Dispatch(Character('k'), pass);
    EXPECT_EQ(secret, "k");
    EXPECT_EQ(focused, "Secret");
    Gui::Dispatch({}, [&] { Gui::FocusControl(""); });
    Gui::Dispatch(Character('q'), pass);
    EXPECT_EQ(secret, "k");
    EXPECT_EQ(focused, "");
}

TEST(GuiPassTest, ASliderFollowsThePointerFromPressToRelease) {
    float value = 50;
    // The thumb's centre travels from 6 to 106, which is 100 points for a range of 100, so x = 56
    // gives 50.
    const auto pass = [&] { value = Gui::HorizontalSlider({0, 0, 112, 20}, value, 0, 100); };
    Gui::Dispatch(MouseEvent(GuiEventType::MouseDown, {6, 10}), pass); // the thumb's centre at the left end
    EXPECT_FLOAT_EQ(value, 0);
    Gui::Dispatch(MouseEvent(GuiEventType::MouseDrag, {56, 10}), pass);
    EXPECT_FLOAT_EQ(value, 50);
    Gui::Dispatch(MouseEvent(GuiEventType::MouseDrag, {500, 300}), pass); // held, it follows off the control
    EXPECT_FLOAT_EQ(value, 100);
    Gui::Dispatch(MouseEvent(GuiEventType::MouseUp, {500, 300}), pass);
    // The release has ended the hold, so this drag over the slider must leave the value at 100.
    Gui::Dispatch(MouseEvent(GuiEventType::MouseDrag, {6, 10}), pass);
    EXPECT_FLOAT_EQ(value, 100);
}

TEST(GuiPassTest, AHeldSliderKeepsFollowingWhileTheControlsBeforeItComeAndGo) {
    float value = 50;
    int labels = 0;
    const auto pass = [&] {
        for (int i = 0; i < labels; ++i) {
            // These are declared ahead of the slider, so its place in the call order changes
            // during the drag; a hold tied to that place would be lost.
            Gui::Button({0, 100 + 20 * static_cast<float>(i), 50, 20}, GuiContent("extra"));
        }
        value = Gui::HorizontalSlider({0, 0, 112, 20}, value, 0, 100);
    };
    Gui::Dispatch(MouseEvent(GuiEventType::MouseDown, {6, 10}), pass);
    labels = 3;
    Gui::Dispatch(MouseEvent(GuiEventType::MouseDrag, {56, 10}), pass);
    // Not the starting 50 left over: the press at x = 6 has already moved the value to 0.
    EXPECT_FLOAT_EQ(value, 50);
}

TEST(GuiPassTest, AWindowTakesThePressesOverItAndMovesByItsDragArea) {
    Rect window{100, 100, 200, 150};
    int below = 0;
    const auto pass = [&] {
        // Covers the area under the window and is declared first, so it would take the presses if
        // the window did not claim them beforehand.
        if (Gui::Button({0, 0, 1136, 640}, GuiContent("Below"))) {
            ++below;
        }
        // The drag area is in the window's own coordinates: its top 20 points, with a width far
        // beyond the window's.
        window = Gui::Window(7, window, [](int) { Gui::DragWindow({0, 0, 10000, 20}); }, GuiContent("Tool"));
    };
    Gui::Dispatch({}, pass); // the window is known from here on
    Gui::Dispatch(MouseEvent(GuiEventType::MouseDown, {150, 110}), pass);
    Gui::Dispatch(MouseEvent(GuiEventType::MouseDrag, {180, 150}), pass);
    Gui::Dispatch(MouseEvent(GuiEventType::MouseUp, {180, 150}), pass);
    // The pointer went 30 right and 40 down, and the window's corner moved from (100, 100) by the
    // same amount.
    EXPECT_EQ(window, (Rect{130, 140, 200, 150}));
    EXPECT_EQ(below, 0);
    // Lower down the window there is nothing to drag, and the press still goes no further.
    Gui::Dispatch(MouseEvent(GuiEventType::MouseDown, {200, 250}), pass);
    Gui::Dispatch(MouseEvent(GuiEventType::MouseDrag, {220, 260}), pass);
    Gui::Dispatch(MouseEvent(GuiEventType::MouseUp, {220, 260}), pass);
    EXPECT_EQ(window, (Rect{130, 140, 200, 150}));
    EXPECT_EQ(below, 0);
}

TEST(GuiPassTest, AScrollViewShiftsItsContentAndTheWheelScrollsIt) {
    Vector2 scroll;
    bool clicked = false;
    const auto pass = [&] {
        scroll = Gui::BeginScrollView({0, 0, 100, 100}, scroll, {0, 0, 80, 400});
        // The button is called before the "or", so it is still declared in every pass after a
        // click has been recorded.
        clicked = Gui::Button({0, 200, 80, 20}, GuiContent("Deep")) || clicked;
        Gui::EndScrollView();
    };
    GuiEvent wheel = MouseEvent(GuiEventType::ScrollWheel, {50, 50});
    wheel.delta = {0, 6};
    EXPECT_EQ(Gui::Dispatch(wheel, pass).type, GuiEventType::Used);
    // One more pass runs before the check, because the scroll position is picked up from what
    // BeginScrollView returns.
    Gui::Dispatch({}, pass);
    // A wheel delta of 6 scrolls 120, or 20 points a unit. The button at 200 now shows from 80 to
    // 100, where the press at y = 85 finds it.
    EXPECT_FLOAT_EQ(scroll.y, 120);
    Gui::Dispatch(MouseEvent(GuiEventType::MouseDown, {40, 85}), pass);
    Gui::Dispatch(MouseEvent(GuiEventType::MouseUp, {40, 85}), pass);
    EXPECT_TRUE(clicked);
    // It never scrolls past its content.
    wheel.delta = {0, 100};
    Gui::Dispatch(wheel, pass);
    Gui::Dispatch({}, pass);
    // Content 400 high in a view of 100 leaves 300 to scroll, however large the delta.
    EXPECT_FLOAT_EQ(scroll.y, 300);
}

TEST(GuiPassTest, ATurnedPictureLiesAboutItsCentreAndKeepsTheClipOfItsView) {
    GuiContext context{GuiTextPainter(nullptr, nullptr)};
    context.BeginFrame({100, 100}, 1);
    const auto picture = std::make_shared<Texture2D>(2, 2);
    GuiEvent repaint;
    repaint.type = GuiEventType::Repaint;
    // Drawing is collected on a Repaint event, between BeginFrame and EndFrame, which yields the
    // finished list.
    context.Run(repaint, [&] {
        Gui::BeginGroup({0, 0, 50, 50});
        Gui::DrawTexture({10, 10, 20, 10}, picture, 90);
        Gui::EndGroup();
    });
    const std::shared_ptr<const CanvasDrawList> list = context.EndFrame();
    ASSERT_EQ(list->vertices.size(), 4u);
    Vector2 min{1e9f, 1e9f};
    Vector2 max{-1e9f, -1e9f};
    for (const CanvasVertex& vertex : list->vertices) {
        min = Vector2::Min(min, vertex.position);
        max = Vector2::Max(max, vertex.position);
    }
    // 20 by 10 about (20, 15), turned upright: 10 wide and 20 high; in pixels from the bottom of the 100 high screen.
    EXPECT_NEAR(min.x, 15, 1e-3f);
    EXPECT_NEAR(max.x, 25, 1e-3f);
    EXPECT_NEAR(min.y, 75, 1e-3f);
    EXPECT_NEAR(max.y, 95, 1e-3f);
    ASSERT_EQ(list->batches.size(), 1u);
    // The group's top 50 points become y from 50 to 100 once measured from the bottom, and the
    // turn leaves this clip upright.
    EXPECT_EQ(list->batches[0].clip, (Rect{0, 50, 50, 50}));
}

class GuiSystemTest : public test::EngineTest {};

TEST_F(GuiSystemTest, WithoutALayerNothingRunsAndWithOneTheFrameDrawsOverTheCanvases) {
    RunFrames(2);
    EXPECT_EQ(GuiSystem::Get().FramesRun(), 0);
    int passes = 0;
    {
        // The layer takes part only while this object lives; the inner scope ends it before the
        // last frame.
        GuiLayer layer(0, [&] {
            ++passes;
            Gui::Box({10, 10, 100, 50}, GuiContent("Panel"));
        });
        RunFrames(1);
        EXPECT_EQ(GuiSystem::Get().FramesRun(), 1);
        EXPECT_EQ(passes, 1) << "a frame without input is one drawing pass";
        QueueInput(MouseMoveEvent{{40, 600}});
        QueueInput(KeyEvent{KeyCode::Mouse0, true});
        RunFrames(1);
        // One pass from the earlier frame, then one for each queued event and one for drawing.
        // FramesRun rises once per frame, however many passes it holds.
        EXPECT_EQ(passes, 4) << "a move and a press, then the drawing";
        // The box is found by its text where it was drawn, in pixels from the bottom left.
        const std::optional<WidgetPlace> place = GuiSystem::Get().Locator().FindText("Panel");
        ASSERT_TRUE(place);
        // The box spans 10 to 60 from the top, so its centre is 35 below the screen's upper edge.
        EXPECT_NEAR(place->center.y, static_cast<float>(Screen::Height()) - 35, 1.0f);
    }
    RunFrames(1);
    EXPECT_EQ(GuiSystem::Get().FramesRun(), 2);
}

TEST(GuiScaleTest, APointIsAPixelOnAPhoneAndTwoOnATablet) {
    EXPECT_EQ(GuiSystem::PixelsPerPointFor(1136, 640), 1.0f);
    EXPECT_EQ(GuiSystem::PixelsPerPointFor(2048, 1536), 2.0f);
    // Has the same 4:3 shape as the tablet size above, so the shape alone does not double the
    // scale.
    EXPECT_EQ(GuiSystem::PixelsPerPointFor(640, 480), 1.0f);
}

} // namespace
} // namespace sitework::engine
