#include "app/game_run.h"
#include "app/run_report.h"
#include "engine/input/input_event.h"
#include "engine/input/widget_locator.h"
#include "engine/rendering/frame_capture.h"
#include "engine/system/build_info.h"
#include "engine_api/canvas/events/event_handlers.h"
#include "engine_api/coroutines/routine.h"
#include "engine_api/input/input.h"
#include "engine_api/math/random.h"
#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/render_settings.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/application.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "foundation/io/folder_lock.h"
#include "support/temporary_directory.h"

#include <SDL.h>
#include <gmock/gmock.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <regex>
#include <sstream>

namespace sitework::app {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// Walks at random, so that where it ends up shows the seed; complains or quits in the frames that it is given.
class Wanderer : public Behaviour {
public:
    int complainAt = 0;
    int quitAt = 0;

    static void DescribeFields(FieldTable<Wanderer>& fields) {
        fields.Add("complainAt", &Wanderer::complainAt);
        fields.Add("quitAt", &Wanderer::quitAt);
    }

private:
    void Update() override {
        GetTransform().Translate(Random::InsideUnitSphere());
        if (Time::FrameCount() == complainAt) {
            Log::Error("the ground gave way");
        }
        if (Time::FrameCount() == quitAt) {
            Application::Quit();
        }
    }
};
SITEWORK_COMPONENT(Wanderer);

/// Loses its place in the frame that it is given, as a body does whose forces blew up, and may find it again later.
class Blowup : public Behaviour {
public:
    int atFrame = 0;
    int healAt = 0;

    static void DescribeFields(FieldTable<Blowup>& fields) {
        fields.Add("atFrame", &Blowup::atFrame);
        fields.Add("healAt", &Blowup::healAt);
    }

private:
    void Update() override {
        if (Time::FrameCount() == atFrame) {
            GetTransform().SetLocalPosition({std::numeric_limits<float>::quiet_NaN(), 0, 0});
        }
        if (Time::FrameCount() == healAt) {
            GetTransform().SetLocalPosition(Vector3::Zero());
        }
    }
};
SITEWORK_COMPONENT(Blowup);

/// Notes in which frames the player pressed the back key and held the stick to the right.
class Listener : public Behaviour {
public:
    static inline std::vector<std::string> heard;

private:
    void Update() override {
        if (Input::GetKeyDown(KeyCode::Escape)) {
            heard.push_back(fmt::format("back in frame {}", Time::FrameCount()));
        }
        if (Input::GetAxisRaw("Horizontal") > 0) {
            heard.push_back(fmt::format("right in frame {}", Time::FrameCount()));
        }
    }
};
SITEWORK_COMPONENT(Listener);

/// Notes the clicks on its widget.
class ClickCounter : public Behaviour, public IPointerClickHandler {
public:
    static inline int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};
SITEWORK_COMPONENT(ClickCounter);

/// Draws at the samples and render scale that it is given, and takes a picture of the screen as the frame that it is
/// given ends, before that frame is shown.
class EndOfFramePicture : public Behaviour {
public:
    static inline std::shared_ptr<Texture2D> taken;
    int atFrame = 0;
    int samples = 4;
    float scale = 1;

    static void DescribeFields(FieldTable<EndOfFramePicture>& fields) {
        fields.Add("atFrame", &EndOfFramePicture::atFrame);
        fields.Add("samples", &EndOfFramePicture::samples);
        fields.Add("scale", &EndOfFramePicture::scale);
    }

private:
    void Awake() override {
        QualitySettings::Current().antiAliasing = samples;
        QualitySettings::Current().renderScale = scale;
    }

    void Update() override {
        if (Time::FrameCount() == atFrame) {
            StartCoroutine(Take());
        }
    }

    Routine Take() {
        co_await EndOfFrame();
        taken = engine::CaptureScreen();
    }
};
SITEWORK_COMPONENT(EndOfFramePicture);

/// Notes the frame in which the game was told that it ends, as it saves the company then.
class QuitNoter : public Behaviour {
public:
    static inline int endedInFrame = 0;

private:
    void OnApplicationQuit() override { endedInFrame = Time::FrameCount(); }
};
SITEWORK_COMPONENT(QuitNoter);

class GameRunTest : public testing::Test {
protected:
    GameRunTest() {
        options.headless = true;
        options.dataDirectory = folder.Path() / "data";
        options.extraContentDirectories = {folder.Path() / "content"};
        options.report = folder.Path() / "out/report.json";
        options.frames = 100; // a run that nothing else ends
        services.queueInput = [](engine::InputEvent) {};
        services.lastFrameStats = [] { return engine::FrameStats{.drawCalls = 7, .glSeconds = 1.0}; };
        services.saveScreenshot = [this](const std::filesystem::path& file) {
            screenshots.push_back(fmt::format("{} after frame {}", file.string(), Time::FrameCount()));
        };
    }

    void WriteStartupScene(std::string_view objects) {
        folder.Write("content/scenes/startup.scene.yaml", fmt::format("objects:\n{}", objects));
    }

    void WriteReplay(std::string_view text) { options.replay = folder.Write("run.replay", text); }

    int Run() {
        errors.clear();
        const LogSink sink([this](LogType type, std::string_view message) {
            if (type != LogType::Info && type != LogType::Warning) {
                errors.emplace_back(message);
            }
        });
        return RunGame(options, services);
    }

    std::string ReportText() const {
        std::ifstream stream(options.report);
        std::stringstream text;
        text << stream.rdbuf();
        return text.str();
    }

    std::string Report(std::string_view field) const {
        std::smatch match;
        const std::string json = ReportText();
        const std::regex pattern(fmt::format(R"re("{}": ("[^"]*"|[^,\n}}]*))re", field));
        return std::regex_search(json, match, pattern) ? match[1].str() : "missing";
    }

    test::TemporaryDirectory folder;
    AppOptions options;
    AppServices services;
    std::vector<std::string> errors;
    std::vector<std::string> screenshots;
};

TEST_F(GameRunTest, AMissingOrBrokenStartupSceneGivesOneMessageAndFails) {
    // The game's own scene is found where a test gives none.
    if (!std::filesystem::exists(engine::build_info::ContentDirectory() / "scenes/startup.scene.yaml")) {
        EXPECT_EQ(Run(), kExitFailure);
        EXPECT_THAT(errors,
                    ElementsAre("the game has no start-up scene yet: content/scenes/startup.scene.yaml is missing"));
    }

    const std::pair<const char*, const char*> cases[] = {
        {"  - {name: Site}\n  - {name: Hut, Lantern: {}}\n", "scenes/startup.scene.yaml:3: unknown component"},
        {"  - {name: Site, Wanderer: {quitAt: soon}}\n", "scenes/startup.scene.yaml:2: 'soon' is not a whole number"},
        {"  - {prefab: loop}\n", "loop.prefab.yaml:1: the prefab 'loop' contains itself"},
        {"  - [\n", "scenes/startup.scene.yaml:2:"}, // where the list that is never closed opens
    };
    folder.Write("content/loop.prefab.yaml", "children: [{prefab: loop}]");
    for (const auto& [objects, complaint] : cases) {
        WriteStartupScene(objects);
        EXPECT_EQ(Run(), kExitFailure);
        EXPECT_THAT(errors, ElementsAre(HasSubstr(complaint)));
    }
}

TEST_F(GameRunTest, WithoutADisplayTheGameSaysHowToRunWithoutAWindow) {
    WriteStartupScene("  - {name: Yard}\n");
    options.headless = false;
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    unsetenv("DISPLAY");
    setenv("WAYLAND_DISPLAY", "", 1);
    EXPECT_EQ(Run(), kExitFailure);
    EXPECT_THAT(errors, ElementsAre(AllOf(HasSubstr("there is no display"), testing::EndsWith("--headless"))));
    if (!display.empty()) {
        setenv("DISPLAY", display.c_str(), 1);
    }
}

TEST_F(GameRunTest, ASecondGameOnTheSameDataFolderSaysSoAndWritesNothingThere) {
    WriteStartupScene("  - {name: Yard}\n");
    {
        const FolderLock first(options.dataDirectory);
        ASSERT_TRUE(first.Held());
        EXPECT_EQ(Run(), kExitFailure);
        EXPECT_THAT(errors, ElementsAre(AllOf(HasSubstr("another game is running on the data folder"),
                                              HasSubstr(options.dataDirectory.string()))));
        for (const auto& entry : std::filesystem::directory_iterator(options.dataDirectory)) {
            EXPECT_EQ(entry.path().filename(), FolderLock::kFileName) << "the first game's files are left alone";
        }
    }
    // Once the first game has ended, the folder is the next one's.
    EXPECT_EQ(Run(), kExitSuccess);
    EXPECT_THAT(errors, testing::IsEmpty());
}

TEST_F(GameRunTest, ASecondGameAtADesktopShowsWhyOnItAndAHeadlessOneOnlyLogsIt) {
    WriteStartupScene("  - {name: Yard}\n");
    std::vector<std::string> shown;
    services.showStartFailure = [&shown](const std::string& text) { shown.push_back(text); };
    const FolderLock first(options.dataDirectory);
    ASSERT_TRUE(first.Held());

    // A run with no window shows nothing that would wait for a player to close it.
    EXPECT_EQ(Run(), kExitFailure);
    EXPECT_THAT(shown, testing::IsEmpty());

    // At a desktop the player who started it from a launcher reads the same as the log.
    const char* display = std::getenv("DISPLAY");
    const std::optional<std::string> kept = display ? std::optional<std::string>(display) : std::nullopt;
    setenv("DISPLAY", ":99", 1);
    options.headless = false;
    EXPECT_EQ(Run(), kExitFailure);
    ASSERT_THAT(shown, ElementsAre(HasSubstr("Another game is running on the data folder")));
    EXPECT_THAT(errors, ElementsAre(HasSubstr(shown[0].substr(1))));
    if (kept) {
        setenv("DISPLAY", kept->c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
}

/// A component that asks for a frame rate, as the menu does.
class FrameRateSetter : public Behaviour {
    void Awake() override { Application::SetTargetFrameRate(20); }
};
SITEWORK_COMPONENT(FrameRateSetter);

/// ctest runs it under xvfb-run.
TEST_F(GameRunTest, AWindowKeepsToTheFrameRateThatTheGameAsksFor) {
    if (!std::getenv("DISPLAY")) {
        GTEST_SKIP() << "there is no display";
    }
    WriteStartupScene("  - {name: Menu, FrameRateSetter: {}}\n");
    options.headless = false;
    options.frames = 5;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Run(), kExitSuccess);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4 * 50));
}

/// A terminal's Ctrl+C or the desktop's logout ends a window's run as closing the window does: the frame ends and the
/// game is told that it quits, so that it keeps what the player did.
TEST_F(GameRunTest, ASignalToEndTheProcessEndsAWindowsRunAsClosingItDoes) {
    if (!std::getenv("DISPLAY")) {
        GTEST_SKIP() << "there is no display";
    }
    WriteStartupScene("  - {name: Ear, QuitNoter: {}}\n");
    options.headless = false;
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        QuitNoter::endedInFrame = 0;
        services.afterFrame = [signal] {
            if (Time::FrameCount() == 5) {
                std::raise(signal);
            }
        };
        ASSERT_EQ(Run(), kExitSuccess);
        EXPECT_EQ(Report("frames"), "5"); // of the 100 that it was given
        EXPECT_EQ(QuitNoter::endedInFrame, 5);
    }
}

/// ctest runs it under xvfb-run. In a process of its own, so that no graphics library was set up before the driver is
/// taken away; the window's way to a context must not end the process before the game can say what is missing.
TEST_F(GameRunTest, AWindowWithoutGraphicsSaysWhatIsMissing) {
    if (!std::getenv("DISPLAY")) {
        GTEST_SKIP() << "there is no display";
    }
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    WriteStartupScene("  - {name: Yard}\n");
    options.headless = false;
    options.frames = 2;
    EXPECT_EXIT(
        {
            setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/vendor.json", 1);
            setenv("LIBGL_DRIVERS_PATH", "/nonexistent", 1);
            const int code = Run();
            for (const std::string& error : errors) {
                std::cerr << error << std::endl;
            }
            std::exit(code == kExitFailure ? 3 : 0);
        },
        testing::ExitedWithCode(3), "OpenGL ES 3 is not available");
}

TEST_F(GameRunTest, TheSameSeedGivesTheSameStateAndTheReportSaysHowTheRunWent) {
    WriteStartupScene("  - {name: Digger, Wanderer: {}}\n");
    options.frames = 20;
    options.seed = 5;
    options.screenshot = "last.png";
    ASSERT_EQ(Run(), kExitSuccess);
    EXPECT_EQ(Report("frames"), "20");
    EXPECT_EQ(Report("errors"), "0");
    EXPECT_EQ(Report("draw_calls"), "7");
    EXPECT_THAT(Report("frame_ms"), HasSubstr("\"p50\": 0.000")) << "drawing is left out";
    EXPECT_GT(std::stod(Report("peak_rss_mb")), 1.0);
    EXPECT_THAT(screenshots, ElementsAre("last.png after frame 20"));
    const std::string hash = Report("state_hash");
    EXPECT_THAT(hash, testing::MatchesRegex("\"[0-9a-f]{16}\""));
    EXPECT_EQ(Report("company"), "null") << "no company is open";

    ASSERT_EQ(Run(), kExitSuccess);
    EXPECT_EQ(Report("state_hash"), hash);
    options.seed = 6;
    ASSERT_EQ(Run(), kExitSuccess);
    EXPECT_NE(Report("state_hash"), hash);
}

TEST_F(GameRunTest, AReportedRunTimesItsPhysicsStepsAndTheSolverInsideThem) {
    // Towers of crates that topple onto the ground, so that the steps have work to time.
    std::string objects = "  - {name: Ground, position: [0, -0.5, 0], BoxCollider: {size: [100, 1, 100]}}\n";
    for (int i = 0; i < 100; ++i) {
        objects += fmt::format("  - {{name: Crate, position: [{}, {}, {}], Rigidbody: {{}}, BoxCollider: {{}}}}\n",
                               i % 5 * 1.5, 0.5 + i / 25 * 1.02, i / 5 % 5 * 1.5);
    }
    WriteStartupScene(objects);
    ASSERT_EQ(Run(), kExitSuccess);
    const double step = std::stod(Report("step_s"));
    const double solver = std::stod(Report("solver_s"));
    EXPECT_GT(solver, 0.0);
    EXPECT_GE(step, solver);
}

TEST_F(GameRunTest, TheReportNotesMemoryEachMinuteAndTheNumbersOfTheStateThatAreNotFinite) {
    WriteStartupScene("  - {name: Digger, Wanderer: {}}\n");
    options.frames = 2 * app::RunReport::kFramesPerMemorySample + 10;
    ASSERT_EQ(Run(), kExitSuccess);
    EXPECT_EQ(Report("non_finite"), "0");
    EXPECT_THAT(ReportText(), testing::ContainsRegex(R"("rss_mb": \[[0-9.]+, [0-9.]+\])")) << "one a minute";

    // Caught at the end, and also where it was put right again before the end.
    constexpr int kMinute = app::RunReport::kFramesPerMemorySample;
    for (const auto& [blowup, heal] : {std::pair{40, 0}, std::pair{kMinute - 10, kMinute + 10}}) {
        WriteStartupScene(fmt::format("  - {{name: Digger, Blowup: {{atFrame: {}, healAt: {}}}}}\n", blowup, heal));
        ASSERT_EQ(Run(), kExitSuccess);
        EXPECT_EQ(Report("non_finite"), "1") << "lost in frame " << blowup;
    }
}

TEST(RunReportTest, TheFirstFrameThatUsedTheGraphicsDeviceIsReportedAndNoLaterOne) {
    RunReport report;
    const auto frame = [&](bool deviceInUse) {
        report.AddFrame(0.001, 0, 0, true, 0.001);
        report.NoteDeviceInUse(deviceInUse);
    };
    frame(false);
    EXPECT_THAT(report.ToJson(), HasSubstr(R"("device_first_frame": null,)")) << "nothing drawn yet";
    frame(false);
    frame(true);
    frame(false);
    frame(true);
    EXPECT_THAT(report.ToJson(), HasSubstr(R"("device_first_frame": 3,)"));
}

TEST(RunReportTest, AFrameTimeShareIsTheNearestRankOfTheTimesTold) {
    struct Case {
        std::vector<double> milliseconds;
        double share;
        double expected;
    };
    const std::vector<Case> cases{
        {{}, 0.5, 0},
        {{4.0}, 0.99, 4.0},
        {{3.0, 1.0, 2.0}, 0.5, 2.0},
        {{1.0, 2.0, 3.0, 4.0}, 0.5, 2.0},
        {{1.0, 2.0, 3.0, 4.0}, 0.0, 1.0},
        {{1.0, 2.0, 3.0, 4.0}, 1.0, 4.0},
        {{0.1741, 0.1752, 0.1749}, 0.5, 0.175}, // to the microsecond
        {{5.0, 5.0, 5.0, 9.0}, 0.99, 9.0},
    };
    for (const Case& c : cases) {
        ValueTally tally(0.001);
        for (const double value : c.milliseconds) {
            tally.Add(value);
        }
        EXPECT_NEAR(tally.Percentile(c.share), c.expected, 1e-9)
            << c.milliseconds.size() << " times, share " << c.share;
    }
}

TEST(RunReportTest, AnEveningOfFramesIsHeldAsTheDifferentTimesItTookAndNoMore) {
    // Four hours at 60 frames a second, whose times keep to a few hundred values: the report holds each of them
    // once with its count, where a list of every frame grew for as long as the game ran, with a report or without.
    ValueTally tally(0.001);
    constexpr int kFrames = 4 * 60 * 60 * 60;
    for (int frame = 0; frame < kFrames; ++frame) {
        tally.Add(16.0 + (frame % 500) * 0.001);
    }
    EXPECT_EQ(tally.Count(), kFrames);
    EXPECT_EQ(tally.Distinct(), 500u);
    EXPECT_NEAR(tally.Percentile(1.0), 16.499, 1e-9);

    RunReport report;
    for (int frame = 0; frame < 10000; ++frame) {
        report.AddFrame(frame % 100 == 0 ? 0.050 : 0.002, 0, 0, true, 0.002);
    }
    EXPECT_EQ(report.Frames(), 10000);
    EXPECT_THAT(report.ToJson(), HasSubstr(R"("frame_ms": {"p50": 2.000, "p99": 2.000, "max": 50.000})"));
}

TEST_F(GameRunTest, AReplayEndsTheRunAndFailsItWhenTheGameLogsAnError) {
    WriteStartupScene("  - {name: Digger, Wanderer: {complainAt: 10}}\n");
    WriteReplay("wait 100ms\n");
    EXPECT_EQ(Run(), kExitSuccess) << "the error comes too late";
    EXPECT_EQ(Report("frames"), "3");

    WriteReplay("wait 1s\nquit\nwait 1s");
    EXPECT_EQ(Run(), kExitFailure);
    EXPECT_EQ(Report("frames"), "30");
    EXPECT_EQ(Report("errors"), "1");
    EXPECT_THAT(errors, ElementsAre("the ground gave way", "the replay failed: the game logged 1 errors"));

    WriteReplay("wait 1s\nklick Play\n");
    EXPECT_EQ(Run(), kExitFailure);
    EXPECT_THAT(errors, ElementsAre(testing::EndsWith(
                            "run.replay:2: there is no step 'klick'; the steps are press, "
                            "hold, drag, touch, key, axis, wheel, pinch, type, wait, drive, screenshot, quit")));
    EXPECT_EQ(Report("frames"), "0");

    WriteReplay("wait widget Options 1s\n");
    EXPECT_EQ(Run(), kExitFailure);
    EXPECT_THAT(errors, ElementsAre(HasSubstr("run.replay:1: nothing on the screen can be found by name")));

    options.replay.clear();
    options.frames = 1000;
    WriteStartupScene("  - {name: Digger, Wanderer: {quitAt: 4}}\n");
    EXPECT_EQ(Run(), kExitSuccess);
    EXPECT_EQ(Report("frames"), "4") << "the game may quit by itself";
}

TEST_F(GameRunTest, AReplayReachesTheGameAsTheDevicesDo) {
    services.queueInput = engine::QueueInput;
    WriteStartupScene("  - {name: Ear, Listener: {}}\n");
    WriteReplay("wait 100ms\nkey Escape\naxis Horizontal 1 50ms\nwait 100ms");
    ASSERT_EQ(Run(), kExitSuccess);
    EXPECT_THAT(Listener::heard, ElementsAre("back in frame 4", "right in frame 6", "right in frame 7"));

    services.widgetLocator = [] { return &engine::InterfaceWidgets(); };
    WriteStartupScene(R"(  - name: Menu
    RectTransform: {}
    Canvas: {}
    children: [{name: Play, RectTransform: {size: [200, 80]}, Image: {}, ClickCounter: {}}]
)");
    WriteReplay("wait widget Menu/Play\npress Play\nhold Play 1s\nwait text Nothing 1s");
    EXPECT_EQ(Run(), kExitFailure);
    EXPECT_EQ(ClickCounter::clicks, 2);
    EXPECT_THAT(errors,
                ElementsAre(testing::EndsWith("run.replay:4: waited 1 s for the text 'Nothing', and it did not come")));
}

/// ctest runs it under xvfb-run. The keyboard and the pointer of a replay's window say nothing: only the replay
/// plays. The window's events come in every frame here, as the pointer's do when a window above the game's closes and
/// the pointer finds itself over the game's window, at a moment that no two runs share: a move between a press's down
/// and up once took the press off its button.
TEST_F(GameRunTest, AReplayInAWindowTakesNoInputFromTheWindowsDevices) {
    if (!std::getenv("DISPLAY")) {
        GTEST_SKIP() << "there is no display";
    }
    Listener::heard.clear();
    ClickCounter::clicks = 0;
    services.queueInput = engine::QueueInput;
    services.widgetLocator = [] { return &engine::InterfaceWidgets(); };
    services.afterFrame = [] {
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.keysym.sym = SDLK_ESCAPE;
            SDL_PushEvent(&event);
        }
        SDL_Event moved{};
        moved.type = SDL_MOUSEMOTION;
        SDL_PushEvent(&moved); // into the window's top left corner, far from the button
    };
    WriteStartupScene(R"(  - {name: Ear, Listener: {}}
  - name: Menu
    RectTransform: {}
    Canvas: {}
    children: [{name: Play, RectTransform: {size: [200, 80]}, Image: {}, ClickCounter: {}}]
)");
    WriteReplay("wait 200ms\nkey Escape\npress Play\nwait 100ms");
    options.headless = false;
    ASSERT_EQ(Run(), kExitSuccess);
    EXPECT_THAT(Listener::heard, ElementsAre("back in frame 7"));
    EXPECT_EQ(ClickCounter::clicks, 1);
}

/// The width and height that a PNG file's header gives.
std::pair<int, int> PngSize(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    unsigned char header[24] = {};
    stream.read(reinterpret_cast<char*>(header), sizeof header);
    const auto number = [&header](int at) {
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    return {number(16), number(20)};
}

/// Headless, and again under xvfb-run in a window of its own: ctest runs both.
TEST_F(GameRunTest, TheLastFrameIsDrawnForTheScreenshotWithOrWithoutAWindow) {
    services.lastFrameStats = engine::LastFrameStats;
    services.saveScreenshot = engine::SaveScreenshot;
    WriteStartupScene("  - {name: Camera, Camera: {}}\n");
    options.frames = 10;
    options.width = 640;
    options.height = 360;
    options.screenshot = folder.Path() / "shots/last.png";
    options.headless = !std::getenv("DISPLAY");
    ASSERT_EQ(Run(), kExitSuccess);
    EXPECT_EQ(Report("frames"), "10");
    // Without a window the frames draw nothing and build no lists to count; the picture is drawn all the same.
    EXPECT_EQ(Report("draw_calls"), options.headless ? "0" : "1") << "the sky";
    EXPECT_EQ(PngSize(options.screenshot), std::pair(640, 360));
}

/// ctest runs it under xvfb-run. A window of the screen's size is the screen itself: a picture taken as the frame ends
/// reads the window, and one taken once the frame is shown, and the window's picture gone with it, draws it again.
TEST_F(GameRunTest, APictureOfAWindowBeforeAndAfterItsFrameIsShownIsTheSameFrame) {
    if (!std::getenv("DISPLAY")) {
        GTEST_SKIP() << "there is no display";
    }
    services.saveScreenshot = engine::SaveScreenshot;
    options.frames = 10;
    options.width = 640;
    options.height = 360;
    options.screenshot = folder.Path() / "shots/shown.png";
    options.headless = false;
    // Four samples, which are resolved into the window only through a picture of their own format, and none at half
    // the scale, which is stretched straight into it.
    for (const char* drawing : {"samples: 4, scale: 1", "samples: 0, scale: 0.5"}) {
        SCOPED_TRACE(drawing);
        // The sky, from a camera tilted up, so that the picture shades from its horizon to its top.
        WriteStartupScene(fmt::format(
            "  - {{name: Camera, rotation: [-20, 0, 0], Camera: {{}}, EndOfFramePicture: {{atFrame: 10, {}}}}}\n",
            drawing));
        EndOfFramePicture::taken.reset();
        ASSERT_EQ(Run(), kExitSuccess);
        EXPECT_THAT(errors, testing::IsEmpty());
        ASSERT_TRUE(EndOfFramePicture::taken);

        std::ifstream stream(options.screenshot, std::ios::binary);
        const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(stream), {}};
        Texture2D shown(2, 2);
        ASSERT_TRUE(shown.LoadImage(file));
        const Texture2D& ending = *EndOfFramePicture::taken;
        ASSERT_EQ(shown.Width(), ending.Width());
        ASSERT_EQ(shown.Height(), ending.Height());
        EXPECT_TRUE(shown.GetPixels32() == ending.GetPixels32());
        const Color32 bottom = shown.GetPixel32(320, 5);
        const Color32 top = shown.GetPixel32(320, 354);
        EXPECT_NE(bottom.r + bottom.g + bottom.b, top.r + top.g + top.b) << "the sky is drawn, not a cleared window";
    }
}

/// Headless, and again under xvfb-run in a window of its own: ctest runs both. The game's own main menu, whose
/// shaders are warmed up while it shows: a window once drew it all white.
TEST_F(GameRunTest, TheMainMenusSlotsShowInTheScreenshotWithOrWithoutAWindow) {
    services.lastFrameStats = engine::LastFrameStats;
    services.saveScreenshot = engine::SaveScreenshot;
    options.frames = 60;
    options.width = 640;
    options.height = 360;
    options.screenshot = folder.Path() / "shots/menu.png";
    options.headless = !std::getenv("DISPLAY");
    ASSERT_EQ(Run(), kExitSuccess);
    EXPECT_THAT(errors, testing::IsEmpty());

    std::ifstream stream(options.screenshot, std::ios::binary);
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(stream), {}};
    Texture2D picture(2, 2);
    ASSERT_TRUE(picture.LoadImage(file));
    // The middle slot's card above its sign, and the dusk left of the slots (row zero at the bottom): neither white.
    for (const auto& [x, y] : {std::pair(320, 210), std::pair(100, 245)}) {
        const Color32 pixel = picture.GetPixel32(x, y);
        EXPECT_LT(pixel.r + pixel.g + pixel.b, 3 * 128) << x << ", " << y;
    }
}

} // namespace
} // namespace sitework::app
