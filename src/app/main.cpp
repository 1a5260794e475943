/// The game's program: reads the command line and plays.
#include "app/command_line.h"
#include "app/game_run.h"
#include "engine/input/widget_locator.h"

#include <cstdio>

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
                                    .lastFrameStats = engine::LastFrameStats,
                                    .saveScreenshot = engine::SaveScreenshot};
    return app::RunGame(std::get<app::AppOptions>(parsed), services);
}
