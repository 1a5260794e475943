/*
 * Drives tasks through their whole life: queued on a local ThreadDispatcher or on the host's
 * worker pool, ended by finishing, throwing or aborting, and followed by handlers and chained
 * tasks. A local queue runs nothing until ProcessTasks is called, so tests that own one decide
 * exactly when work runs, while work for the main thread waits for a frame. Tests of the pool and
 * of threads therefore run frames or wait before they check. Restarting the engine ends the host's
 * threads, which two tests use to check shutdown.
 */
#include "foundation/tasks/task_chaining.h"
#include "foundation/tasks/task_library_host.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace sitework {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class TaskLibraryTest : public test::EngineTest {
protected:
    /// Runs frames until `done`, at most a few seconds' worth.
    template <class Done>
    void RunFramesUntil(Done done) {
        // Background work needs real time as well as frames, hence the sleep in each round. The
        // cap of 600 rounds turns a lost task into a failed test instead of a hang.
        for (int frame = 0; frame < 600 && !done(); ++frame) {
            RunFrames();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A failed ASSERT returns from this helper only; the calling test goes on to its own
        // checks.
        ASSERT_TRUE(done());
    }
};

TEST_F(TaskLibraryTest, AQueuedTaskAbortedEndsOnceAtOnceAndNeverRuns) {
    ThreadDispatcher queue;
    int runs = 0;
    int ends = 0;
    std::shared_ptr<Task> task = Task::Create([&] { ++runs; });
    task->OnEnded([&](Task&) { ++ends; });
    task->Run(&queue);

    task->Abort();
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(task->IsFailed());
    task->Wait(); // returns at once
    EXPECT_EQ(task->priority, 0);

    // The aborted task may still sit in the queue, so the drain must pass over it without running
    // it or ending it a second time.
    queue.ProcessTasks();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(ends, 1);
    int late = 0;
    task->OnEnded([&](Task&) { ++late; });
    EXPECT_EQ(late, 1) << "a handler added after the end runs before the add returns";
}

TEST_F(TaskLibraryTest, FailingWorkEndsFailedWithTheDefaultResultAndOneNamedError) {
    // The return type is spelled out because a lambda that only throws would be deduced to return
    // void.
    auto task = std::make_shared<ResultTask<int>>([]() -> int { throw std::runtime_error("disk full"); });
    task->name = "write picture";
    int ends = 0;
    task->OnEnded([&](Task&) { ++ends; });
    task->Run(&TaskLibraryHost::WorkerPool());
    EXPECT_EQ(task->Result(), 0);
    task->Wait();
    EXPECT_TRUE(task->IsFailed());
    // The handler may run on a pool thread and ends is a plain int, so this check relies on Wait
    // returning only after the end handlers have run.
    EXPECT_EQ(ends, 1);
    EXPECT_THAT(TakeErrors(), ElementsAre(AllOf(HasSubstr("write picture"), HasSubstr("disk full"))));
}

TEST_F(TaskLibraryTest, ResultsAreDeliveredOnceOnTheMainThreadInALaterFrame) {
    const std::thread::id mainThread = std::this_thread::get_id();
    struct Delivery {
        std::thread::id worker;
        std::thread::id where;
        int result = 0;
        bool succeeded = false;
        int count = 0;
    };
    Delivery good;
    Delivery bad;
    TaskLibraryHost::RunInBackground<int>(
        [&] {
            good.worker = std::this_thread::get_id();
            return 42;
        },
        [&](ResultTask<int>& task) {
            // The assignment replaces the whole struct, so the worker id recorded by the
            // background half is passed through and the count is carried on by one. Left out, the
            // id would fall back to its default.
            good = {good.worker, std::this_thread::get_id(), task.Result(), task.IsSucceeded(), good.count + 1};
        });
    TaskLibraryHost::RunInBackground<int>(
        []() -> int { throw std::runtime_error("no"); },
        [&](ResultTask<int>& task) {
            bad = {{}, std::this_thread::get_id(), task.Result(), task.IsSucceeded(), bad.count + 1};
        });
    EXPECT_EQ(good.count, 0) << "nothing is delivered before a frame drains the main queue";
    RunFramesUntil([&] { return good.count > 0 && bad.count > 0; });
    // A few more frames give a second, unwanted delivery the chance to show up in the counts.
    RunFrames(3);

    EXPECT_NE(good.worker, mainThread);
    EXPECT_EQ(good.where, mainThread);
    EXPECT_EQ(good.result, 42);
    EXPECT_TRUE(good.succeeded);
    EXPECT_EQ(good.count, 1);
    EXPECT_EQ(bad.where, mainThread);
    EXPECT_EQ(bad.result, 0);
    EXPECT_FALSE(bad.succeeded);
    EXPECT_EQ(bad.count, 1);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("no")));
}

TEST_F(TaskLibraryTest, ChainsFollowHowTheirTasksEnded) {
    struct Case {
        const char* name;
        bool oneAborted;
        int allSucceeded;
        int anyFailed;
        bool nextRan;
    };
    for (const Case& c : {Case{"all succeed", false, 1, 0, true}, Case{"one aborted", true, 0, 1, false}}) {
        SCOPED_TRACE(c.name);
        ThreadDispatcher queue;
        std::vector<std::shared_ptr<Task>> tasks;
        for (int i = 0; i < 3; ++i) {
            // Run hands back the task itself. Nothing runs before the first ProcessTasks, so all
            // the chains below are attached while the three tasks are still pending.
            tasks.push_back(Task::Create([] {})->Run(&queue));
        }
        int allSucceeded = 0;
        int anyFailed = 0;
        int allEnded = 0;
        bool nextRan = false;
        bool continued = false;
        TaskChaining::WhenAllSucceeded(tasks, [&] { ++allSucceeded; });
        TaskChaining::WhenAnyFailed(tasks, [&] { ++anyFailed; });
        TaskChaining::WhenAllEnded(tasks, [&] { ++allEnded; });
        std::shared_ptr<Task> next = Task::Create([&] { nextRan = true; });
        TaskChaining::RunAfterAll(tasks, next, &queue);
        std::shared_ptr<Task> after = Task::Create([&] { continued = true; });
        TaskChaining::ContinueWith(tasks[1], after, &queue);
        if (c.oneAborted) {
            // The abort ends this task before the drain, while the other two still run normally;
            // the chains thus see a mixed outcome of one failure and two successes.
            tasks[1]->Abort();
        }
        queue.ProcessTasks(); // the three tasks
        // A second drain is needed because work queued during a drain waits for the next one.
        queue.ProcessTasks(); // what they started
        EXPECT_EQ(allSucceeded, c.allSucceeded);
        EXPECT_EQ(anyFailed, c.anyFailed);
        EXPECT_EQ(allEnded, 1);
        EXPECT_EQ(nextRan, c.nextRan);
        // The continuation follows tasks[1], the very task that is aborted, so it runs in the same
        // case as next does.
        EXPECT_EQ(continued, c.nextRan);
        // A task whose predecessors did not all succeed is itself ended as failed, so anything
        // waiting on it is not left hanging.
        EXPECT_EQ(next->IsFailed(), c.oneAborted);
    }
}

TEST_F(TaskLibraryTest, AQueueByPriorityRunsLowestFirstAndALockedOneHoldsItsWorkAside) {
    ThreadDispatcher queue;
    queue.order = TaskOrder::ByPriority;
    std::vector<std::string> order;
    const auto add = [&](std::string name, int priority) {
        // The name is captured by copy because the task runs long after add has returned; order
        // outlives the queue's work and is captured by reference.
        std::shared_ptr<Task> task = Task::Create([&order, name] { order.push_back(name); });
        task->priority = priority;
        return task->Run(&queue);
    };
    add("3", 3);
    add("1", 1);
    add("2a", 2);
    queue.Lock();
    add("2b", 2);
    EXPECT_EQ(queue.TaskCount(), 3U) << "work added while locked is not counted";
    queue.Unlock();
    EXPECT_EQ(queue.TaskCount(), 4U);
    queue.ProcessTasks();
    // 2a and 2b share a priority and keep the order they were added in, although 2b was held aside
    // by the lock.
    EXPECT_THAT(order, ElementsAre("1", "2a", "2b", "3"));

    for (int i = 0; i < 3; ++i) {
        add("x", 0);
    }
    // Split takes its share out of the queue: 3 / 2 gives 1 task and leaves 2. Then 2 / 4 gives 0,
    // and both remaining tasks are taken.
    EXPECT_EQ(queue.Split(2).size(), 1U);
    EXPECT_EQ(queue.Split(4).size(), 2U) << "a share of none takes them all";
}

TEST_F(TaskLibraryTest, AThreadHandsWorkToTheMainThreadAndIsLetGoOnceItHasFinished) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    std::atomic<bool> handedOn = false;
    TaskLibraryHost::StartThread([&](LibraryThread& thread) {
        EXPECT_EQ(LibraryThread::Current(), &thread);
        // This blocks the new thread until the main thread drains its queue, so the test must keep
        // running frames; waiting here for the thread without them would deadlock.
        thread.DispatchAndWait([&] { ranOn = std::this_thread::get_id(); });
        handedOn = true;
    });
    TaskLibraryHost::StartThread([](LibraryThread&) { throw std::runtime_error("broken"); });
    RunFramesUntil([&] { return handedOn && TaskLibraryHost::Instance().ThreadCount() == 0; });
    EXPECT_EQ(ranOn, mainThread);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("broken")));
}

TEST_F(TaskLibraryTest, ATickThreadTicksUntilItIsToldToStopAndAtOnceWhenWoken) {
    std::atomic<int> ticks = 0;
    // With an hour between ticks, a second tick within the test can only come from Wake. The first
    // must come without waiting for the interval.
    TickThread thread([&] { ++ticks; }, std::chrono::hours(1), nullptr);
    while (ticks == 0) {
        std::this_thread::yield();
    }
    thread.Wake();
    while (ticks < 2) {
        std::this_thread::yield();
    }
    thread.wake = false;
    thread.ExitAndWait(); // within the hour
    EXPECT_FALSE(thread.IsAlive());
    EXPECT_GE(ticks, 2);

    // A plain bool is enough only if RestartEngine waits for the thread to finish before it
    // returns, which is part of what is checked.
    bool stopped = false;
    TaskLibraryHost::StartThread([&](LibraryThread& own) {
        while (!own.ShouldStop()) {
            std::this_thread::yield();
        }
        stopped = true;
    });
    RestartEngine();
    EXPECT_TRUE(stopped) << "stopping the engine stops the library's threads";
}

TEST_F(TaskLibraryTest, WorkAddedDuringADrainRunsInTheNextOne) {
    ThreadDispatcher& main = TaskLibraryHost::MainDispatcher();
    std::vector<int> order;
    main.Dispatch([&] {
        order.push_back(1);
        // Were this run in the same drain, work that keeps queuing itself again would never let
        // the frame end.
        main.Dispatch([&] { order.push_back(2); });
    });
    RunFrames();
    EXPECT_THAT(order, ElementsAre(1));
    RunFrames();
    EXPECT_THAT(order, ElementsAre(1, 2));
}

TEST_F(TaskLibraryTest, ThePoolRunsEveryTaskOnceWithTwiceTheProcessorsInThreads) {
    TaskWorker& pool = TaskLibraryHost::WorkerPool();
    EXPECT_EQ(static_cast<int>(pool.ThreadCount()), 2 * static_cast<int>(std::thread::hardware_concurrency()));
    std::array<std::atomic<int>, 10> runs{};
    std::vector<std::shared_ptr<Task>> tasks;
    for (std::atomic<int>& count : runs) {
        tasks.push_back(Task::Create([&count] { ++count; })->Run(&pool));
    }
    for (const std::shared_ptr<Task>& task : tasks) {
        task->Wait();
        EXPECT_TRUE(task->IsSucceeded());
    }
    for (const std::atomic<int>& count : runs) {
        EXPECT_EQ(count, 1);
    }
}

TEST_F(TaskLibraryTest, StoppingTheEngineEndsTheWorkersAndARestartMakesANewHost) {
    std::atomic<bool> running = false;
    std::shared_ptr<Task> longWork = Task::Create([&] {
        running = true;
        // Aborting running work is cooperative: the loop ends only because it polls ShouldAbort.
        while (!Task::Current()->ShouldAbort()) {
            std::this_thread::yield();
        }
    });
    TaskWorker* first = &TaskLibraryHost::WorkerPool();
    longWork->Run(first);
    // The restart must meet a task that is already running; one still queued would exercise the
    // other path, where it never starts.
    while (!running) {
        std::this_thread::yield();
    }
    RestartEngine();
    EXPECT_TRUE(longWork->IsFailed()) << "the running task was asked to stop and waited for";
    EXPECT_EQ(ThreadDispatcher::Main(), nullptr);

    bool delivered = false;
    // Using the library again is what brings up a new host and main dispatcher after the restart.
    TaskLibraryHost::RunInBackground<bool>([] { return true; }, [&](ResultTask<bool>&) { delivered = true; });
    EXPECT_EQ(ThreadDispatcher::Main(), &TaskLibraryHost::MainDispatcher());
    RunFramesUntil([&] { return delivered; });
}

} // namespace
} // namespace sitework
