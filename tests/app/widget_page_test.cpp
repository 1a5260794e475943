// The page of every widget, in the game's own run: once played by a replay, and once shown in a real window for
// tests/xvfb/widget_page.sh to work with the X pointer and keyboard.
#include "app/game_run.h"
#include "engine/input/widget_locator.h"
#include "engine/rendering/frame_capture.h"
#include "engine_api/canvas/widgets/button.h"
#include "engine_api/canvas/widgets/dropdown.h"
#include "engine_api/canvas/widgets/input_field.h"
#include "engine_api/canvas/widgets/scroll_rect.h"
#include "engine_api/canvas/widgets/slider.h"
#include "engine_api/canvas/widgets/toggle.h"
#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/scene_manager.h"
#include "engine_api/system/application.h"
#include "engine_api/system/log.h"
#include "engine_api/system/screen.h"
#include "support/temporary_directory.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace sitework::app {
namespace {

using testing::Contains;
using testing::HasSubstr;

/// The component of that kind at the path below the page.
template <class T>
T& Part(const Ref<Transform>& page, std::string_view path) {
    const Ref<Transform> found = page->Find(path);
    if (!found) {
        throw std::runtime_error(fmt::format("the widget page has nothing at {}", path));
    }
    return *found->GetGameObject().GetComponent<T>();
}

/// Opens the widget page over the start-up scene and writes to a log what the player changed on it, and where its
/// widgets are on the screen, so that a script outside the game can find them and check what its input did. Ends
/// the run when the stop file appears.
class WidgetPageWatch : public Behaviour {
public:
    static inline std::filesystem::path logFile;
    static inline std::filesystem::path stopFile;

private:
    /// The widgets that a player works on, named as a replay names them.
    static constexpr const char* kTracked[] = {"Controls/Start",  "Controls/Music", "Controls/Slider",
                                               "Choices/Machine", "Option 2",       "Choices/Company",
                                               "Choices/Jobs"};
    /// Frames for the first layout, before the places are worth writing.
    static constexpr int kSettleFrames = 2;

    void Awake() override {
        // A real window would otherwise draw as fast as the display server lets it.
        Application::SetTargetFrameRate(30);
        log.open(logFile, std::ios::trunc);
        SceneManager::LoadScene("scenes/widget_gallery", LoadMode::Additive);
        const Ref<Transform> page = GameObject::Find("Gallery")->GetTransform();
        Part<Button>(page, "Body/Controls/Content/Buttons/Start").onClick.Add([this] { Write("clicked Start"); });
        Part<Toggle>(page, "Body/Controls/Content/Checks/Music").onValueChanged.Add([this](bool isOn) {
            Write(fmt::format("toggled Music {}", isOn ? "on" : "off"));
        });
        Part<Slider>(page, "Body/Controls/Content/Volume/Slider").onValueChanged.Add([this](float value) {
            Write(fmt::format("slid Slider {:.2f}", value));
        });
        Part<Dropdown>(page, "Body/Choices/Content/Machine").onValueChanged.Add([this](int value) {
            Write(fmt::format("picked Machine {}", value));
        });
        Part<InputField>(page, "Body/Choices/Content/Company").onValueChanged.Add([this](const std::string& text) {
            Write(fmt::format("typed Company {}", text));
        });
        // Raised for every change of size too; only a move of the view is news.
        Part<ScrollRect>(page, "Body/Choices/Content/Jobs").onValueChanged.Add([this](Vector2 at) {
            if (settled > kSettleFrames && std::abs(at.y - shownScroll) > 0.005f) {
                Write(fmt::format("scrolled Jobs {:.2f}", at.y));
            }
            shownScroll = at.y;
        });
    }

    void LateUpdate() override {
        if (!stopFile.empty() && std::filesystem::exists(stopFile)) {
            Application::Quit();
        }
        if (++settled <= kSettleFrames) {
            return;
        }
        // Where each widget is, from the top left corner as the display server counts, whenever it moves or comes.
        for (const char* path : kTracked) {
            const auto place = engine::InterfaceWidgets().FindWidget(path);
            std::string where = "gone";
            if (place && place->reachable) {
                where = fmt::format("{} {} {} {}", std::lround(place->center.x),
                                    std::lround(static_cast<float>(Screen::Height()) - place->center.y),
                                    std::lround(place->size.x), std::lround(place->size.y));
            }
            if (std::exchange(places[path], where) != where) {
                Write(fmt::format("at {} {}", path, where));
            }
        }
        if (!ready) {
            ready = true;
            Write("ready");
        }
    }

    void Write(std::string_view line) { log << line << std::endl; }

    std::ofstream log;
    std::map<std::string, std::string, std::less<>> places;
    int settled = 0;
    bool ready = false;
    float shownScroll = 1;
};
SITEWORK_COMPONENT(WidgetPageWatch);

class WidgetPageTest : public testing::Test {
protected:
    WidgetPageTest() {
        folder.Write("content/scenes/startup.scene.yaml", "objects:\n  - {name: Watch, WidgetPageWatch: {}}\n");
        options.dataDirectory = folder.Path() / "data";
        options.extraContentDirectories = {folder.Path() / "content"};
        WidgetPageWatch::logFile = folder.Path() / "changes.log";
        WidgetPageWatch::stopFile.clear();
    }

    int Run() {
        const LogSink sink([this](LogType type, std::string_view message) {
            if (type != LogType::Info && type != LogType::Warning) {
                errors.emplace_back(message);
            }
        });
        const AppServices services{.queueInput = engine::QueueInput,
                                   .widgetLocator = [] { return &engine::InterfaceWidgets(); },
                                   .lastFrameStats = engine::LastFrameStats,
                                   .saveScreenshot = engine::SaveScreenshot};
        return RunGame(options, services);
    }

    std::vector<std::string> Changes() const {
        std::ifstream stream(WidgetPageWatch::logFile);
        std::vector<std::string> lines;
        for (std::string line; std::getline(stream, line);) {
            if (!line.starts_with("at ")) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    test::TemporaryDirectory folder;
    AppOptions options;
    std::vector<std::string> errors;
};

/// Every kind of widget, worked as a player would, through the same input as the devices give.
TEST_F(WidgetPageTest, AReplayWorksEveryWidgetOfThePage) {
    options.headless = true;
    options.width = 1136;
    options.height = 640;
    options.replay = folder.Write("page.replay", R"(wait widget Controls/Start
press Controls/Start
press Controls/Music
drag Controls/Slider 120 0
press Choices/Machine
press "Option 2"
press Choices/Company
type "Kiesel & Söhne"
drag Choices/Jobs 0 140
wait 500ms
)");
    ASSERT_EQ(Run(), kExitSuccess) << testing::PrintToString(errors);
    const auto changes = Changes();
    EXPECT_THAT(changes, Contains("clicked Start"));
    EXPECT_THAT(changes, Contains("toggled Music on"));
    EXPECT_THAT(changes, Contains(HasSubstr("slid Slider")));
    EXPECT_THAT(changes, Contains("picked Machine 2"));
    EXPECT_THAT(changes, Contains("typed Company Kiesel & Söhne"));
    EXPECT_THAT(changes, Contains(HasSubstr("scrolled Jobs")));
    EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
}

/// Shows the page in a real window until the stop file appears, for tests/xvfb/widget_page.sh; skipped unless that
/// script names the folder to work in.
TEST_F(WidgetPageTest, ShowsThePageUntilToldToStop) {
    const char* run = std::getenv("SITEWORK_WIDGET_PAGE_RUN");
    if (!run || !std::getenv("DISPLAY")) {
        GTEST_SKIP() << "run by tests/xvfb/widget_page.sh on a display";
    }
    const std::filesystem::path folderOfRun = run;
    WidgetPageWatch::logFile = folderOfRun / "changes.log";
    WidgetPageWatch::stopFile = folderOfRun / "stop";
    options.width = 1280;
    options.height = 720;
    options.frames = 30 * 120; // two minutes, should the script never say stop
    options.screenshot = folderOfRun / "page.png";
    EXPECT_EQ(Run(), kExitSuccess);
    EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
}

} // namespace
} // namespace sitework::app
