// A system thread of the task library's own, with a stop request that its body polls and a target queue (by default the
// main thread's) to which it can hand work and wait for it.
#include "foundation/tasks/library_thread.h"

#include "engine_api/system/log.h"

#include <exception>
#include <stdexcept>

namespace sitework {

namespace {

thread_local LibraryThread* current = nullptr;

} // namespace

LibraryThread::LibraryThread(std::string name, DispatcherBase* target) : name(std::move(name)), target(target) {}

// By now the derived part is gone, so a class whose `Do` uses its own members must already have
// joined in its own destructor; this call then finds no joinable thread.
LibraryThread::~LibraryThread() {
    ExitAndWait();
}

LibraryThread* LibraryThread::Current() {
    return current;
}

void LibraryThread::Start() {
    ExitAndWait();
    exitRequested = false;
    // Set before the thread exists: a short body could otherwise finish first, and its `false` in
    // `Run` would be overwritten.
    alive = true;
    thread = std::jthread([this] { Run(); });
}

void LibraryThread::Run() {
    current = this;
    try {
        Do();
    } catch (const std::exception& error) {
        Log::Error("the thread \"{}\" failed: {}", name, error.what());
    }
    alive = false;
}

void LibraryThread::Exit() {
    if (thread.joinable()) {
        {
            // `SleepFor` checks the flags under this mutex. Without it, the signal could fall
            // between that check and the wait, and the body would sleep out its full timeout.
            std::scoped_lock hold(sleepMutex);
            exitRequested = true;
        }
        sleepSignal.notify_all();
    }
}

void LibraryThread::ExitAndWait() {
    Exit();
    // The body must not call this itself, as a thread cannot join itself.
    if (thread.joinable()) {
        thread.join();
    }
}

bool LibraryThread::SleepFor(std::chrono::milliseconds timeout, const std::atomic<bool>& wakeFlag) {
    std::unique_lock hold(sleepMutex);
    sleepSignal.wait_for(hold, timeout, [&] { return exitRequested.load() || wakeFlag.load(); });
    return exitRequested;
}

std::shared_ptr<Task> LibraryThread::Dispatch(std::function<void()> action) {
    if (target == nullptr) {
        throw std::logic_error("the thread \"" + name + "\" has no queue to hand work to");
    }
    return target->Dispatch(std::move(action));
}

std::shared_ptr<Task> LibraryThread::DispatchAndWait(std::function<void()> action) {
    std::shared_ptr<Task> task = Dispatch(std::move(action));
    // Returns after a failed or aborted task too, so the caller has to ask the task how it ended.
    task->Wait();
    return task;
}

ActionThread::ActionThread(std::function<void(LibraryThread&)> action, DispatcherBase* target, bool start)
    : LibraryThread("Task library action", target), action(std::move(action)) {
    if (start) {
        Start();
    }
}

// The body must end before the action it runs goes.
ActionThread::~ActionThread() {
    ExitAndWait();
}

void ActionThread::Do() {
    action(*this);
}

TickThread::TickThread(std::function<void()> action, std::chrono::milliseconds interval, DispatcherBase* target,
                       bool start)
    : LibraryThread("Task library tick", target), action(std::move(action)), interval(interval) {
    // Started here rather than in the base constructor, where `action` and `interval` would not
    // exist yet and `Do` would still be pure.
    if (start) {
        Start();
    }
}

TickThread::~TickThread() {
    ExitAndWait();
}

void TickThread::Wake() {
    {
        std::scoped_lock hold(sleepMutex);
        wake = true;
    }
    sleepSignal.notify_all();
}

void TickThread::Do() {
    while (!ShouldStop()) {
        action();
        // The interval counts from the end of the action: at 100 ms, an action of 30 ms starts
        // about every 130 ms.
        if (SleepFor(interval, wake)) {
            return;
        }
    }
}

} // namespace sitework
