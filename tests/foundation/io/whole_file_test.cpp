/*
 * Kills a process in the middle of replacing a file and checks that a reader finds the old content
 * or the new, but no mixture. A second test checks how a free file name is found by counting.
 */
#include "foundation/io/whole_file.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace sitework {

namespace {

TEST(WholeFile, AWriteKilledAtAnyMomentLeavesOneWholeFile) {
    const test::TemporaryDirectory folder;
    const auto path = folder.Path() / "slot" / "save";
    const Bytes old(1000, 'a');
    // 16 MiB take long enough to write that the later kills can land at different stages of the
    // work.
    const Bytes replacement(16 << 20, 'b');
    WriteFileAtomically(path, old);
    for (const int delayMicroseconds : {0, 200, 1000, 5000, 20000}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            WriteFileAtomically(path, replacement);
            _exit(0);
        }
        usleep(static_cast<useconds_t>(delayMicroseconds));
        kill(child, SIGKILL);
        // The child must have ended before the file is read, or it could still replace it between
        // the checks.
        waitpid(child, nullptr, 0);
        const Bytes now = ReadFile(path);
        // The contents are compared inside EXPECT_TRUE so that a failure prints the size and not
        // millions of bytes.
        EXPECT_TRUE(now == old || now == replacement) << delayMicroseconds << " us: " << now.size() << " bytes";
        WriteFileAtomically(path, old);
        EXPECT_EQ(ReadFile(path), old) << "a file left behind by the killed write does not stand in the way";
    }
}

TEST(WholeFile, AFreePathCountsOnPastWhatStandsThereFilesAndFoldersAlike) {
    const test::TemporaryDirectory folder;
    EXPECT_EQ(FirstFreePath(folder.Path(), "crash-1", ".txt"), folder.Path() / "crash-1.txt");
    WriteFileAtomically(folder.Path() / "crash-1.txt", Bytes(1, 'a'));
    WriteFileAtomically(folder.Path() / "crash-1-1.txt", Bytes(1, 'a'));
    // The plain name and the one with -1 are taken, so counting goes on to -2.
    EXPECT_EQ(FirstFreePath(folder.Path(), "crash-1", ".txt"), folder.Path() / "crash-1-2.txt");
    std::filesystem::create_directories(folder.Path() / "report");
    EXPECT_EQ(FirstFreePath(folder.Path(), "report", ""), folder.Path() / "report-1");
}

} // namespace

} // namespace sitework
