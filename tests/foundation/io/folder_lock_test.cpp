/*
 * Takes the lock on a folder from two processes and twice from one, and checks who holds it after
 * the first process is killed. A pipe tells the parent when the child has tried the lock, so the
 * order does not depend on timing.
 */
#include "foundation/io/folder_lock.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace sitework {

namespace {

TEST(FolderLock, AFolderIsOneProcesssUntilThatProcessEndsEvenByAKill) {
    const test::TemporaryDirectory folder;
    const auto data = folder.Path() / "data";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const FolderLock held(data);
        const char taken = held.Held() ? 'y' : 'n';
        [[maybe_unused]] const auto written = write(ready[1], &taken, 1);
        // The child keeps its lock object alive here until the signal comes, so no destructor
        // releases the lock.
        pause();
        _exit(0);
    }
    char taken = 0;
    ASSERT_EQ(read(ready[0], &taken, 1), 1);
    EXPECT_EQ(taken, 'y');
    EXPECT_FALSE(FolderLock(data).Held()) << "the folder is the other process's";
    kill(child, SIGKILL);
    // The lock is tried again only once the child has really ended.
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    const FolderLock after(data);
    EXPECT_TRUE(after.Held()) << "a killed process leaves the folder free";
    EXPECT_FALSE(FolderLock(data).Held()) << "and a second hold in the same process is refused as well";
}

TEST(FolderLock, AFolderThatCannotHoldTheLockFileIsNoOnesAndNeitherIsNoFolder) {
    const test::TemporaryDirectory folder;
    // A file stands where the folder would be, as a read-only folder refuses the lock file.
    std::filesystem::create_directories(folder.Path());
    folder.Write("taken", "not a folder");
    // Held is true although no lock file can be made: such a folder is not refused to the caller.
    EXPECT_TRUE(FolderLock(folder.Path() / "taken").Held());
    EXPECT_TRUE(FolderLock({}).Held());
}

} // namespace

} // namespace sitework
