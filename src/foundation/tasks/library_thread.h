/// A system thread of the task library's own, with a stop request that its body polls and a target queue (by
/// default the main thread's) to which it can hand work and wait for it.
#pragma once

#include "foundation/tasks/dispatcher.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace sitework {

class LibraryThread {
public:
    LibraryThread(const LibraryThread&) = delete;
    LibraryThread& operator=(const LibraryThread&) = delete;
    /// Asks the body to stop and waits for it.
    virtual ~LibraryThread();

    const std::string& Name() const { return name; }
    /// Starts the body on a new system thread, after stopping one that runs.
    void Start();
    /// Asks the body to stop; it ends when it next polls `ShouldStop`.
    void Exit();
    void ExitAndWait();
    bool ShouldStop() const { return exitRequested.load(); }
    bool IsAlive() const { return alive.load(); }

    /// Queues `action` on the target queue; throws when the thread has none.
    std::shared_ptr<Task> Dispatch(std::function<void()> action);
    /// As `Dispatch`, then waits for it. Never from the thread that drains the target.
    std::shared_ptr<Task> DispatchAndWait(std::function<void()> action);

    /// The library thread that runs the calling code, or none.
    static LibraryThread* Current();

protected:
    /// `target` may be none: such a thread cannot hand work on.
    LibraryThread(std::string name, DispatcherBase* target);

    virtual void Do() = 0;
    /// Sleeps until the stop request or `wake`, at most `timeout`; true on the stop request.
    bool SleepFor(std::chrono::milliseconds timeout, const std::atomic<bool>& wake);

private:
    void Run();

    std::string name;
    DispatcherBase* target;
    std::jthread thread;
    std::atomic<bool> exitRequested = false;
    std::atomic<bool> alive = false;
    std::mutex sleepMutex;
    std::condition_variable sleepSignal;

    friend class TickThread;
};

/// Runs an action once with the thread itself. A throw is logged as an error and ends the thread.
class ActionThread final : public LibraryThread {
public:
    ActionThread(std::function<void(LibraryThread&)> action, DispatcherBase* target, bool start = true);
    ~ActionThread() override;

protected:
    void Do() override;

private:
    std::function<void(LibraryThread&)> action;
};

/// Calls an action, then again every interval, or at once while woken, until asked to stop.
class TickThread final : public LibraryThread {
public:
    TickThread(std::function<void()> action, std::chrono::milliseconds interval, DispatcherBase* target,
               bool start = true);
    ~TickThread() override;

    /// Ticks again at once, and on every pass while it stays set.
    std::atomic<bool> wake = false;
    void Wake();

protected:
    void Do() override;

private:
    std::function<void()> action;
    std::chrono::milliseconds interval;
};

} // namespace sitework
