#include "engine_api/time/time.h"
#include "foundation/jobs/worker_thread_pool.h"
#include "support/engine_test.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace sitework {
namespace {

using testing::ElementsAre;

/// Notes when it starts, and may be held until the test lets it go.
class TestJob : public ExclusivePoolJob {
public:
    using ExclusivePoolJob::ExclusivePoolJob;

    std::atomic<bool> started = false;
    std::atomic<bool> release = true;
    bool fail = false;
    std::string result;

    void Execute() override {
        started = true;
        while (!release) {
            std::this_thread::yield();
        }
        if (fail) {
            throw std::runtime_error("unreadable");
        }
        result = "read " + Argument<std::string>();
    }
};

class OrdinaryJob final : public WorkerJob {
public:
    using WorkerJob::WorkerJob;
    void Execute() override {}
};

class WorkerThreadPoolTest : public test::EngineTest, public Trackable {
protected:
    // The pool of a game played by a person, whose frames do not wait for a job held by the test.
    WorkerThreadPoolTest() : pool(GameObject::Create("Jobs").AddComponent<WorkerThreadPool>()) {
        pool.waitForJobs = false;
        RunFrames(3);
    }

    std::shared_ptr<TestJob> Job(std::string file) {
        return std::make_shared<TestJob>(std::move(file), WorkerJob::Callback(this, &WorkerThreadPoolTest::Done));
    }
    void Done(WorkerJob& job) { delivered.push_back(static_cast<TestJob&>(job).result); }

    /// Frames until `count` callbacks have come, or a generous bound.
    void RunUntilDelivered(std::size_t count) {
        for (int frame = 0; frame < 10'000 && delivered.size() < count; ++frame) {
            RunFrames();
            std::this_thread::yield();
        }
    }

    WorkerThreadPool& pool;
    std::vector<std::string> delivered;
};

TEST(WorkerThreadPoolCountTest, KeepsOneCoreForTheMainThread) {
    EXPECT_EQ(WorkerThreadPool::WorkerCountFor(1), 1);
    EXPECT_EQ(WorkerThreadPool::WorkerCountFor(2), 1);
    EXPECT_EQ(WorkerThreadPool::WorkerCountFor(4), 3);
    EXPECT_EQ(WorkerThreadPool::SharedBuffer().size(), 1024u * 1024u);
}

TEST_F(WorkerThreadPoolTest, ExclusiveJobsRunOneAtATimeInTheirOrder) {
    EXPECT_EQ(pool.WorkerCount(),
              static_cast<std::size_t>(WorkerThreadPool::WorkerCountFor(WorkerThreadPool::ProcessorCount())));
    const auto first = Job("a"), second = Job("b");
    first->release = false;
    EXPECT_EQ(pool.QueueJob(first), 0);
    EXPECT_EQ(pool.QueueJob(second), 1);
    EXPECT_EQ(pool.QueueJob(second), 2); // a new id, but one place in the queue
    EXPECT_EQ(pool.QueuedCount(), 2u);
    for (int frame = 0; frame < 10'000 && !first->started; ++frame) {
        RunFrames();
    }
    RunFrames(3);
    EXPECT_FALSE(second->started); // the first holds the shared buffer
    first->release = true;
    RunUntilDelivered(2);
    EXPECT_THAT(delivered, ElementsAre("read a", "read b"));
}

TEST_F(WorkerThreadPoolTest, ARepeatableRunTakesASlowJobInTheFrameAfterItWasGiven) {
    pool.waitForJobs = true;
    const auto slow = Job("slow");
    slow->release = false;
    pool.QueueJob(slow);
    RunFrames(); // given to a worker
    std::thread releaser([&slow] {
        while (!slow->started) {
            std::this_thread::yield();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        slow->release = true;
    });
    RunFrames(); // waits for it
    releaser.join();
    EXPECT_THAT(delivered, ElementsAre("read slow"));
}

/// Reads nothing: it takes as long as it is told, as a file read takes as long as the disk and the other threads let
/// it.
template <class Base>
class TakesItsTime final : public Base {
public:
    TakesItsTime(std::string name, std::chrono::microseconds took, WorkerJob::Callback done)
        : Base(std::move(name), std::move(done)), took(took) {}
    void Execute() override { std::this_thread::sleep_for(took); }

private:
    std::chrono::microseconds took;
};

/// In a repeatable run what the jobs hand back comes in the same frames and the same order however long each took:
/// exclusive and ordinary jobs queued over several frames, one cancelled while it runs and one before it starts.
TEST_F(WorkerThreadPoolTest, ARepeatableRunDeliversTheSameJobsInTheSameFramesHoweverLongTheyTake) {
    pool.waitForJobs = true;
    std::vector<std::string> log;
    const auto play = [&](const std::vector<int>& microseconds) {
        log.clear();
        const int firstFrame = Time::FrameCount();
        std::size_t next = 0;
        const auto queue = [&]<class Base>(std::string name) {
            const std::chrono::microseconds took(microseconds[next++ % microseconds.size()]);
            return pool.QueueJob(std::make_shared<TakesItsTime<Base>>(
                name, took, WorkerJob::Callback(this, [&log, firstFrame](WorkerJob& done) {
                    log.push_back(fmt::format("{} {}", Time::FrameCount() - firstFrame, done.Argument<std::string>()));
                })));
        };
        queue.operator()<ExclusivePoolJob>("area 1");
        queue.operator()<WorkerJob>("mesh 1");
        const std::int32_t cancelledRunning = queue.operator()<WorkerJob>("mesh 2");
        queue.operator()<ExclusivePoolJob>("area 2");
        queue.operator()<WorkerJob>("mesh 3");
        RunFrames();
        pool.CancelJob(cancelledRunning);
        queue.operator()<WorkerJob>("mesh 4");
        const std::int32_t cancelledQueued = queue.operator()<ExclusivePoolJob>("area 3");
        queue.operator()<ExclusivePoolJob>("area 4");
        RunFrames();
        pool.CancelJob(cancelledQueued);
        RunFrames(8);
        EXPECT_EQ(pool.QueuedCount(), 0u);
        return log;
    };
    const std::vector<std::string> quick = play({0});
    EXPECT_EQ(quick.size(), 6u) << testing::PrintToString(quick);
    EXPECT_THAT(quick, testing::Not(testing::Contains(testing::HasSubstr("mesh 2"))));
    EXPECT_THAT(quick, testing::Not(testing::Contains(testing::HasSubstr("area 3"))));
    EXPECT_EQ(play({20'000, 0, 3'000, 9'000, 0, 15'000, 1'000}), quick) << "slow first";
    EXPECT_EQ(play({0, 15'000, 500, 0, 25'000, 2'000, 7'000}), quick) << "slow later";
}

TEST_F(WorkerThreadPoolTest, ACancelledJobIsNeverDelivered) {
    const auto running = Job("running"), queued = Job("queued"), next = Job("next");
    running->release = false;
    const std::int32_t runningId = pool.QueueJob(running);
    const std::int32_t queuedId = pool.QueueJob(queued);
    pool.QueueJob(next);
    for (int frame = 0; frame < 10'000 && !running->started; ++frame) {
        RunFrames();
    }
    pool.CancelJob(queuedId);
    pool.CancelJob(runningId);
    pool.CancelJob(12345);
    running->release = true;
    RunUntilDelivered(1);
    EXPECT_THAT(delivered, ElementsAre("read next"));
    EXPECT_EQ(running->result, "read running"); // the work was done all the same
    EXPECT_FALSE(queued->started);
}

TEST_F(WorkerThreadPoolTest, AFailedJobIsStillDeliveredAndAFailingCallbackOnlyOnce) {
    const auto failing = Job("bad");
    failing->fail = true;
    pool.QueueJob(failing);
    RunUntilDelivered(1);
    EXPECT_THAT(delivered, ElementsAre(""));

    int calls = 0;
    pool.QueueJob(std::make_shared<OrdinaryJob>(0, WorkerJob::Callback(this, [&calls](WorkerJob&) {
                                                    ++calls;
                                                    throw std::runtime_error("callback failed");
                                                })));
    for (int frame = 0; frame < 10'000 && calls == 0; ++frame) {
        RunFrames();
    }
    RunFrames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("callback failed")));
}

TEST_F(WorkerThreadPoolTest, JobsWaitWhileTheGameIsLeftAndTheWorkersEndWithThePool) {
    const Coroutine leaving = pool.StartCoroutine(pool.DeactivateAll());
    RunFrames(2);
    pool.QueueJob(Job("later"));
    RunFrames(20);
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(pool.QueuedCount(), 1u);
    pool.StartCoroutine(pool.PrepareAll());
    RunUntilDelivered(1);
    EXPECT_THAT(delivered, ElementsAre("read later"));
    EXPECT_FALSE(leaving.IsRunning());
    Destroy(pool.GetGameObject());
    RunFrames(); // the destructor joins every worker; a worker left running would end the program
}

} // namespace
} // namespace sitework
