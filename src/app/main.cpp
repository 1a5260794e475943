/// The game's program: reads the command line and plays.
#include "app/command_line.h"
#include "app/game_run.h"
#include "app/game_services.h"

#include <malloc.h>

#include <cstdio>

int main(int argc, char** argv) {
    using namespace sitework;
#ifdef __GLIBC__
    // Blocks of a megabyte and more (textures, targets and the graphics driver's copies of them) go back to the
    // system as they are freed. Left to itself the allocator raises that bound to the largest block freed, and such
    // blocks freed and made again then pile up in a heap that cannot shrink.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    auto parsed = app::ParseCommandLine(argc, argv);
    if (const auto* exit = std::get_if<app::CommandLineExit>(&parsed)) {
        std::FILE* stream = exit->exitCode == 0 ? stdout : stderr;
        std::fputs(exit->message.c_str(), stream);
        std::fputc('\n', stream);
        return exit->exitCode;
    }
    return app::RunGame(std::get<app::AppOptions>(parsed), app::GameServices());
}
