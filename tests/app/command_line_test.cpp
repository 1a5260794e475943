/*
 * Runs lists of words through ParseCommandLine and checks which side of the returned variant comes
 * back: the options of a run, or an exit with a code and a message. The Parse helper builds the
 * argument array, so each test gives just the words after the program's name. Help exits with 0
 * and a bad option with 2.
 */
#include "app/command_line.h"
#include "support/temporary_directory.h"

#include <gmock/gmock.h>

namespace sitework::app {
namespace {

using testing::HasSubstr;

std::variant<AppOptions, CommandLineExit> Parse(std::vector<std::string> words) {
    // The name goes in before any pointer is taken, because inserting can move the strings.
    // `Parse({})` therefore passes a count of 1.
    words.insert(words.begin(), "sitework");
    std::vector<const char*> argv;
    for (const std::string& word : words) {
        argv.push_back(word.c_str());
    }
    // The pointers borrow from `words`, which lives until this returns. No null pointer closes the
    // array, so the count alone marks its end.
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineTest, EveryOptionIsRead) {
    const test::TemporaryDirectory folder;
    // The replay has to be a real file, since a path that does not exist is refused as a bad
    // option.
    const std::string replay = folder.Write("menu.replay", "quit\n").string();
    const auto parsed = Parse({"--headless", "--size", "1136x640", "--dpi", "326", "--data-dir", "saves", "--seed",
                               "18446744073709551615", "--frames", "90", "--replay", replay, "--screenshot",
                               "out/last.PNG", "--report", "out/run.json"});
    // The message is evaluated only on failure, when the variant does hold an exit, so this
    // `std::get` does not throw on success.
    ASSERT_TRUE(std::holds_alternative<AppOptions>(parsed)) << std::get<CommandLineExit>(parsed).message;
    const AppOptions& options = std::get<AppOptions>(parsed);
    EXPECT_TRUE(options.headless && options.IsRepeatable());
    EXPECT_EQ(std::pair(options.width, options.height), std::pair(1136, 640));
    EXPECT_EQ(options.dpi, 326.0f);
    EXPECT_EQ(options.dataDirectory, "saves");
    // The largest unsigned 64-bit number, which a signed type or a double could not hold exactly.
    EXPECT_EQ(options.seed, 18446744073709551615u);
    EXPECT_EQ(options.frames, 90);
    EXPECT_EQ(options.replay, replay);
    // The capital extension passes too, while `shot.jpg` is refused below.
    EXPECT_EQ(options.screenshot, "out/last.PNG");
    EXPECT_EQ(options.report, "out/run.json");
}

TEST(CommandLineTest, PlayingFollowsTheClockAndKeepsSavesInTheDataFolder) {
    // Set before parsing, which derives the default data folder from it.
    setenv("XDG_DATA_HOME", "/somewhere/data", 1);
    const AppOptions options = std::get<AppOptions>(Parse({}));
    EXPECT_FALSE(options.headless || options.IsRepeatable());
    EXPECT_EQ(options.dataDirectory, "/somewhere/data/sitework");
    unsetenv("XDG_DATA_HOME");
}

TEST(CommandLineTest, HelpListsTheOptions) {
    const auto exit = std::get<CommandLineExit>(Parse({"--help"}));
    EXPECT_EQ(exit.exitCode, 0);
    for (const char* option : {"--headless", "--size", "--dpi", "--data-dir", "--seed", "--frames", "--replay",
                               "--screenshot", "--report"}) {
        EXPECT_THAT(exit.message, HasSubstr(option));
    }
}

TEST(CommandLineTest, ABadOptionGivesOneLineThatNamesIt) {
    // `800` fails as a size by its form, while `800x0` has the form and fails by its range, hence
    // the different complaints.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--sise", "800x600"}, "--sise"},
        {{"--size", "800"}, "'800' is not a size such as 1280x720"},
        {{"--size", "800x0"}, "each side from 64"},
        {{"--size", "800x600x2"}, "not a size"},
        {{"--dpi", "0"}, "--dpi"},
        {{"--seed", "-1"}, "--seed"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "many"}, "--frames"},
        {{"--frames"}, "--frames"},
        {{"--replay", "/no/such/file"}, "/no/such/file"},
        {{"--screenshot", "shot.jpg"}, "'shot.jpg' is not a .png file"},
        {{"--headless", "surprise"}, "surprise"},
    };
    for (const auto& [words, complaint] : cases) {
        // Parse takes a copy, so `words.front()` still names the option in the failure messages.
        const auto parsed = Parse(words);
        ASSERT_TRUE(std::holds_alternative<CommandLineExit>(parsed)) << words.front();
        const CommandLineExit& exit = std::get<CommandLineExit>(parsed);
        EXPECT_EQ(exit.exitCode, 2);
        EXPECT_THAT(exit.message, AllOf(HasSubstr(complaint), HasSubstr("--help"))) << words.front();
        // A line break at the very end would fail this too.
        EXPECT_EQ(exit.message.find('\n'), std::string::npos) << exit.message;
    }
}

} // namespace
} // namespace sitework::app
