/// Calls code when a task ends: on the thread that ends it, or, given a dispatcher, as a new task on that
/// dispatcher's thread. The main thread's dispatcher is how a worker's result reaches the game.
#pragma once

#include "foundation/tasks/dispatcher.h"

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

} // namespace sitework::TaskChaining
