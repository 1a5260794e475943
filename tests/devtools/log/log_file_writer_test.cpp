/*
 * Checks the log writer against real files in a temporary folder, and the stack trace helpers
 * against both made-up and captured frames. A writer keeps its entries in memory and in a file,
 * and creating the next writer in the same folder turns the old file into the previous one, so the
 * tests end one writer's life before they start another. The trace tests follow frames from raw
 * form to parsed parts, to text, and from text back to parts.
 */
#include "devtools/log/log_file_writer.h"
#include "devtools/log/stack_trace.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace sitework {
namespace {

// Gives the whole file as one string. A file that can't be opened reads as an empty string, not as
// an error.
std::string Read(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(LogFileWriterTest, RepeatsCountUpAndTheLastRunsFileBecomesThePreviousOne) {
    test::TemporaryDirectory folder;
    {
        LogFileWriter writer(folder.Path());
        EXPECT_TRUE(writer.IsWritingFile());
        for (int i = 0; i < 5; ++i) {
            writer.Log("The crane is tipping", LogType::Warning);
        }
        writer.Log("first run");
        const std::vector<LogEntry> entries = writer.Entries();
        // Five equal warnings in a row share one entry with a count of 5, and "first run" makes
        // the second.
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].repeatCount, 5);
        // The game's own log reaches it through the engine's log.
        Log::Info("from the game");
        EXPECT_EQ(writer.Entries().back().message, "from the game");
        EXPECT_TRUE(writer.Entries().back().hasStack);
    }
    // Read after the block above has destroyed the writer, so all it had to write is in the file.
    const std::string firstRun = Read(folder.Path() / LogFileWriter::kFileName);
    // The first and the last find agree only when the word doesn't occur a second time.
    EXPECT_EQ(firstRun.find("tipping"), firstRun.rfind("tipping")) << "one line for the five";
    {
        LogFileWriter writer(folder.Path());
        writer.Log("second run", LogType::Error);
        EXPECT_EQ(writer.GetErrorBytes(2).find("Error"), 0u);
    }
    EXPECT_EQ(Read(folder.Path() / LogFileWriter::kPreviousFileName), firstRun);
    EXPECT_EQ(Read(folder.Path() / LogFileWriter::kFileName).find("first run"), std::string::npos);
}

TEST(LogFileWriterTest, AFileThatCannotBeWrittenLeavesTheLogInMemoryAndBounded) {
    test::TemporaryDirectory folder;
    // A file where the folder should be: nothing can be made below it.
    std::ofstream(folder.Path() / "blocked") << "x";
    LogFileWriter writer(folder.Path() / "blocked");
    EXPECT_FALSE(writer.IsWritingFile());
    // Nothing has been logged yet, so this one entry is the writer's own warning.
    ASSERT_EQ(writer.EntryCount(), 1u);
    EXPECT_EQ(writer.Entries().front().type, LogType::Warning);
    // The number in each line keeps the lines from being counted as repeats. With the writer's own
    // warning, eleven entries more than the limit go in.
    for (std::size_t i = 0; i < LogFileWriter::kMaxEntries + 10; ++i) {
        writer.Log("line " + std::to_string(i));
    }
    EXPECT_EQ(writer.EntryCount(), LogFileWriter::kMaxEntries);
    EXPECT_EQ(writer.Entries().back().message, "line " + std::to_string(LogFileWriter::kMaxEntries + 9));
    EXPECT_EQ(writer.GetErrorBytes(3), "No errors were logged.\n");
}

TEST(StackTraceTest, FramesAreSplitIntoTheirPartsAndShortenedBelowTheProjectFolder) {
    // The root is static state, so it outlasts this test unless it is cleared, as the last line
    // does.
    StackTraceUtil::SetProjectRootForTests("/src/sitework/");
    const std::vector<RawStackFrame> trace{
        {"sitework::GroundTileManager::SaveTile(int, int)", "/src/sitework/src/ground/tiles.cpp", 40},
        {"Crane::Lift()", "/elsewhere/crane.cpp", 7},
        {"sitework::Helper::Run()", "", 0},
        {"std::function<void ()>::operator()() const", "/usr/include/functional", 1},
        {"", "", 0},
    };
    const std::vector<StackFrameInfo> frames = StackTraceUtil::ParseFrames(trace);
    // Three of the five frames drop out here: the one without a file, the one from the standard
    // library and the empty one. The formatted text below still keeps the first of these.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].nameSpace, "sitework");
    EXPECT_EQ(frames[0].typeName, "GroundTileManager");
    EXPECT_EQ(frames[0].parameters, "int, int");
    EXPECT_EQ(frames[0].relativePath, "src/ground/tiles.cpp");
    EXPECT_EQ(frames[1].nameSpace, "");
    // A path outside the project root stays whole.
    EXPECT_EQ(frames[1].relativePath, "/elsewhere/crane.cpp");

    const std::string text = StackTraceUtil::FormatTrace(trace);
    EXPECT_NE(text.find("sitework::GroundTileManager::SaveTile(int, int) (at src/ground/tiles.cpp:40)\n"),
              std::string::npos);
    EXPECT_NE(text.find("Crane::Lift() (at /elsewhere/crane.cpp:7)\n"), std::string::npos);
    EXPECT_NE(text.find("sitework::Helper::Run()\n"), std::string::npos) << "kept without a location";

    // Reads the formatted text back, so the format and its parser must change together.
    const std::vector<StackFrameInfo> parsed = LogFileWriter::ParseStackTrace(text);
    ASSERT_GE(parsed.size(), 2u);
    EXPECT_EQ(parsed[0].methodName, "SaveTile");
    EXPECT_EQ(parsed[0].line, 40);
    EXPECT_EQ(LogFileWriter::LogTypeFromFlags(0x80), LogType::Warning);
    EXPECT_EQ(LogFileWriter::LogTypeFromFlags(0x1), LogType::Error);
    StackTraceUtil::SetProjectRootForTests({});
}

TEST(StackTraceTest, ACapturedStackNamesTheSourceFileAndLineOfItsCallerInItsUnnamedNamespace) {
#ifdef NDEBUG
    GTEST_SKIP() << "an optimised build has no line tables";
#endif
    if (!StackTraceUtil::ReadsSourceLines()) {
        GTEST_SKIP() << "this build has no unwinder library to read the line tables";
    }
    // The capture has to stay on the very next line, because __LINE__ + 1 names it; a line put
    // between the two makes the last check fail.
    const int line = __LINE__ + 1;
    const std::vector<StackFrameInfo> frames = StackTraceUtil::CaptureFrames();
    ASSERT_FALSE(frames.empty());
    const StackFrameInfo& caller = frames.front();
    EXPECT_EQ(caller.nameSpace, "sitework::(anonymous namespace)");
    // GoogleTest makes a class named suite, test and "_Test" and puts the code in its TestBody, so
    // renaming this test means changing this string too.
    EXPECT_EQ(caller.typeName,
              "StackTraceTest_ACapturedStackNamesTheSourceFileAndLineOfItsCallerInItsUnnamedNamespace_Test");
    EXPECT_EQ(caller.methodName, "TestBody");
    EXPECT_TRUE(caller.filePath.ends_with("log_file_writer_test.cpp")) << caller.filePath;
    EXPECT_EQ(caller.line, line);
}

} // namespace
} // namespace sitework
