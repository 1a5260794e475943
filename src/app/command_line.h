/// Reads the command line into the options of a run.
#pragma once

#include "app/app_options.h"

#include <string>
#include <variant>

namespace sitework::app {

/// The program ends at once with this code and message: for --help, or for options that make no sense.
struct CommandLineExit {
    int exitCode = 0;
    std::string message;
};

/// Problems are given as one line that names the option and says what it takes.
std::variant<AppOptions, CommandLineExit> ParseCommandLine(int argc, const char* const* argv);

} // namespace sitework::app
