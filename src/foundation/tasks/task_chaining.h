/// Calls code when a task ends: on the thread that ends it, or, given a dispatcher, as a new task on that
/// dispatcher's thread. The main thread's dispatcher is how a worker's result reaches the game.
#pragma once

#include "foundation/tasks/dispatcher.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace sitework::TaskChaining {

inline std::shared_ptr<Task> WhenEnded(std::shared_ptr<Task> task, Task::EndedHandler handler,
                                       DispatcherBase* dispatcher = nullptr) {
    if (dispatcher == nullptr) {
        task->OnEnded(std::move(handler));
    } else {
        dispatcher->CheckAccess();
        task->OnEnded([handler = std::move(handler), dispatcher](Task& ended) {
            dispatcher->Dispatch([handler, keep = ended.shared_from_this()] { handler(*keep); });
        });
    }
    return task;
}

/// The handler runs only when the task succeeded.
inline std::shared_ptr<Task> WhenSucceeded(std::shared_ptr<Task> task, Task::EndedHandler handler,
                                           DispatcherBase* dispatcher = nullptr) {
    return WhenEnded(
        std::move(task),
        [handler = std::move(handler)](Task& ended) {
            if (ended.IsSucceeded()) {
                handler(ended);
            }
        },
        dispatcher);
}

/// The handler runs only when the task failed: it was aborted or its work threw.
inline std::shared_ptr<Task> WhenFailed(std::shared_ptr<Task> task, Task::EndedHandler handler,
                                        DispatcherBase* dispatcher = nullptr) {
    return WhenEnded(
        std::move(task),
        [handler = std::move(handler)](Task& ended) {
            if (ended.IsFailed()) {
                handler(ended);
            }
        },
        dispatcher);
}

/// When `task` succeeds, runs `next` on the dispatcher (the library's pool without one); when it fails, aborts
/// `next`. Returns `task`.
inline std::shared_ptr<Task> ContinueWith(std::shared_ptr<Task> task, std::shared_ptr<Task> next,
                                          DispatcherBase* dispatcher = nullptr) {
    task->OnEnded([next = std::move(next), dispatcher](Task& ended) {
        if (ended.IsSucceeded()) {
            next->Run(dispatcher);
        } else {
            next->Abort();
        }
    });
    return task;
}

inline void WaitAll(const std::vector<std::shared_ptr<Task>>& tasks) {
    for (const std::shared_ptr<Task>& task : tasks) {
        task->Wait();
    }
}

namespace detail {

/// Counts the tasks of a set as they end; `ended` is called with the set's outcome once every task has ended, or
/// at the first failure when `atFirstFailure`.
inline void WatchSet(const std::vector<std::shared_ptr<Task>>& tasks, bool atFirstFailure,
                     std::function<void(bool allSucceeded)> ended) {
    struct Watch {
        std::mutex mutex;
        std::size_t remaining = 0;
        bool failed = false;
        bool fired = false;
        std::function<void(bool)> ended;
    };
    auto watch = std::make_shared<Watch>();
    watch->remaining = tasks.size();
    watch->ended = std::move(ended);
    if (tasks.empty()) {
        watch->ended(true);
        return;
    }
    for (const std::shared_ptr<Task>& task : tasks) {
        task->OnEnded([watch, atFirstFailure](Task& one) {
            bool fire = false;
            bool succeeded = false;
            {
                std::scoped_lock hold(watch->mutex);
                watch->failed = watch->failed || one.IsFailed();
                --watch->remaining;
                if (!watch->fired && (watch->remaining == 0 || (atFirstFailure && watch->failed))) {
                    watch->fired = fire = true;
                    succeeded = !watch->failed;
                }
            }
            if (fire) {
                watch->ended(succeeded);
            }
        });
    }
}

/// Calls `action` directly, or as a new task on the dispatcher.
inline void Call(std::function<void()> action, DispatcherBase* dispatcher) {
    if (dispatcher == nullptr) {
        action();
    } else {
        dispatcher->AddTask(Task::Create(std::move(action)));
    }
}

} // namespace detail

/// Runs `next` once every task has succeeded; aborts it at the first failure.
inline void RunAfterAll(const std::vector<std::shared_ptr<Task>>& tasks, std::shared_ptr<Task> next,
                        DispatcherBase* dispatcher = nullptr) {
    detail::WatchSet(tasks, true, [next = std::move(next), dispatcher](bool allSucceeded) {
        if (allSucceeded) {
            next->Run(dispatcher);
        } else {
            next->Abort();
        }
    });
}

/// Calls `action` once, when every task has succeeded; never when one fails.
inline void WhenAllSucceeded(const std::vector<std::shared_ptr<Task>>& tasks, std::function<void()> action,
                             DispatcherBase* dispatcher = nullptr) {
    detail::WatchSet(tasks, true, [action = std::move(action), dispatcher](bool allSucceeded) {
        if (allSucceeded) {
            detail::Call(action, dispatcher);
        }
    });
}

/// Calls `action` once, at the first failure among the tasks.
inline void WhenAnyFailed(const std::vector<std::shared_ptr<Task>>& tasks, std::function<void()> action,
                          DispatcherBase* dispatcher = nullptr) {
    detail::WatchSet(tasks, true, [action = std::move(action), dispatcher](bool allSucceeded) {
        if (!allSucceeded) {
            detail::Call(action, dispatcher);
        }
    });
}

/// Calls `action` once every task has ended, however each ended.
inline void WhenAllEnded(const std::vector<std::shared_ptr<Task>>& tasks, std::function<void()> action,
                         DispatcherBase* dispatcher = nullptr) {
    detail::WatchSet(tasks, false,
                     [action = std::move(action), dispatcher](bool) { detail::Call(action, dispatcher); });
}

} // namespace sitework::TaskChaining
