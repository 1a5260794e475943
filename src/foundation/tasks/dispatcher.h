/// Queues of tasks: a thread's own queue, drained when that thread chooses (the main thread's once a frame), and the
/// worker pool's, drained by its threads.
#pragma once

#include "foundation/tasks/task.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sitework {

/// How a dispatcher orders its queue: by arrival, or by `Task::priority` (lowest first, ties by arrival) after each
/// addition, or after each addition and each task run.
enum class TaskOrder { Arrival = 0, ByPriority = 1, ByPriorityAfterRunsToo = 2 };

/// Adding is safe from any thread.
class DispatcherBase {
public:
    TaskOrder order = TaskOrder::Arrival;

    DispatcherBase() = default;
    DispatcherBase(const DispatcherBase&) = delete;
    DispatcherBase& operator=(const DispatcherBase&) = delete;
    virtual ~DispatcherBase() = default;

    void AddTask(std::shared_ptr<Task> task);
    /// Queues `action` as a new task and returns it.
    std::shared_ptr<Task> Dispatch(std::function<void()> action);
    std::size_t TaskCount() const;
    /// Takes up to `count` tasks from the front of the queue, or all of them for 0.
    std::vector<std::shared_ptr<Task>> TakeTasks(std::size_t count);
    /// Takes the queue's share for one of `divisor` takers (2 for 0), or all of it when that share is none.
    std::vector<std::shared_ptr<Task>> Split(std::size_t divisor = 2);
    /// While locked, added work waits aside, uncounted; the last `Unlock` queues it in arrival order.
    void Lock();
    void Unlock();
    /// Refuses work that could only wait for itself.
    virtual void CheckAccess() const {}

protected:
    /// Under `mutex`.
    void SortQueue();

    mutable std::mutex mutex;
    std::condition_variable dataSignal;
    std::deque<std::shared_ptr<Task>> queue;

private:
    std::deque<std::shared_ptr<Task>> pending;
    int lockCount = 0;
};

/// The queue of one thread, drained by that thread.
class ThreadDispatcher final : public DispatcherBase {
public:
    /// Runs every task that was queued when the call began; tasks added meanwhile wait for the next call.
    void ProcessTasks();
    /// Runs the first queued task; false when there was none.
    bool ProcessNextTask();

    /// The main thread's queue, or none.
    static ThreadDispatcher* Main();
    static void SetMain(ThreadDispatcher* dispatcher);
    /// The task that the dispatcher of this thread runs, or none.
    static Task* CurrentTask();

private:
    void RunOne(Task& task);
};

/// A pool of worker threads that share one queue; each takes one task at a time. Its threads end with it: queued
/// tasks are dropped without running or ending, running ones are asked to abort and waited for.
class TaskWorker final : public DispatcherBase {
public:
    /// A count of 0 makes twice as many threads as the computer has processors.
    explicit TaskWorker(int threadCount = 0);
    ~TaskWorker() override;

    void Dispose();
    /// Blocks until no task is queued or running.
    void WaitUntilIdle();
    std::size_t ThreadCount() const { return threads.size(); }
    static int DefaultThreadCount();
    /// The pool whose thread calls, or none.
    static TaskWorker* Current();

private:
    void RunWorker();

    std::vector<std::jthread> threads;
    std::vector<std::shared_ptr<Task>> running;
    std::condition_variable idleSignal;
    bool quit = false;
};

} // namespace sitework
