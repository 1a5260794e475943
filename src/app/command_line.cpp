// Reads the command line into the options of a run.
#include "app/command_line.h"

#include "engine/system/host.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <charconv>

namespace sitework::app {

namespace {

// Also the code when no data folder can be worked out; --help ends with 0 instead.
constexpr int kExitBadOptions = 2;
// Both bounds are inclusive and hold for each side on its own: 64x16384 passes, 63x720 does not.
constexpr int kSmallestSide = 64;
constexpr int kLargestSide = 16384;
constexpr float kLeastDpi = 1;
constexpr float kMostDpi = 2000;

/// "1280x720" into its two numbers, or a message that says what is wrong.
std::string ReadSize(const std::string& text, AppOptions& options) {
    // The split is at the first small x, so "1280x720x2" leaves "720x2" for the height, which is
    // refused for its tail.
    const std::size_t cross = text.find('x');
    // from_chars stops at the first character it cannot use, so only an end at the last digit
    // proves that the whole text is a number: "720p" stops at the p and fails.
    const auto number = [](std::string_view digits, int& value) {
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return error == std::errc() && end == digits.data() + digits.size() && value >= kSmallestSide &&
               value <= kLargestSide;
    };
    int width = 0;
    int height = 0;
    if (cross == std::string::npos || !number(std::string_view(text).substr(0, cross), width) ||
        !number(std::string_view(text).substr(cross + 1), height)) {
        return fmt::format("'{}' is not a size such as 1280x720, each side from {} to {} pixels", text, kSmallestSide,
                           kLargestSide);
    }
    // Set only once both sides have passed, so a refused size leaves the defaults whole.
    options.width = width;
    options.height = height;
    return {};
}

// An empty result means that the text passes; anything else is the message shown. "nan" parses as
// a float but fails both comparisons, so it is refused too. The default of 0, which asks the
// display, cannot be typed: --dpi 0 lies below the least.
std::string RequireDpi(const std::string& text) {
    float dpi = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), dpi);
    return error == std::errc() && end == text.data() + text.size() && dpi >= kLeastDpi && dpi <= kMostDpi
               ? std::string()
               : fmt::format("'{}' is not a number from {} to {}", text, kLeastDpi, kMostDpi);
}

// 0 is refused, since the run would end before its first frame. A count too large for an int is
// refused through the error code, not cut down.
std::string RequireFrameCount(const std::string& text) {
    int frames = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), frames);
    return error == std::errc() && end == text.data() + text.size() && frames >= 1
               ? std::string()
               : fmt::format("'{}' is not a whole number from 1", text);
}

// Capitals pass, as in "shot.PNG". A bare ".png" does not: the filesystem library takes it as a
// name without an extension.
std::string RequirePng(const std::string& text) {
    const std::filesystem::path path(text);
    std::string extension = path.extension().string();
    // tolower is undefined for negative values, which a plain char can hold, hence the unsigned
    // char.
    std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return extension == ".png" && path.has_stem() ? std::string() : fmt::format("'{}' is not a .png file", text);
}

} // namespace

// The options below are bound by reference to this local, so parsing fills it in place, and what
// is not given keeps its default.
std::variant<AppOptions, CommandLineExit> ParseCommandLine(int argc, const char* const* argv) {
    AppOptions options;
    CLI::App line("Sitework: run a construction company. Drive and operate trucks, diggers and cranes.", "sitework");
    line.get_formatter()->column_width(28);

    line.add_flag("--headless", options.headless, "No window and no sound device; implies fixed frames of 1/30 s");
    line.add_option_function<std::string>(
            "--size",
            [&options](const std::string& text) {
                if (std::string problem = ReadSize(text, options); !problem.empty()) {
                    throw CLI::ValidationError("--size", problem);
                }
            },
            "The picture's size in pixels (default 1280x720; a window follows its own size)")
        ->type_name("WxH");
    line.add_option("--dpi", options.dpi, "Dots per inch of the screen (default: the display's own)")
        ->check(CLI::Validator(RequireDpi, ""))
        ->type_name("N");
    line.add_option("--data-dir", options.dataDirectory,
                    "Where saves and preferences are kept (default: $XDG_DATA_HOME/sitework)")
        ->type_name("DIR");
    line.add_option_function<std::string>(
            "--seed",
            [&options](const std::string& text) {
                // Reading into an unsigned type refuses a minus sign, and a value above
                // 18446744073709551615 is out of range.
                std::uint64_t seed = 0;
                const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
                if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
                    throw CLI::ValidationError("--seed", fmt::format("'{}' is not a whole number from 0", text));
                }
                // Being set is what counts, not the value: --seed 0 also makes the run repeatable.
                options.seed = seed;
            },
            "Repeat a run exactly: seeds the random source, fixes the frames")
        ->type_name("N");
    line.add_option("--frames", options.frames, "Stop after N frames")
        ->check(CLI::Validator(RequireFrameCount, ""))
        ->type_name("N");
    // Only the file's existence is checked here; its text is read when the run starts.
    line.add_option("--replay", options.replay, "Play what a text file says that a player does (docs/replays.md)")
        ->check(CLI::ExistingFile.description(""))
        ->type_name("FILE");
    // Checked now, so that a wrong extension ends the program before the run and not after its
    // last frame.
    line.add_option("--screenshot", options.screenshot, "Save the last frame as a picture")
        ->check(CLI::Validator(RequirePng, ""))
        ->type_name("FILE.png");
    line.add_option("--report", options.report, "Write the run's frames, errors, times and state")
        ->type_name("FILE.json");
    line.add_option("--created-components", options.createdComponents,
                    "List the kinds of component that the run made, one a line")
        ->type_name("FILE");

    try {
        line.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // Must be caught before ParseError, its base class, or --help would end as a bad option.
        return CommandLineExit{0, line.help()};
    } catch (const CLI::ParseError& error) {
        return CommandLineExit{kExitBadOptions, fmt::format("sitework: {} (see sitework --help)", error.what())};
    }

    // Asked for only when no folder was given, so --data-dir still works where the default cannot
    // be found.
    if (options.dataDirectory.empty()) {
        try {
            options.dataDirectory = engine::DefaultDataDirectory();
        } catch (const std::exception& error) {
            return CommandLineExit{kExitBadOptions, fmt::format("sitework: {}", error.what())};
        }
    }
    return options;
}

} // namespace sitework::app
