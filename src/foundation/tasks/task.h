/// A unit of work handed to another thread: it can be aborted, waited for and asked how it ended, and runs its
/// `OnEnded` handlers once when it ends, on the thread that ends it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sitework {

class DispatcherBase;

class Task : public std::enable_shared_from_this<Task> {
public:
    using EndedHandler = std::function<void(Task&)>;

    Task() = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    virtual ~Task() = default;

    /// Shown in the error of a failed run.
    std::string name;
    /// A dispatcher that sorts its queue runs lower values first; waiting for a task lowers it by one.
    std::atomic<int> priority = 0;

    bool ShouldAbort() const { return aborted.load(); }
    bool EndStarted() const { return endStarted.load(); }
    bool IsEnded() const { return ended.load(); }
    bool IsSucceeded() const { return EndStarted() && !ShouldAbort(); }
    bool IsFailed() const { return EndStarted() && ShouldAbort(); }

    /// Queues the task on the dispatcher; without one, on the calling worker's pool or else the library's (which
    /// only the main thread may make). Returns the task.
    std::shared_ptr<Task> Run(DispatcherBase* dispatcher = nullptr);
    /// Asks the work to stop. A task that has not started ends at once, here; a running one when its work returns.
    void Abort();
    void Wait();
    /// Returns silently when the time runs out; `IsEnded` tells.
    void WaitForSeconds(double seconds);
    void AbortWait();

    /// Runs `handler` once the task ends; at once, here, when its end has already started.
    void OnEnded(EndedHandler handler);

    /// Runs the work on the calling thread and ends the task. A failure of the work aborts the task and is logged.
    void DoInternal();

    /// The task whose work runs on this thread, or none.
    static Task* Current();

    /// A task that runs `action` with a result of false.
    static std::shared_ptr<Task> Create(std::function<void()> action);

protected:
    virtual void Do() = 0;

private:
    void End();

    std::recursive_mutex lock;
    std::vector<EndedHandler> handlers;
    std::atomic<bool> aborted = false;
    std::atomic<bool> endStarted = false;
    std::atomic<bool> started = false;
    std::atomic<bool> ended = false;
    std::mutex endedMutex;
    std::condition_variable endedSignal;
};

/// A task whose work returns a value: the default value when the work failed.
template <class T>
class ResultTask final : public Task {
public:
    using Function = std::function<T(ResultTask&)>;

    explicit ResultTask(Function function) : function(std::move(function)) {}
    explicit ResultTask(std::function<T()> function)
        : function([call = std::move(function)](ResultTask&) { return call(); }) {}

    /// Waits for the end when it has not started.
    const T& Result() {
        if (!EndStarted()) {
            Wait();
        }
        return result;
    }

    std::shared_ptr<ResultTask> Run(DispatcherBase* dispatcher = nullptr) {
        Task::Run(dispatcher);
        return std::static_pointer_cast<ResultTask>(shared_from_this());
    }

protected:
    void Do() override { result = function(*this); }

private:
    Function function;
    T result{};
};

} // namespace sitework
