/// The game's program: reads the command line and plays.
#include "app/command_line.h"
#include "app/game_run.h"
#include "camera_input/camera/game_camera_controller.h"
#include "engine/input/widget_locator.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/system/screen.h"

#include <cstdio>

namespace {

/// Where the game's camera shows the point; none without a camera, behind it or off the screen.
std::optional<sitework::Vector2> ShowWorldPoint(const sitework::Vector3& point) {
    using namespace sitework;
    const Ref<Camera> camera = GameCameraController::Instance() ? GameCameraController::GetCamera() : Ref<Camera>();
    if (!camera) {
        return std::nullopt;
    }
    const Vector3 shown = camera->WorldToScreenPoint(point);
    if (!(shown.z > 0) || shown.x < 0 || shown.y < 0 || shown.x >= static_cast<float>(Screen::Width()) ||
        shown.y >= static_cast<float>(Screen::Height())) {
        return std::nullopt;
    }
    return Vector2(shown.x, shown.y);
}

} // namespace

int main(int argc, char** argv) {
    using namespace sitework;
    auto parsed = app::ParseCommandLine(argc, argv);
    if (const auto* exit = std::get_if<app::CommandLineExit>(&parsed)) {
        std::FILE* stream = exit->exitCode == 0 ? stdout : stderr;
        std::fputs(exit->message.c_str(), stream);
        std::fputc('\n', stream);
        return exit->exitCode;
    }
    const app::AppServices services{.queueInput = engine::QueueInput,
                                    .widgetLocator = [] { return &engine::InterfaceWidgets(); },
                                    .worldToScreen = ShowWorldPoint,
                                    .lastFrameStats = engine::LastFrameStats,
                                    .saveScreenshot = engine::SaveScreenshot};
    return app::RunGame(std::get<app::AppOptions>(parsed), services);
}
