#include "data/config/app_config.h"
#include "data/config/game_flags.h"
#include "data/localization/localization.h"
#include "engine/rendering/frame_capture.h"
#include "engine/system/host.h"
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/raw_image.h"
#include "engine_api/canvas/text.h"
#include "engine_api/canvas/widgets/slider.h"
#include "engine_api/math/random.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/resources.h"
#include "engine_api/time/time.h"
#include "ui/controls/animated_button.h"
#include "ui/loading/activity_indicator.h"
#include "ui/loading/activity_indicator_view.h"
#include "ui/loading/loading_screen.h"
#include "ui/loading/loading_world.h"
#include "ui/loading/random_text_list.h"
#include "ui/popups/popup_manager.h"
#include "ui/ui_test_support.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <set>

namespace sitework {
namespace {

using testing::ElementsAre;

/// A world that streams for as many frames as it is told, and counts what the overlay asks of it.
class TestWorld : public Behaviour, public ILoadingWorld {
public:
    bool FreezePlayerMachine() override {
        frozen = true;
        return true;
    }
    void ReleasePlayerMachine() override { frozen = false; }
    void ForceStreamingRefresh() override {}
    bool IsStreamingIdle() const override { return streamingFrames <= 0; }
    bool HasPendingStreamingRequests() const override { return pending; }
    void RefreshEnvironment() override { ++refreshes; }
    bool SkipsStreamingWait() const override { return false; }

    void Update() override { --streamingFrames; }

    int streamingFrames = 0;
    bool pending = true;
    bool frozen = false;
    int refreshes = 0;
};

class LoadingScreenTest : public test::UITest {
protected:
    LoadingScreenTest() {
        Instantiate(Resources::LoadPrefab("ui/loading/loading_screen"));
        RunFrames();
        screen = LoadingScreen::Instance().Get();
        world = &GameObject::Create("World").AddComponent<TestWorld>();
        LoadingScreen::SetWorld(Ref<ILoadingWorld>(world));
    }

    static Routine Work(std::vector<std::string>* notes, std::string name, int frames) {
        for (int i = 0; i < frames; ++i) {
            co_await NextFrame();
        }
        notes->push_back(name);
    }

    Action Note(std::string what) {
        return {[this, what] { notes.push_back(what); }};
    }

    LoadingScreen* screen = nullptr;
    TestWorld* world = nullptr;
    std::vector<std::string> notes;
};

TEST_F(LoadingScreenTest, FadesInOnUnscaledTimeRunsTheWorkAndCallsBackBeforeFadingOut) {
    Time::SetTimeScale(0);
    LoadingScreen::Show(Work(&notes, "work", 3), Note("done"));
    EXPECT_TRUE(GameFlags::IsBusy());
    RunSeconds(0.4);
    EXPECT_EQ(LoadingScreen::State(), LoadingState::FadingIn);
    EXPECT_GT(screen->canvasGroup->Alpha(), 0.2f);
    RunSeconds(0.5);
    EXPECT_TRUE(screen->IsShown());
    EXPECT_TRUE(ActivityIndicator::IsShown());
    // No picture: the theme's backdrop (#151A20) behind the texts, not plain black.
    const Color plain = screen->background->GetColor();
    EXPECT_NEAR(plain.r, 0x15 / 255.0f, 1e-3f);
    EXPECT_NEAR(plain.g, 0x1A / 255.0f, 1e-3f);
    EXPECT_NEAR(plain.b, 0x20 / 255.0f, 1e-3f);
    EXPECT_EQ(plain.a, 1.0f);
    RunSeconds(3);
    Time::SetTimeScale(1);
    EXPECT_THAT(notes, ElementsAre("work", "done"));
    EXPECT_EQ(LoadingScreen::State(), LoadingState::Idle);
    EXPECT_FALSE(GameFlags::IsBusy());
    EXPECT_FALSE(ActivityIndicator::IsShown());
    EXPECT_FALSE(screen->canvasGroup->GetGameObject().IsActiveSelf());
    EXPECT_EQ(world->refreshes, 1);
}

TEST_F(LoadingScreenTest, TheWordLoadingStaysWhileTheWorkRunsAndIsGoneAsTheOverlayFadesOffTheReadyScreen) {
    const GameObject& title = *screen->title;
    LoadingScreen::Show(Work(&notes, "work", 3), Note("done"));
    RunSeconds(0.4);
    ASSERT_EQ(LoadingScreen::State(), LoadingState::FadingIn);
    EXPECT_TRUE(title.IsActiveInHierarchy()) << "it comes in with the overlay";
    while (notes.empty()) {
        RunFrames();
        ASSERT_TRUE(title.IsActiveInHierarchy()) << "up while the work runs";
    }
    while (notes.size() < 2) {
        RunFrames();
    }
    RunFrames(2);
    ASSERT_GT(screen->canvasGroup->Alpha(), 0.5f) << "still fading";
    EXPECT_FALSE(title.IsActiveInHierarchy());
    RunSeconds(1.5);
    ASSERT_EQ(LoadingScreen::State(), LoadingState::Idle);
    EXPECT_TRUE(title.IsActiveSelf()) << "ready for the next showing";
}

TEST_F(LoadingScreenTest, CoversTheGamesInterfaceFromTheFirstFrameOfItsFadeIn) {
    // The game's interface, the map's marks among it, is made after the overlay, which waits in the main scene,
    // and sorts below it. From the fade's first frame on, the backdrop and the rule under the word are laid over
    // the interface at the overlay's alpha: nothing of the interface stands over them.
    Spawn(R"(
name: Game Interface
RectTransform: {}
Canvas: {referenceSize: $theme.referenceSize, sortingOrder: 5}
children:
  - {name: Marks, RectTransform: {}, Image: {color: '#FFFFFF'}}
)");
    RunFrames();
    const Color backdrop = screen->background->GetColor();
    const Color rule = screen->titleRule->GetComponent<Image>()->GetColor();
    const auto shown = [](const Texture2D& picture, int x, int y) {
        const Color32 pixel = picture.GetPixel32(x, y);
        return Color(pixel.r / 255.0f, pixel.g / 255.0f, pixel.b / 255.0f);
    };
    const auto expectOver = [](Color seen, Color under, Color over, float alpha) {
        const Color expected = Color::Lerp(under, over, alpha);
        EXPECT_NEAR(seen.r, expected.r, 3 / 255.0f);
        EXPECT_NEAR(seen.g, expected.g, 3 / 255.0f);
        EXPECT_NEAR(seen.b, expected.b, 3 / 255.0f);
    };
    LoadingScreen::Show(Work(&notes, "work", 1), {}, {}, true, kLoadingPlainBackground);
    int fading = 0;
    while (LoadingScreen::State() == LoadingState::FadingIn) {
        const float alpha = screen->canvasGroup->Alpha(); // what the next frame draws with
        RunFrames();
        const std::shared_ptr<Texture2D> picture = engine::CaptureScreen();
        SCOPED_TRACE(fmt::format("alpha {}", alpha));
        const Color faded = Color::Lerp(Color::White(), backdrop, alpha);
        expectOver(shown(*picture, 40, 40), Color::White(), backdrop, alpha);
        expectOver(shown(*picture, picture->Width() / 2, picture->Height() / 2), faded, rule, alpha);
        fading += alpha > 0 && alpha < 1 ? 1 : 0;
    }
    EXPECT_GT(fading, 5) << "the frames of the fade were looked at";
}

TEST_F(LoadingScreenTest, TheMissionsMessagesGiveWayToTheFullOverlayAndComeBackAsItFades) {
    // The popups draw over the overlay: the message panel and goal line that the map hands back behind it, as it
    // closes, would stand over the word Loading.
    Instantiate(Resources::LoadPrefab("ui/popups/popups"));
    RunFrames();
    const CanvasGroup& messages = *PopupManager::Instance()->gameMessages;
    GameFlags::CoverPlay(true);
    LoadingScreen::Show(Routine([](std::vector<std::string>* notes) -> Routine {
                            GameFlags::CoverPlay(false);
                            notes->push_back("map closed");
                            co_return;
                        }(&notes)),
                        Note("done"));
    while (notes.empty()) {
        RunFrames();
    }
    EXPECT_FALSE(GameFlags::IsPlayCovered()) << "uncovered as far as the views waiting for them go";
    EXPECT_EQ(messages.Alpha(), 0.0f) << "behind the overlay's word";
    while (notes.size() < 2) {
        ASSERT_EQ(messages.Alpha(), 0.0f) << "hidden while the overlay stands full";
        RunFrames();
    }
    ASSERT_GT(screen->canvasGroup->Alpha(), 0.9f) << "the overlay only begins to fade";
    EXPECT_EQ(messages.Alpha(), 1.0f) << "back as the overlay fades off the game";
    RunSeconds(1.5);
    ASSERT_EQ(LoadingScreen::State(), LoadingState::Idle);
    EXPECT_EQ(messages.Alpha(), 1.0f);

    // A menu that hides them keeps them hidden through a showing of the overlay.
    GameFlags::CoverPlay(true);
    LoadingScreen::Show(Work(&notes, "switch", 1));
    RunSeconds(4);
    EXPECT_EQ(messages.Alpha(), 0.0f);
    GameFlags::CoverPlay(false);
    EXPECT_EQ(messages.Alpha(), 1.0f);
}

TEST_F(LoadingScreenTest, RequestsOfOneFrameRunInOrderBeforeOneFadeOut) {
    LoadingScreen::Show(Work(&notes, "first", 5), Note("first done"));
    LoadingScreen::Show(Work(&notes, "second", 1), Note("second done"));
    RunSeconds(4);
    EXPECT_THAT(notes, ElementsAre("first", "second", "first done", "second done"));
    EXPECT_EQ(world->refreshes, 1);
}

TEST_F(LoadingScreenTest, RequestWhileFinishingRunsTheEarlierDoneCallbacksAndShowsAtOnce) {
    LoadingScreen::Show(Work(&notes, "first", 1), Note("first done"), {}, false, 0, true);
    RunSeconds(0.3);
    ASSERT_EQ(LoadingScreen::State(), LoadingState::Finishing);
    LoadingScreen::Show(Work(&notes, "second", 1), Note("second done"));
    EXPECT_THAT(notes, ElementsAre("first", "first done"));
    EXPECT_EQ(screen->canvasGroup->Alpha(), 1.0f);
    RunSeconds(4);
    EXPECT_THAT(notes, ElementsAre("first", "first done", "second", "second done"));
    EXPECT_FALSE(GameFlags::IsBusy());
}

TEST_F(LoadingScreenTest, DoneCallbackThatAsksForAnotherShowingRunsEveryCallbackOnce) {
    LoadingScreen::Show(Work(&notes, "first", 1), {[this] {
                            notes.push_back("first done");
                            LoadingScreen::Show(Work(&notes, "again", 1), Note("again done"));
                        }},
                        {}, false, 0, true);
    LoadingScreen::Show(Work(&notes, "second", 1), Note("second done"));
    RunSeconds(6);
    EXPECT_THAT(notes, ElementsAre("first", "second", "first done", "second done", "again", "again done"));
    EXPECT_EQ(LoadingScreen::State(), LoadingState::Idle);
    EXPECT_FALSE(GameFlags::IsBusy());
}

TEST_F(LoadingScreenTest, StreamingWaitShowsTheBarHoldsTheMachineAndEndsWhenTheWorldSettles) {
    world->streamingFrames = 90; // a second longer than the pause before the wait
    LoadingScreen::Show(Work(&notes, "work", 1), Note("done"), Note("timeout"), true, kLoadingHint, true);
    RunSeconds(1.5);
    EXPECT_TRUE(world->frozen);
    EXPECT_TRUE(screen->progressBar->GetGameObject().IsActiveSelf()) << "added for the streaming wait";
    EXPECT_TRUE(screen->hintText->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(screen->hintText->GetText().empty());
    RunSeconds(3);
    EXPECT_FALSE(world->frozen);
    EXPECT_THAT(notes, ElementsAre("work", "done"));
}

TEST_F(LoadingScreenTest, TakesTapsWhileItHidesTheWorkAndLetsThemThroughToTheInterfaceAsItFadesOut) {
    GameObject& canvas = SpawnCanvas(R"(
  - name: Button
    RectTransform: {size: [200, 80]}
    Image: {}
    AnimatedButton: {}
)");
    GameObject& button = Find(canvas, "Button");
    button.GetComponent<AnimatedButton>()->GetClickEvent().Add({[this] { notes.push_back("click"); }});
    for (const bool instantly : {false, true}) {
        notes.clear();
        LoadingScreen::Show(Work(&notes, "work", 1), {}, {}, false, 0, instantly);
        RunSeconds(instantly ? 0.2 : 0.5);
        Tap(button); // fading in, or up at once
        RunSeconds(instantly ? 0.0 : 0.5);
        ASSERT_EQ(LoadingScreen::State(), LoadingState::Finishing);
        Tap(button); // in front of the interface, the work not yet done
        EXPECT_THAT(notes, ElementsAre("work")) << "the overlay takes the taps while the interface is hidden";
        for (int frame = 0; frame < 120 && screen->canvasGroup->Alpha() == 1.0f; ++frame) {
            RunFrames();
        }
        ASSERT_EQ(LoadingScreen::State(), LoadingState::Finishing);
        ASSERT_GT(screen->canvasGroup->Alpha(), 0.5f);
        Tap(button);
        EXPECT_THAT(notes, ElementsAre("work", "click")) << "fading out, it lets the tap through";
        RunSeconds(2);
        EXPECT_EQ(LoadingScreen::State(), LoadingState::Idle);
    }
}

TEST_F(LoadingScreenTest, HintsDrawFromTheInterfaceSequenceAndLeaveTheGameSequenceWhereItWas) {
    // Seeded twice alike, the hints come alike; however many are drawn, the game's next number stays the same.
    const Ref<RandomTextList> list =
        Resources::LoadPrefab(LoadingScreen::kHintListPrefab)->GetComponent<RandomTextList>();
    ASSERT_TRUE(list);
    std::vector<std::string> hints[2];
    for (auto& run : hints) {
        Random::Seed(7);
        const RandomGenerator game = Random::Generator();
        for (int i = 0; i < 8; ++i) {
            run.push_back(list->GetRandomText());
        }
        RandomGenerator expected = game;
        EXPECT_EQ(Random::NextBits(), expected.NextBits());
    }
    EXPECT_FALSE(hints[0].front().empty());
    EXPECT_EQ(hints[0], hints[1]);
    EXPECT_GT(std::set(hints[0].begin(), hints[0].end()).size(), 1u) << "still a choice of hints";
}

// No gauge shows a machine's fuel and nothing drains a tank as the machine works: a hint told the player to keep an eye
// on the fuel gauge, lest the machine run dry.
TEST_F(LoadingScreenTest, NoHintSpeaksOfAFuelGauge) {
    const Ref<RandomTextList> list =
        Resources::LoadPrefab(LoadingScreen::kHintListPrefab)->GetComponent<RandomTextList>();
    ASSERT_TRUE(list);
    for (const TextId id : list->textIds) {
        EXPECT_THAT(Localization::GetText(id), testing::Not(testing::HasSubstr("fuel"))) << static_cast<int>(id);
    }
}

TEST_F(LoadingScreenTest, StreamingThatNeverSettlesTimesOutAndStillFinishes) {
    world->streamingFrames = 1 << 30;
    LoadingScreen::Show(Work(&notes, "work", 1), Note("done"), Note("timeout"), true, 0, true);
    RunSeconds(LoadingScreen::kStreamingDeadline + 3);
    EXPECT_THAT(notes, ElementsAre("work", "timeout", "done"));
    EXPECT_EQ(TakeWarnings().size(), 1u);
}

TEST(ActivityIndicatorPlacement, ScalesWithTheWidthAndSitsNearTheLowerLeftCorner) {
    // A tablet of 1024 by 768 points at twice the density: 90 by 103 points, in pixels twice that.
    const Vector2 tablet{2048, 1536};
    EXPECT_FLOAT_EQ(ActivityIndicatorView::SizeFor(tablet).x, 180);
    EXPECT_FLOAT_EQ(ActivityIndicatorView::SizeFor(tablet).y, 206);
    const Vector2 corner = ActivityIndicatorView::CornerFor(tablet, false);
    EXPECT_NEAR(corner.x, 2 * 39.936f, 1e-3f);
    EXPECT_NEAR(corner.y, 2 * 622.08f, 1e-2f);
    // A phone of 667 by 375 points.
    const Vector2 phone = ActivityIndicatorView::CornerFor({1334, 750}, true);
    EXPECT_NEAR(phone.x, 2 * 19.81f, 2e-2f);
    EXPECT_NEAR(phone.y, 2 * 295.875f, 1e-2f);
    EXPECT_NEAR(ActivityIndicatorView::SizeFor({1334, 750}).x, 2 * 58.62f, 1e-2f);
}

/// The spinner as the game puts it up on a screen of that size. Its canvas draws a unit to a pixel.
class ActivityIndicatorOnScreen : public test::UITest {};

TEST_F(ActivityIndicatorOnScreen, ItsRingsGrowAndShrinkWithItsFrameAndStayOnTheScreen) {
    // The rings keep their share of the frame, as drawn for a screen 2048 pixels wide: the outer one 128 of its 180
    // by 206, the inner one 80. Of a fixed size they stood half off a narrow window and were lost on a wide one.
    for (const auto& [width, height] :
         {std::pair{640, 900}, std::pair{1280, 720}, std::pair{2048, 1536}, std::pair{2560, 1080}}) {
        RestartOnScreen(width, height);
        ActivityIndicator::Show();
        RunFrames(2);
        const Ref<GameObject> frame = GameObject::Find("Frame");
        ASSERT_TRUE(frame);
        // The rings turn, so their sizes are read unturned and their centres from opposite corners.
        const RectTransform& box = RectTransform::Of(*frame);
        const RectTransform& outer = RectTransform::Of(Find(*frame, "Outer"));
        const RectTransform& inner = RectTransform::Of(Find(*frame, "Outer/Inner"));
        const float k = static_cast<float>(width) / 2048;
        EXPECT_NEAR(box.Size().x, 180 * k, 0.01f) << width;
        EXPECT_NEAR(outer.Size().x, 128 * k, 0.01f) << width;
        EXPECT_NEAR(outer.Size().y, 128 * k, 0.01f) << width;
        EXPECT_NEAR(inner.Size().x, 80 * k, 0.01f) << width;
        const Vector2 centre = CenterOf(outer);
        EXPECT_NEAR(centre.x, CenterOf(box).x, 0.01f) << width;
        EXPECT_NEAR(centre.y, CenterOf(box).y, 0.01f) << width;
        EXPECT_GE(centre.x - outer.Size().x / 2, 0.0f) << width;
        // Its frame, which holds the rings at their largest, stands on the screen whole: on a wide screen, where the
        // frame is tall for the screen's height, it is held up from the lower edge.
        EXPECT_GE(box.WorldCorners()[0].y, 0.0f) << width;
        ActivityIndicator::Hide();
    }
}

TEST_F(ActivityIndicatorOnScreen, AWindowThatChangesItsShapeWhileTheGameLoadsTakesTheSpinnerToItsNewCorner) {
    RestartOnScreen(1280, 720);
    ActivityIndicator::Show();
    RunFrames(2);
    const Ref<GameObject> frame = GameObject::Find("Frame");
    ASSERT_TRUE(frame);
    for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{3440, 1440}}) {
        engine::Host::ResizeWindow({width, height});
        RunFrames(2);
        const Vector2 screen{static_cast<float>(width), static_cast<float>(height)};
        const Vector2 size = ActivityIndicatorView::SizeFor(screen);
        Vector2 corner = ActivityIndicatorView::CornerFor(screen, AppConfig::IsSmallScreen());
        corner.y = std::min(corner.y, screen.y - size.y);
        const RectTransform& box = RectTransform::Of(*frame);
        EXPECT_NEAR(box.Size().x, size.x, 0.5f) << width << "x" << height;
        EXPECT_NEAR(box.WorldCorners()[1].x, corner.x, 0.5f) << width << "x" << height;
        EXPECT_NEAR(box.WorldCorners()[1].y, screen.y - corner.y, 0.5f)
            << width << "x" << height << ": the spinner stays where the old window put it";
    }
    ActivityIndicator::Hide();
}

} // namespace
} // namespace sitework
