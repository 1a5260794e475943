#include "canvas_test_support.h"
#include "engine/canvas/canvas_events.h"
#include "engine/input/input_event.h"
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/events/event_system.h"
#include "engine_api/canvas/events/execute_events.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/widgets/button.h"
#include "engine_api/canvas/widgets/scroll_rect.h"
#include "engine_api/rendering/camera.h"

#include <gmock/gmock.h>

namespace sitework {
namespace {

using test::CanvasTest;
using test::EventRecorder;
using testing::ElementsAre;

SITEWORK_COMPONENT(EventRecorder);

constexpr std::string_view kTwoButtons = R"([
  {name: Panel, RectTransform: {anchor: BottomLeft, size: [400, 200]}, Image: {}, EventRecorder: {},
   children: [
     {name: Ok, RectTransform: {anchor: BottomLeft, position: [10, 10], size: [100, 50]}, Image: {},
      Button: {}, EventRecorder: {}},
     {name: Cancel, RectTransform: {anchor: BottomLeft, position: [200, 10], size: [100, 50]}, Image: {},
      Button: {navigation: Automatic}, EventRecorder: {}}]}])";

TEST_F(CanvasTest, AClickComesAfterThePointerUp) {
    GameObject& canvas = SpawnCanvas(kTwoButtons);
    int clicks = 0;
    Find(canvas, "Panel/Ok").GetComponent<Button>()->onClick.Add([&] { ++clicks; });

    Click(CenterOf(Find(canvas, "Panel/Ok")));
    EXPECT_THAT(TakeEvents(), ElementsAre("Ok enter", "Panel enter", "Ok down", "Ok up", "Ok click"));
    EXPECT_EQ(clicks, 1);

    // Leaving the button goes out of it, but not out of the panel below both.
    MoveTo(CenterOf(Find(canvas, "Panel/Cancel")));
    RunFrames();
    EXPECT_THAT(TakeEvents(), ElementsAre("Ok exit", "Cancel enter"));
}

TEST_F(CanvasTest, AReleaseElsewhereClicksNothingAndEnterAndExitComeDuringThePress) {
    GameObject& canvas = SpawnCanvas(kTwoButtons);
    MoveTo(CenterOf(Find(canvas, "Panel/Ok")));
    RunFrames();
    Press();
    RunFrames();
    TakeEvents();
    MoveTo(CenterOf(Find(canvas, "Panel/Cancel")));
    RunFrames();
    Release();
    RunFrames();
    EXPECT_THAT(TakeEvents(), ElementsAre("Ok exit", "Cancel enter", "Ok up"));
}

constexpr std::string_view kPageOverBar = R"([
  {name: Bar, RectTransform: {anchor: BottomLeft, size: [400, 100]}, Image: {},
   children: [{name: Leave, RectTransform: {anchor: BottomLeft, size: [100, 50]}, Image: {}, Button: {}}]},
  {name: Page, RectTransform: {anchor: BottomLeft, size: [400, 300]}, Image: {},
   children: [{name: Close, RectTransform: {anchor: BottomLeft, size: [100, 50]}, Image: {}, Button: {}},
              {name: Plus, RectTransform: {anchor: BottomLeft, position: [200, 0], size: [100, 50]}, Image: {},
               Button: {}}]}])";

// A double click on a page's close lets the page go with its first click; its second click is not the player's
// press on what the page had covered. A button that stays takes both clicks, and a later click goes through.
TEST_F(CanvasTest, TheSecondClickOfADoubleClickOnlyReachesWhatTheFirstClicked) {
    GameObject& canvas = SpawnCanvas(kPageOverBar);
    GameObject& page = Find(canvas, "Page").GetGameObject();
    int leaves = 0;
    int pluses = 0;
    Find(canvas, "Bar/Leave").GetComponent<Button>()->onClick.Add([&] { ++leaves; });
    Find(canvas, "Page/Plus").GetComponent<Button>()->onClick.Add([&] { ++pluses; });
    Find(canvas, "Page/Close").GetComponent<Button>()->onClick.Add([&] { page.SetActive(false); });

    const auto doubleClick = [&](Vector2 point) {
        MoveTo(point);
        RunFrames();
        for (int click = 0; click < 2; ++click) {
            Press();
            RunFrames();
            Release();
            RunFrames();
        }
    };
    doubleClick(CenterOf(Find(canvas, "Page/Plus")));
    EXPECT_EQ(pluses, 2);
    doubleClick(CenterOf(Find(canvas, "Page/Close")));
    EXPECT_FALSE(page.IsActiveSelf());
    EXPECT_EQ(leaves, 0) << "the second click went through to the bar";

    RunSeconds(engine::CanvasEvents::kDoubleClickSeconds);
    Click(CenterOf(Find(canvas, "Bar/Leave")));
    EXPECT_EQ(leaves, 1);
}

TEST_F(CanvasTest, ThePressedObjectCanBeHandedOver) {
    GameObject& canvas = SpawnCanvas(kTwoButtons);
    const Ref<GameObject> cancel = Find(canvas, "Panel/Cancel").GetGameObject();
    int cancelClicks = 0;
    cancel->GetComponent<Button>()->onClick.Add([&] { ++cancelClicks; });

    // As a button that takes over a sliding finger does: it sends itself select and down and takes the press.
    struct TakeOver : Behaviour, IPointerEnterHandler {
        void OnPointerEnter(PointerEventData& event) override {
            ExecuteEvents::Execute(GetGameObject(), &ISelectHandler::OnSelect);
            ExecuteEvents::Execute(GetGameObject(), &IPointerDownHandler::OnPointerDown, event);
            event.pointerPress = GetGameObject();
        }
    };
    cancel->AddComponent<TakeOver>();

    MoveTo(CenterOf(Find(canvas, "Panel/Ok")));
    RunFrames();
    Press();
    RunFrames();
    MoveTo(CenterOf(*cancel->GetComponent<RectTransform>()));
    RunFrames();
    TakeEvents();
    Release();
    RunFrames();
    EXPECT_THAT(TakeEvents(), ElementsAre("Cancel up", "Cancel click"));
    EXPECT_EQ(cancelClicks, 1);
}

TEST_F(CanvasTest, APressSelectsNothingAndTakesTheSelectionFromOtherControls) {
    GameObject& canvas = SpawnCanvas(kTwoButtons);
    Click(CenterOf(Find(canvas, "Panel/Cancel")));
    EXPECT_EQ(EventSystem::Selected(), Ref<GameObject>());
    TakeEvents();

    EventSystem::SetSelected(Find(canvas, "Panel/Ok").GetGameObject());
    EXPECT_THAT(TakeEvents(), ElementsAre("Ok select"));
    EventSystem::SetSelected(Find(canvas, "Panel/Cancel").GetGameObject());
    EXPECT_THAT(TakeEvents(), ElementsAre("Ok deselect", "Cancel select"));

    // A press on another control, or on what cannot be selected, takes the selection away.
    Click(CenterOf(Find(canvas, "Panel/Ok")));
    EXPECT_EQ(EventSystem::Selected(), Ref<GameObject>());
    EXPECT_THAT(TakeEvents(), testing::Contains("Cancel deselect"));
    EventSystem::SetSelected(Find(canvas, "Panel/Ok").GetGameObject());
    Click({390, 190});
    EXPECT_EQ(EventSystem::Selected(), Ref<GameObject>());
}

TEST_F(CanvasTest, DisabledControlsGetNothingAndCodeReachesEveryHandler) {
    GameObject& canvas = SpawnCanvas(kTwoButtons);
    GameObject& ok = Find(canvas, "Panel/Ok").GetGameObject();
    int clicks = 0;
    ok.GetComponent<Button>()->onClick.Add([&] { ++clicks; });
    ok.GetComponent<Button>()->SetInteractable(false);
    Click(CenterOf(Find(canvas, "Panel/Ok")));
    EXPECT_EQ(clicks, 0);

    ok.GetComponent<Button>()->SetInteractable(true);
    CanvasGroup& group = Find(canvas, "Panel").GetGameObject().AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    EXPECT_FALSE(ok.GetComponent<Button>()->IsInteractable()) << "a group above forbids it";
    Click(CenterOf(Find(canvas, "Panel/Ok")));
    EXPECT_EQ(clicks, 0);
    group.SetInteractable(true);

    ok.GetComponent<EventRecorder>()->SetEnabled(false);
    TakeEvents();
    PointerEventData event;
    ExecuteEvents::Execute(ok, &IPointerClickHandler::OnPointerClick, event);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(TakeEvents().empty()) << "a disabled component gets nothing";
}

TEST_F(CanvasTest, AButtonLooksNormalAgainAfterAGroupAboveItWasShutMeanwhile) {
    // A click opens a window: the panel's group shuts and lets the pointer through, so the button is left while it
    // cannot be used. Once the group opens again, nothing points at the button and it must not keep that look.
    GameObject& canvas = SpawnCanvas(kTwoButtons);
    const Ref<Button> ok = Find(canvas, "Panel/Ok").GetComponent<Button>();
    CanvasGroup& group = Find(canvas, "Panel").GetGameObject().AddComponent<CanvasGroup>();
    Click(CenterOf(Find(canvas, "Panel/Ok")));
    RunFrames(10);

    group.SetInteractable(false);
    group.SetBlocksRaycasts(false);
    RunFrames(10);
    group.SetInteractable(true);
    group.SetBlocksRaycasts(true);
    MoveTo({kScreenWidth - 1.0f, kScreenHeight - 1.0f});
    RunFrames(10);
    EXPECT_EQ(ok->TargetGraphic()->Tint(), ok->Colors().normal);
}

TEST_F(CanvasTest, OnlyThePrimaryButtonClicks) {
    GameObject& canvas = SpawnCanvas(kTwoButtons);
    int clicks = 0;
    Find(canvas, "Panel/Ok").GetComponent<Button>()->onClick.Add([&] { ++clicks; });
    PointerEventData right;
    right.button = MouseButton::Right;
    ExecuteEvents::Execute(Find(canvas, "Panel/Ok").GetGameObject(), &IPointerClickHandler::OnPointerClick, right);
    EXPECT_EQ(clicks, 0);
}

TEST_F(CanvasTest, AListenerThatRemovesItselfWhileRaisedRunsOnce) {
    GameObject& canvas = SpawnCanvas(kTwoButtons);
    Button& ok = *Find(canvas, "Panel/Ok").GetComponent<Button>();
    int first = 0;
    int second = 0;
    Action self;
    self = Action(&ok, [&] {
        ++first;
        ok.onClick.Remove(self);
    });
    ok.onClick.Add(self);
    ok.onClick.Add([&] {
        ++second;
        // The event may even be swapped out while it is raised.
        Event<> replaced = std::move(ok.onClick);
        ok.onClick = Event<>();
    });
    Click(CenterOf(Find(canvas, "Panel/Ok")));
    Click(CenterOf(Find(canvas, "Panel/Ok")));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(CanvasTest, FingersEnterWhenTheyComeDownAndLeaveWhenLifted) {
    GameObject& canvas = SpawnCanvas(kTwoButtons);
    const Vector2 point = CenterOf(Find(canvas, "Panel/Ok"));
    engine::QueueInput(engine::TouchEvent{0, TouchPhase::Began, point});
    RunFrames();
    engine::QueueInput(engine::TouchEvent{0, TouchPhase::Ended, point});
    RunFrames();
    EXPECT_THAT(TakeEvents(),
                ElementsAre("Ok enter", "Panel enter", "Ok down", "Ok up", "Ok click", "Ok exit", "Panel exit"));
}

TEST_F(CanvasTest, RaycastsFindTheTopmostFirstAndGroupsLetThePointerThrough) {
    GameObject& canvas = SpawnCanvas(kTwoButtons);
    std::vector<RaycastResult> results;
    EventSystem::RaycastAll(CenterOf(Find(canvas, "Panel/Ok")), results);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].gameObject->Name(), "Ok");
    EXPECT_EQ(results[1].gameObject->Name(), "Panel");

    Find(canvas, "Panel").GetGameObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    EXPECT_FALSE(EventSystem::IsOverInterface(CenterOf(Find(canvas, "Panel/Ok"))));
}

TEST_F(CanvasTest, ARoundGraphicIsHitInsideItsCircleAndNotInTheCornersOfItsSquare) {
    // An on-screen stick's pad of 200 x 200 in the lower left, over a panel that stands for the world behind it.
    GameObject& canvas = SpawnCanvas(R"([
  {name: World, RectTransform: {anchor: BottomLeft, size: [400, 400]}, Image: {},
   children: [
     {name: Pad, RectTransform: {anchor: BottomLeft, size: [200, 200]}, Image: {raycastRound: true}}]}])");
    const Vector2 centre = CenterOf(Find(canvas, "World/Pad"));
    // The pad's centre lies 100 units in from the panel's corner and the panel's 200: that much is the pad's radius.
    const float radius = CenterOf(Find(canvas, "World")).x - centre.x;
    struct Case {
        const char* where;
        Vector2 offset; // as shares of the radius
        const char* hit;
    };
    const Case cases[] = {
        {"the centre", {0, 0}, "Pad"},
        {"inside the rim", {0.95f, 0}, "Pad"},
        {"inside the rim, up", {0, 0.95f}, "Pad"},
        {"a corner", {0.9f, 0.9f}, "World"},
        {"beyond the rim", {0.75f, 0.75f}, "World"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const Ref<GameObject> hit = EventSystem::Raycast(centre + c.offset * radius);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->Name(), c.hit);
    }
}

TEST_F(CanvasTest, ACanvasInTheWorldIsHitThroughTheCamera) {
    GameObject::Create("Camera").AddComponent<Camera>();
    // A sign of 4 x 2 m, 10 m ahead of the camera, with a button on its left half.
    GameObject& sign = Spawn(R"(
name: Sign
position: [0, 0, 10]
RectTransform: {size: [400, 200], scale: 0.01}
Canvas: {renderMode: World}
children:
  - {name: Left, RectTransform: {anchor: StretchLeft, width: 200}, Image: {}, Button: {}})");
    RunFrames();
    const Vector2 middle{kScreenWidth / 2.0f, kScreenHeight / 2.0f};
    EXPECT_EQ(EventSystem::Raycast(middle - Vector2{10, 0}), Ref<GameObject>(Find(sign, "Left").GetGameObject()));
    EXPECT_FALSE(EventSystem::Raycast(middle + Vector2{10, 0}));
}

// Three buttons in a row under a popup's backdrop, and the popup with its two buttons in the middle of the screen (800
// x 600). What the backdrop covers can neither be reached nor answer a key.
constexpr std::string_view kRowUnderAPopup = R"([
  {name: Row, RectTransform: {anchor: BottomLeft, size: [800, 100]},
   children: [
     {name: Left, RectTransform: {anchor: BottomLeft, position: [50, 20], size: [100, 60]}, Image: {}, Button: {},
      EventRecorder: {}},
     {name: Middle, RectTransform: {anchor: BottomLeft, position: [350, 20], size: [100, 60]}, Image: {},
      Button: {}, EventRecorder: {}},
     {name: Right, RectTransform: {anchor: BottomLeft, position: [650, 20], size: [100, 60]}, Image: {},
      Button: {}, EventRecorder: {}}]},
  {name: Popup, active: false, RectTransform: {anchor: BottomLeft, size: [800, 600]}, Image: {},
   children: [
     {name: No, RectTransform: {anchor: BottomLeft, position: [230, 270], size: [100, 60]}, Image: {}, Button: {}},
     {name: Yes, RectTransform: {anchor: BottomLeft, position: [420, 270], size: [100, 60]}, Image: {},
      Button: {}}]}])";

class NavigationTest : public CanvasTest {
protected:
    void Tap(KeyCode key) {
        engine::QueueInput(engine::KeyEvent{key, true});
        RunFrames();
        engine::QueueInput(engine::KeyEvent{key, false});
        RunFrames();
    }

    std::string SelectedName() {
        const Ref<GameObject> selected = EventSystem::Selected();
        return selected ? selected->Name() : "nothing";
    }
};

TEST_F(NavigationTest, TheArrowsWASDAndTheStickGoFromControlToControlAndSubmitPressesIt) {
    GameObject& canvas = SpawnCanvas(kRowUnderAPopup);
    int rightClicks = 0;
    Find(canvas, "Row/Right").GetComponent<Button>()->onClick.Add([&] { ++rightClicks; });

    // The first move only shows where the player starts: the control nearest the middle.
    Tap(KeyCode::LeftArrow);
    EXPECT_EQ(SelectedName(), "Middle");
    EXPECT_TRUE(EventSystem::IsNavigating());
    Tap(KeyCode::D);
    EXPECT_EQ(SelectedName(), "Right");
    Tap(KeyCode::RightArrow);
    EXPECT_EQ(SelectedName(), "Right") << "nothing lies beyond the last";

    // A stick held moves once, then after a pause again and again; let go, it moves no more.
    engine::QueueInput(engine::PadAxisEvent{engine::PadAxis::LeftX, -1});
    RunFrames();
    EXPECT_EQ(SelectedName(), "Middle");
    RunFrames(3);
    EXPECT_EQ(SelectedName(), "Middle") << "the repeat waits";
    RunSeconds(0.5);
    EXPECT_EQ(SelectedName(), "Left");
    engine::QueueInput(engine::PadAxisEvent{engine::PadAxis::LeftX, 0.15f});
    RunSeconds(1);
    EXPECT_EQ(SelectedName(), "Left") << "a stick within its dead zone is at rest";

    Tap(KeyCode::RightArrow);
    Tap(KeyCode::RightArrow);
    Tap(KeyCode::PadA);
    Tap(KeyCode::Return);
    EXPECT_EQ(rightClicks, 2);
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(NavigationTest, APopupKeepsTheFocusWithinItselfAndWhatItCoversAnswersNoKey) {
    GameObject& canvas = SpawnCanvas(kRowUnderAPopup);
    int middleClicks = 0;
    Find(canvas, "Row/Middle").GetComponent<Button>()->onClick.Add([&] { ++middleClicks; });
    Tap(KeyCode::DownArrow);
    ASSERT_EQ(SelectedName(), "Middle");

    Find(canvas, "Popup").GetGameObject().SetActive(true);
    RunFrames();
    Tap(KeyCode::PadA);
    EXPECT_EQ(middleClicks, 0) << "the popup covers it";
    Tap(KeyCode::UpArrow);
    EXPECT_EQ(SelectedName(), "Yes") << "the move starts afresh within the popup, from the middle";
    for (const KeyCode key : {KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::LeftArrow, KeyCode::DownArrow}) {
        Tap(key);
        EXPECT_THAT(SelectedName(), testing::AnyOf("No", "Yes"));
    }

    // The popup closes with its button: the rim goes on to the nearest control that is there.
    Find(canvas, "Popup").GetGameObject().SetActive(false);
    RunFrames();
    EXPECT_NE(SelectedName(), "nothing");
    EXPECT_TRUE(EventSystem::IsNavigating());
}

TEST_F(NavigationTest, WhileTheGateIsShutOnlyWhatIsBroughtFromOutsideIsNavigatedAndAPressEndsIt) {
    GameObject& canvas = SpawnCanvas(kRowUnderAPopup);
    EventSystem::SetNavigationGate([] { return false; });
    Tap(KeyCode::W);
    EXPECT_EQ(SelectedName(), "nothing") << "the keys drive the machine";

    EventSystem::NavigateTo(*Find(canvas, "Row/Left").GetComponent<Selectable>());
    Tap(KeyCode::RightArrow);
    EXPECT_EQ(SelectedName(), "Middle");
    // The control that was brought there goes away, as the Work switch gives way to Drive: its neighbour takes over.
    Find(canvas, "Row/Middle").GetGameObject().SetActive(false);
    RunFrames();
    EXPECT_NE(SelectedName(), "nothing");
    EXPECT_TRUE(EventSystem::IsNavigating());

    // A press on the very control that the rim is on takes the selection away too, so that the keys that drive
    // the machine move no rim out of sight and Return presses nothing that the player did not go to.
    int clicks = 0;
    for (const char* name : {"Row/Left", "Row/Right"}) {
        Find(canvas, name).GetComponent<Button>()->onClick.Add([&] { ++clicks; });
    }
    const Ref<GameObject> rimmed = EventSystem::Selected();
    ASSERT_TRUE(rimmed);
    Click(CenterOf(RectTransform::Of(*rimmed)));
    EXPECT_EQ(SelectedName(), "nothing");
    EXPECT_FALSE(EventSystem::IsNavigating());
    EXPECT_EQ(clicks, 1);
    Tap(KeyCode::D);
    Tap(KeyCode::Return);
    EXPECT_EQ(SelectedName(), "nothing") << "the keys drive the machine";
    EXPECT_EQ(clicks, 1);
    EventSystem::SetNavigationGate({});
}

TEST_F(NavigationTest, TheRimThatTheCoverLetInLeavesWithTheCoverUnlessItWasBroughtFromOutside) {
    GameObject& canvas = SpawnCanvas(kRowUnderAPopup);
    int clicks = 0;
    for (const char* name : {"Row/Left", "Row/Middle", "Row/Right"}) {
        Find(canvas, name).GetComponent<Button>()->onClick.Add([&] { ++clicks; });
    }
    // A pick list is open over the play: the keys go through it and on to a button beside it, which stays when the
    // list closes.
    bool covered = true;
    EventSystem::SetNavigationGate([&] { return covered; });
    Tap(KeyCode::S);
    ASSERT_NE(SelectedName(), "nothing");
    covered = false;
    RunFrames();
    EXPECT_EQ(SelectedName(), "nothing");
    EXPECT_FALSE(EventSystem::IsNavigating());
    Tap(KeyCode::D);
    Tap(KeyCode::Return);
    EXPECT_EQ(SelectedName(), "nothing") << "the keys drive the machine";
    EXPECT_EQ(clicks, 0);

    // What Tab brought there stays over the bare play.
    EventSystem::NavigateTo(*Find(canvas, "Row/Left").GetComponent<Selectable>());
    RunFrames();
    Tap(KeyCode::Return);
    EXPECT_EQ(SelectedName(), "Left");
    EXPECT_EQ(clicks, 1);
    EventSystem::SetNavigationGate({});
}

// A list of twenty buttons of 50 in a view of 200: the stick goes on down past the rows in sight, and the list
// scrolls each one into sight as it is reached. Under a popup the rows out of sight are as covered as the others.
TEST_F(NavigationTest, TheStickGoesOnToTheRowsThatAListHasOutOfSightAndScrollsThemIn) {
    std::string rows;
    for (int row = 0; row < 20; ++row) {
        rows += fmt::format("{}{{name: Row{}, RectTransform: {{anchor: TopLeft, position: [0, {}], size: [200, 50]}}, "
                            "Image: {{}}, Button: {{}}}}",
                            row == 0 ? "" : ",", row, -50 * row);
    }
    GameObject& canvas = SpawnCanvas(fmt::format(R"([
  {{name: View, RectTransform: {{anchor: BottomLeft, position: [300, 200], size: [200, 200]}}, Image: {{}}, Mask: {{}},
   ScrollRect: {{content: Content, horizontal: false, inertia: false}},
   children: [{{name: Content, RectTransform: {{anchor: StretchTop, height: 1000}}, children: [{}]}}]}},
  {{name: Cover, active: false, RectTransform: {{}}, Image: {{}}}}])",
                                                 rows));
    ScrollRect& list = *Find(canvas, "View").GetComponent<ScrollRect>();
    Tap(KeyCode::DownArrow);
    const std::string first = SelectedName();
    ASSERT_NE(first, "nothing");
    for (int step = 0; step < 25; ++step) {
        Tap(KeyCode::DownArrow);
    }
    EXPECT_EQ(SelectedName(), "Row19");
    EXPECT_LT(list.VerticalNormalizedPosition(), 0.01f) << "the list scrolled to its end";
    EXPECT_TRUE(Find(canvas, "View/Content/Row19").GetComponent<Selectable>()->IsReachable());

    Find(canvas, "Cover").GetGameObject().SetActive(true);
    RunFrames();
    EXPECT_FALSE(Find(canvas, "View/Content/Row0").GetComponent<Selectable>()->IsReachable())
        << "out of sight and covered";
}

// A list that builds only the rows in sight, as the carousels do: the stick still goes on to the last, the list
// scrolling on while no row lies that way, and only then to what is beyond the list.
TEST_F(NavigationTest, AListThatBuildsOnlyItsRowsInSightScrollsOnForTheStick) {
    std::string rows;
    for (int row = 0; row < 12; ++row) {
        rows += fmt::format("{}{{name: Row{}, active: {}, RectTransform: {{anchor: TopLeft, position: [0, {}], size: "
                            "[200, 50]}}, Image: {{}}, Button: {{}}}}",
                            row == 0 ? "" : ",", row, row < 4 ? "true" : "false", -50 * row);
    }
    GameObject& canvas = SpawnCanvas(fmt::format(R"([
  {{name: View, RectTransform: {{anchor: BottomLeft, position: [300, 200], size: [200, 200]}}, Image: {{}}, Mask: {{}},
   ScrollRect: {{content: Content, horizontal: false, inertia: false}},
   children: [{{name: Content, RectTransform: {{anchor: StretchTop, height: 600}}, children: [{}]}}]}},
  {{name: Below, RectTransform: {{anchor: BottomLeft, position: [300, 50], size: [200, 50]}}, Image: {{}},
   Button: {{}}}}])",
                                                 rows));
    ScrollRect& list = *Find(canvas, "View").GetComponent<ScrollRect>();
    RectTransform& view = Find(canvas, "View");
    list.onValueChanged.Add([&](Vector2) {
        const auto corners = view.WorldCorners();
        for (int row = 0; row < 12; ++row) {
            RectTransform& rect = Find(canvas, fmt::format("View/Content/Row{}", row));
            const float middle = (rect.WorldCorners()[0].y + rect.WorldCorners()[2].y) / 2;
            rect.GetGameObject().SetActive(middle > corners[0].y - 50 && middle < corners[2].y + 50);
        }
    });
    EventSystem::NavigateTo(*Find(canvas, "View/Content/Row0").GetComponent<Selectable>());
    for (int step = 0; step < 11; ++step) {
        engine::QueueInput(engine::KeyEvent{KeyCode::DownArrow, true});
        RunFrames();
        engine::QueueInput(engine::KeyEvent{KeyCode::DownArrow, false});
        RunFrames(10);
    }
    EXPECT_EQ(SelectedName(), "Row11");
    Tap(KeyCode::DownArrow);
    RunFrames(10);
    EXPECT_EQ(SelectedName(), "Below") << "past the list's end";
}

} // namespace
} // namespace sitework
