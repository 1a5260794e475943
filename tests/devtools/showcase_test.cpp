/*
 * Tests the showcase scene's parts one by one and then the whole scene. Most tests create a
 * component, set its public fields, run a frame so that it starts, and then step time or send keys
 * through the engine's input queue. The frame rate counter, skin scaler, attractor and pointer are
 * also called directly with chosen numbers, so their sums can be checked exactly. The last test
 * loads the real scene and saves pictures along the way, so its key presses build on one another
 * and their order matters.
 */
#include "devtools/graph/graph_panel.h"
#include "devtools/gui/gui_scaler.h"
#include "devtools/showcase/frame_rate_counter.h"
#include "devtools/showcase/motion_behaviours.h"
#include "devtools/showcase/showcase_switchers.h"
#include "devtools/showcase/software_cursor.h"
#include "devtools/vehicle/vehicle_camera_controller.h"
#include "engine/input/input_event.h"
#include "engine/rendering/frame_capture.h"
#include "engine/system/build_info.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/debug_draw.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/scene_manager.h"
#include "engine_api/system/screen.h"
#include "services/device/sleep_control.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace sitework {
namespace {

class ShowcaseTest : public test::EngineTest {
protected:
    /// Pressed in one frame and let go in the next, as a key is released.
    void Release(KeyCode key) {
        engine::QueueInput(engine::KeyEvent{key, true});
        RunFrames();
        engine::QueueInput(engine::KeyEvent{key, false});
        RunFrames();
    }
};

TEST_F(ShowcaseTest, TheCameraSwitcherStepsThroughFourCamerasAndWrapsToTheFirst) {
    DemoCameraSwitcher& switcher = GameObject::Create("Switcher").AddComponent<DemoCameraSwitcher>();
    Ref<Camera> cameras[4];
    for (int i = 0; i < 4; ++i) {
        cameras[i] = &GameObject::Create("Camera").AddComponent<Camera>();
    }
    switcher.cameraA = cameras[0];
    switcher.cameraB = cameras[1];
    switcher.cameraC = cameras[2];
    switcher.cameraD = cameras[3];
    // The switcher sets the cameras on its first frame, so they have to be assigned before it.
    RunFrames();
    const auto enabled = [&] {
        std::vector<bool> on;
        for (const Ref<Camera>& camera : cameras) {
            on.push_back(camera->IsEnabled());
        }
        return on;
    };
    EXPECT_EQ(enabled(), (std::vector<bool>{true, false, false, false}));
    for (int step = 1; step <= 3; ++step) {
        Release(KeyCode::Space);
        EXPECT_EQ(switcher.index, step);
    }
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, true}));
    // The fourth press goes from index 3 round to 0.
    Release(KeyCode::Space);
    EXPECT_EQ(switcher.index, 0);
    EXPECT_EQ(enabled(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(ShowcaseTest, TheObjectSwitcherGoesRoundTheEndsAndShowsOneObjectAtATime) {
    DemoObjectSwitcher& switcher = GameObject::Create("Switcher").AddComponent<DemoObjectSwitcher>();
    for (int i = 0; i < 3; ++i) {
        switcher.objects.push_back(&GameObject::Create("Object"));
    }
    RunFrames();
    // Starts at index 0, so one step left has to land on 2, the last of three.
    Release(KeyCode::LeftArrow);
    EXPECT_EQ(switcher.index, 2) << "left of the first is the last";
    EXPECT_TRUE(switcher.objects[2]->IsActiveSelf());
    EXPECT_FALSE(switcher.objects[0]->IsActiveSelf());
    Release(KeyCode::RightArrow);
    EXPECT_EQ(switcher.index, 0);
    EXPECT_TRUE(switcher.objects[0]->IsActiveSelf());
    EXPECT_FALSE(switcher.objects[2]->IsActiveSelf());
}

TEST_F(ShowcaseTest, AGraphPanelIsBuiltAgainOnlyWhenItsRectangleStepOrSizeChanges) {
    GraphPanel& panel = GameObject::Create("Graph").AddComponent<GraphPanel>();
    RunFrames(3);
    EXPECT_EQ(panel.BuildCount(), 1) << "unchanged, it only restores and redraws";
    panel.gridStep = {0.5f, 0.5f};
    RunFrames(2);
    EXPECT_EQ(panel.BuildCount(), 2);
    // The rectangle is x, y, width and height, so it spans -10 to 10 across and -5 to 5 up.
    panel.worldRect = {-10, -5, 20, 10};
    RunFrames();
    EXPECT_EQ(panel.BuildCount(), 3);
    EXPECT_EQ(panel.Canvas().GetWorldRect().width, 20.0f);
    panel.canvasWidth = 600;
    RunFrames();
    EXPECT_EQ(panel.BuildCount(), 4);
    EXPECT_EQ(panel.Canvas().Width(), 600);
    EXPECT_EQ(panel.labelText, "Graph");
}

TEST_F(ShowcaseTest, MotionsKeepToTheirRangesAndTimes) {
    GameObject& zoomed = GameObject::Create("Zoomed");
    zoomed.AddComponent<KeyZoom>();
    engine::QueueInput(engine::KeyEvent{KeyCode::UpArrow, true});
    // The key is held, not tapped, and for long enough that the object stops at the limit.
    RunFrames(60);
    EXPECT_FLOAT_EQ(zoomed.GetTransform().LocalPosition().z, KeyZoom::kFarthest);
    // Up is let go before Down is pressed, or both keys would be held at once.
    engine::QueueInput(engine::KeyEvent{KeyCode::UpArrow, false});
    engine::QueueInput(engine::KeyEvent{KeyCode::DownArrow, true});
    // More frames than before, as this way crosses the whole range from the farthest to the
    // nearest point.
    RunFrames(80);
    EXPECT_FLOAT_EQ(zoomed.GetTransform().LocalPosition().z, KeyZoom::kNearest);
    engine::QueueInput(engine::KeyEvent{KeyCode::DownArrow, false});

    GameObject& jittered = GameObject::Create("Jittered");
    RandomJitter& jitter = jittered.AddComponent<RandomJitter>();
    jitter.baseWait = 0.5f;
    // No extra wait takes chance out of the timing, so the first jump is due at 0.5 seconds.
    jitter.extraWait = 0.0f;
    RunFrames();
    RunSeconds(0.45);
    EXPECT_EQ(jittered.GetTransform().Position(), Vector3::Zero()) << "not before the base wait";
    // The two runs add up to 0.55 seconds, just past the wait.
    RunSeconds(0.1);
    EXPECT_NE(jittered.GetTransform().Position(), Vector3::Zero());
    const Vector3 moved = jittered.GetTransform().Position();
    // The range limits each axis by itself, not the distance moved.
    EXPECT_LE(std::abs(moved.x), jitter.range);
    EXPECT_LE(std::abs(moved.y), jitter.range);
    EXPECT_LE(std::abs(moved.z), jitter.range);

    GameObject& spun = GameObject::Create("Spun");
    spun.AddComponent<SpinRotator>().speed = {0, 90, 0};
    RunSeconds(1.0);
    // 90 degrees a second for one second. The 3 degrees allowed are a thirtieth of a second of
    // turning.
    EXPECT_NEAR(spun.GetTransform().LocalEulerAngles().y, 90.0f, 3.0f);

    GameObject& pulled = GameObject::Create("Pulled");
    RigidbodyAttractor& attractor = pulled.AddComponent<RigidbodyAttractor>();
    attractor.target = &GameObject::Create("Target").GetTransform();
    attractor.target->SetPosition({10, 0, 0});
    attractor.strength = 2;
    EXPECT_EQ(attractor.Force(), (Vector3{2, 0, 0})) << "10 m x (10 x 0.01 x 2)";
}

TEST_F(ShowcaseTest, TheFrameRateIsTheMeanOfEachFramesRateAfterEachInterval) {
    struct Case {
        std::vector<float> frames;
        float timeScale;
        std::string expected;
        const char* what;
    };
    // The figure is the mean of the frames' own rates, not frames divided by time. In the last
    // case 0.1 s gives 10 and 0.5 s gives 2, so the mean is 6, while two frames in 0.6 s would
    // give about 3. In the third, 60 frames a second times the scale 0.5 gives 30.
    const Case cases[] = {
        {std::vector<float>(16, 1.0f / 30), 1.0f, "30 FPS", "sixteen frames run past the half second"},
        {{0.25f, 0.25f}, 1.0f, "4 FPS", "two slow frames fill it"},
        {std::vector<float>(31, 1.0f / 60), 0.5f, "30 FPS", "the time scale scales the figure"},
        {{0.1f, 0.0f, 0.5f}, 1.0f, "6 FPS", "a frame without time counts for nothing"},
    };
    for (const Case& c : cases) {
        FrameRateCounter& counter = GameObject::Create("Counter").AddComponent<FrameRateCounter>();
        RunFrames();
        counter.text.clear();
        // The frame the engine ran is forgotten: the count starts with the table's frames.
        counter.Step(1.0f, 1.0f);
        // The one-second step fills an interval by itself and may write a figure, so the text is
        // cleared again and what is compared comes from the case's own frames.
        counter.text.clear();
        for (float frame : c.frames) {
            counter.Step(frame, c.timeScale);
        }
        EXPECT_EQ(counter.text, c.expected) << c.what;
    }
}

TEST_F(ShowcaseTest, TheSkinScalesWithTheSumOfTheScreensSides) {
    GuiScaler scaler;
    GuiSkin skin = *GuiSkin::MakeDefault();
    scaler.labelFont = 0.1f;
    scaler.buttonFont = 0.05f;
    scaler.horizontalThumb = {0.1f, 0.3f};
    scaler.Apply(skin, 1024, 768);
    // A tenth of the sides' sum: (1024 + 768) / 10 = 179.2. The sizes below are shares of it.
    EXPECT_FLOAT_EQ(GuiScaler::Measure(1024, 768), 179.2f);
    // 0.1 x 179.2 = 17.92 becomes 17, as font sizes are cut to whole numbers. The thumb below has
    // the same share and keeps its fraction.
    EXPECT_EQ(skin.label->fontSize, 17.0f);
    EXPECT_EQ(skin.button->fontSize, 8.0f) << "rounded down";
    EXPECT_FLOAT_EQ(skin.horizontalSliderThumb->fixedWidth, 17.92f) << "a horizontal thumb's length is its width";
    // 35.84 is 0.2 x 179.2, a share that comes from the scaler's defaults, as the test sets no
    // vertical thumb.
    EXPECT_FLOAT_EQ(skin.verticalSliderThumb->fixedWidth, 35.84f) << "a vertical thumb's length is its height";
}

TEST_F(ShowcaseTest, TheCameraPairSwitchesOnEachRequestAndTheOtherCameraGoesOff) {
    CameraPairSwitch& pair = GameObject::Create("Pair").AddComponent<CameraPairSwitch>();
    pair.cameraA = &GameObject::Create("A").AddComponent<Camera>();
    pair.cameraB = &GameObject::Create("B").AddComponent<Camera>();
    RunFrames();
    EXPECT_TRUE(pair.cameraA->IsEnabled());
    EXPECT_FALSE(pair.cameraB->IsEnabled()) << "B is off from the start";
    RunFrames(3);
    EXPECT_FALSE(pair.showingB) << "nothing switches unasked";
    // The request is a flag that the next frame acts on and clears, so one request gives one
    // switch.
    pair.toggleRequested = true;
    RunFrames();
    EXPECT_FALSE(pair.toggleRequested);
    EXPECT_EQ(pair.ActiveCamera(), pair.cameraB);
    EXPECT_TRUE(pair.cameraB->IsEnabled());
    EXPECT_FALSE(pair.cameraA->IsEnabled());
    pair.toggleRequested = true;
    RunFrames();
    EXPECT_EQ(pair.ActiveCamera(), pair.cameraA);
    EXPECT_TRUE(pair.cameraA->IsEnabled());
    EXPECT_FALSE(pair.cameraB->IsEnabled());
}

TEST_F(ShowcaseTest, TheSoftwarePointerSitsOffTheMouseAndHidingPutsBackItsDefault) {
    GameObject& object = GameObject::Create("Pointer");
    SoftwareCursor& cursor = object.AddComponent<SoftwareCursor>();
    cursor.SetTexture(std::make_shared<Texture2D>(24, 32, TextureFormat::RGBA32, false));
    // The picture's x is 100 + 32 = 132. Its y is turned over first, 600 - 50 = 550, and then
    // moved by 32 to 582.
    const Rect place = cursor.PlaceAt({100, 50}, 600);
    EXPECT_EQ(place, (Rect{132, 582, 24, 32})) << "mouse from the bottom, the picture from the top";
    // Hiding does three things: it turns the object off, hides the system's own pointer, and swaps
    // the texture for the default one, which is empty here.
    cursor.Hide();
    EXPECT_FALSE(object.IsActiveSelf());
    EXPECT_FALSE(Screen::IsCursorVisible());
    EXPECT_FALSE(cursor.GetTexture()) << "no default picture was named";
    // Cursor visibility belongs to the screen, not to this object, so the test turns it back on
    // itself.
    Screen::SetCursorVisible(true);
}

TEST_F(ShowcaseTest, TheViewerSceneStepsThroughItsMachinesAndCamerasAndDrawsItsPlot) {
    // The size is set before the restart, which brings up the engine with it.
    settings.width = 1136;
    settings.height = 640;
    RestartEngine();
    SceneManager::LoadScene("scenes/showcase", LoadMode::Additive);
    RunSeconds(1.0);
    const auto saveAs = [](std::string_view name) {
        // The pictures go into a folder beside the baked content. Nothing here compares them.
        engine::SaveScreenshot(engine::build_info::BakedContentDirectory().parent_path() /
                               fmt::format("pictures/devtools/showcase_{}.png", name));
    };
    saveAs("flatbed");
    Gizmos::SetVisible(true);
    RunSeconds(0.2);
    saveAs("gizmos");
    Gizmos::SetVisible(false);
    Release(KeyCode::RightArrow);
    RunSeconds(0.5);
    saveAs("loader");
    Release(KeyCode::Space);
    RunSeconds(0.5);
    saveAs("camera_b");
    // The top camera is the vehicle camera rig, looking at the flatbed; C attaches it to the truck's cab.
    Release(KeyCode::RightArrow);
    Release(KeyCode::RightArrow);
    Release(KeyCode::Space);
    Release(KeyCode::Space);
    RunSeconds(1.0);
    saveAs("camera_d");
    const Ref<GameObject> top = GameObject::Find("Camera D");
    ASSERT_TRUE(top);
    EXPECT_EQ(top->GetComponent<VehicleCameraController>()->GetAppliedModeIndex(), 3);
    Release(KeyCode::C);
    RunSeconds(0.5);
    saveAs("camera_d_attached");
    EXPECT_EQ(top->GetComponent<VehicleCameraController>()->GetAppliedModeIndex(), 0)
        << "after the last mode the first";
    // From the flatbed one step right gives the loader again, which also confirms that the steps
    // above wrapped round.
    Release(KeyCode::RightArrow);
    const Ref<GameObject> loader = GameObject::Find("Machines/Loader");
    ASSERT_TRUE(loader);
    EXPECT_TRUE(loader->IsActiveSelf());
    const Ref<GameObject> overlay = GameObject::Find("Overlay");
    ASSERT_TRUE(overlay);
    EXPECT_THAT(overlay->GetComponent<FrameRateCounter>()->text, testing::EndsWith(" FPS"));
    // The loaded scene has already asked for the screen to stay awake.
    EXPECT_EQ(Screen::SleepTimeout(), Screen::kNeverSleep);
    SleepControl::SetNeverSleep(false);
    EXPECT_EQ(Screen::SleepTimeout(), Screen::kSystemSetting);
    // Puts back the setting the scene had made.
    SleepControl::SetNeverSleep(true);
    EXPECT_TRUE(GameObject::Find("Pointer")->GetComponent<SoftwareCursor>()->GetTexture()) << "its picture loads";
}

} // namespace
} // namespace sitework
