/*
 * Works through the widget gallery scene as a player would, at two screen sizes. The fixture
 * restarts the engine at the size under test and loads the scene. Tests look widgets up through
 * the widget locator, which tells where a widget is and whether the pointer can reach it, and
 * Press turns that place into queued mouse events. The outcome is then read from the components
 * themselves, or from the canvas system's counters for the test of cost.
 */
#include "canvas_test_support.h"
#include "engine/input/widget_locator.h"
#include "engine_api/canvas/text.h"
#include "engine_api/canvas/widgets/button.h"
#include "engine_api/canvas/widgets/dropdown.h"
#include "engine_api/canvas/widgets/input_field.h"
#include "engine_api/canvas/widgets/scroll_rect.h"
#include "engine_api/canvas/widgets/slider.h"
#include "engine_api/canvas/widgets/toggle.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "engine_api/resources/scene_manager.h"

namespace sitework {
namespace {

/// The page of every widget, at the smallest and the largest screen that the game supports.
class WidgetGalleryTest : public test::EngineTest, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    WidgetGalleryTest() {
        settings.width = GetParam().first;
        settings.height = GetParam().second;
        RestartEngine();
        // Keeps the pointer off the page, so no widget starts out hovered.
        engine::QueueInput(engine::MouseMoveEvent{{-100, -100}});
        SceneManager::LoadScene("scenes/widget_gallery");
        RunFrames(2);
    }

    const engine::WidgetLocator& Widgets() { return engine::InterfaceWidgets(); }

    template <class T>
    T& Widget(std::string_view path) {
        // Takes the full path in the tree below Gallery, such as
        // "Body/Controls/Content/Buttons/Start", where the locator accepts the shorter
        // "Controls/Start". The object there must carry a T, as the component is used without a
        // check.
        const Ref<GameObject> gallery = GameObject::Find("Gallery");
        const Ref<Transform> found = gallery->GetTransform().Find(path);
        if (!found) {
            throw std::runtime_error(fmt::format("nothing at {}", path));
        }
        return *found->GetGameObject().GetComponent<T>();
    }

    void Press(std::string_view path) {
        const auto place = Widgets().FindWidget(path);
        // A failed assertion leaves only this function. The calling test goes on, and its own
        // checks then fail as well.
        ASSERT_TRUE(place) << path;
        ASSERT_TRUE(place->reachable) << path;
        engine::QueueInput(engine::MouseMoveEvent{place->center});
        // The move gets a frame of its own, so the widget is under the pointer before the button
        // goes down. Press and release then arrive together, and two frames let the click and its
        // effects through.
        RunFrames();
        engine::QueueInput(engine::KeyEvent{KeyCode::Mouse0, true});
        engine::QueueInput(engine::KeyEvent{KeyCode::Mouse0, false});
        RunFrames(2);
    }
};

TEST_P(WidgetGalleryTest, EveryWidgetIsOnTheScreenAndReachable) {
    const Vector2 screen{static_cast<float>(GetParam().first), static_cast<float>(GetParam().second)};
    for (const char* path : {"Controls/Start", "Controls/Garage", "Controls/Sound", "Controls/Dusk", "Controls/Slider",
                             "Choices/Machine", "Choices/Company", "Choices/Gravel", "Header/Settings"}) {
        SCOPED_TRACE(path);
        const auto place = Widgets().FindWidget(path);
        ASSERT_TRUE(place);
        EXPECT_TRUE(place->reachable);
        // The place is a centre and a size, so each edge lies half the size away. The whole widget
        // must be on the screen, not just its middle.
        EXPECT_GE(place->center.x - place->size.x / 2, 0);
        EXPECT_LE(place->center.x + place->size.x / 2, screen.x);
        EXPECT_GE(place->center.y - place->size.y / 2, 0);
        EXPECT_LE(place->center.y + place->size.y / 2, screen.y);
        // Controls stay large enough for a finger at either size.
        EXPECT_GE(place->size.y, 40);
    }
    // A disabled button is still found, and only its reachable flag tells it from the others.
    const auto locked = Widgets().FindWidget("Controls/Locked");
    ASSERT_TRUE(locked);
    EXPECT_FALSE(locked->reachable) << "not interactable";
    EXPECT_TRUE(Widgets().FindText("Tipper truck"));
    EXPECT_FALSE(Widgets().FindText("Mobile crane")) << "still in the closed list";
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_P(WidgetGalleryTest, ThePageWorksByPointer) {
    int starts = 0;
    Widget<Button>("Body/Controls/Content/Buttons/Start").onClick.Add([&] { ++starts; });
    Press("Controls/Start");
    EXPECT_EQ(starts, 1);

    Press("Controls/Music");
    EXPECT_TRUE(Widget<Toggle>("Body/Controls/Content/Checks/Music").IsOn());
    Press("Controls/Night");
    EXPECT_TRUE(Widget<Toggle>("Body/Controls/Content/Time Of Day/Night").IsOn());
    // The two times of day exclude each other: choosing Night must switch Day off without a press
    // on it.
    EXPECT_FALSE(Widget<Toggle>("Body/Controls/Content/Time Of Day/Day").IsOn());

    Press("Choices/Machine");
    ASSERT_TRUE(Widget<Dropdown>("Body/Choices/Content/Machine").IsOpen());
    // The options can be found only while the list is open, so the dropdown must be pressed before
    // one of them is looked up.
    const auto crane = Widgets().FindText("Mobile crane");
    ASSERT_TRUE(crane && crane->reachable);
    Press("Choices/Machine/Option 2");
    // The value is the option's index, the same 2 as in its name.
    EXPECT_EQ(Widget<Dropdown>("Body/Choices/Content/Machine").Value(), 2);

    // The press gives the field the focus, without which the typed text would have nowhere to go.
    // The ö shows that text beyond ASCII arrives whole.
    Press("Choices/Company");
    engine::QueueInput(engine::TextEvent{"Kiesel & Söhne"});
    RunFrames();
    EXPECT_EQ(Widget<InputField>("Body/Choices/Content/Company").GetText(), "Kiesel & Söhne");
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_P(WidgetGalleryTest, ThePageIsAFewBatchesAndRestsWhenNothingMoves) {
    const auto& submitted = engine::CanvasSystem::Get().Submissions();
    ASSERT_FALSE(submitted.empty());
    EXPECT_LE(engine::CanvasSystem::Get().Statistics().batches, 10);
    // Lets the page settle before the counters are read. They add up over time, so equal readings
    // five frames apart mean that no work was done.
    RunFrames(2);
    const int passes = engine::CanvasSystem::Get().Statistics().layoutPasses;
    const int rebuilt = engine::CanvasSystem::Get().Statistics().rebuiltCanvases;
    RunFrames(5);
    EXPECT_EQ(engine::CanvasSystem::Get().Statistics().layoutPasses, passes);
    EXPECT_EQ(engine::CanvasSystem::Get().Statistics().rebuiltCanvases, rebuilt);
}

TEST_P(WidgetGalleryTest, TheDialogPrefabAsksAndAnswers) {
    const Ref<GameObject> pattern = Resources::LoadPrefab("ui/dialog");
    ASSERT_TRUE(pattern);
    // Placed last under Gallery, the dialog lies over the rest of the page and takes the pointer
    // from it.
    Instantiate(pattern, GameObject::Find("Gallery")->GetTransform());
    RunFrames();
    const auto yes = Widgets().FindWidget("Dialog/Yes");
    ASSERT_TRUE(yes && yes->reachable);
    // The button is still found, since it is covered and not removed, but it can no longer be
    // reached.
    EXPECT_FALSE(Widgets().FindWidget("Controls/Start")->reachable) << "covered by the dialog";
}

// Each test runs once per size, so the checks must hold at both shapes of screen, the wide one and
// the one of 4 to 3.
INSTANTIATE_TEST_SUITE_P(Screens, WidgetGalleryTest, testing::Values(std::pair{1136, 640}, std::pair{2048, 1536}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.first, info.param.second); });

} // namespace
} // namespace sitework
