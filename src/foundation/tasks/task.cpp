// A unit of work handed to another thread: it can be aborted, waited for and asked how it ended, and runs its `OnEnded`
// handlers once when it ends, on the thread that ends it.
#include "foundation/tasks/task.h"

#include "engine_api/system/log.h"
#include "foundation/tasks/dispatcher.h"
#include "foundation/tasks/task_library_host.h"

#include <chrono>
#include <exception>

namespace sitework {

namespace {

thread_local Task* current = nullptr;

class ActionTask final : public Task {
public:
    explicit ActionTask(std::function<void()> action) : action(std::move(action)) {}

protected:
    void Do() override { action(); }

private:
    std::function<void()> action;
};

} // namespace

std::shared_ptr<Task> Task::Create(std::function<void()> action) {
    return std::make_shared<ActionTask>(std::move(action));
}

Task* Task::Current() {
    return current;
}

std::shared_ptr<Task> Task::Run(DispatcherBase* dispatcher) {
    // A worker's follow-up work stays on its own pool; elsewhere (the main thread) it goes to the library's.
    if (dispatcher == nullptr) {
        dispatcher = TaskWorker::Current();
    }
    if (dispatcher == nullptr) {
        dispatcher = &TaskLibraryHost::WorkerPool();
    }
    dispatcher->CheckAccess();
    dispatcher->AddTask(shared_from_this());
    return shared_from_this();
}

void Task::Abort() {
    aborted = true;
    if (!started) {
        End();
    }
}

void Task::Wait() {
    if (ended) {
        return;
    }
    priority = priority - 1;
    std::unique_lock hold(endedMutex);
    endedSignal.wait(hold, [this] { return ended.load(); });
}

void Task::WaitForSeconds(double seconds) {
    if (ended) {
        return;
    }
    priority = priority - 1;
    std::unique_lock hold(endedMutex);
    endedSignal.wait_for(hold, std::chrono::duration<double>(seconds), [this] { return ended.load(); });
}

void Task::AbortWait() {
    Abort();
    if (started) {
        Wait();
    }
}

void Task::OnEnded(EndedHandler handler) {
    std::scoped_lock hold(lock);
    if (endStarted) {
        handler(*this);
    } else {
        handlers.push_back(std::move(handler));
    }
}

void Task::DoInternal() {
    current = this;
    started = true;
    if (!ShouldAbort()) {
        try {
            Do();
        } catch (const std::exception& error) {
            aborted = true;
            if (name.empty()) {
                Log::Error("a task failed: {}", error.what());
            } else {
                Log::Error("the task \"{}\" failed: {}", name, error.what());
            }
        } catch (...) {
            aborted = true;
            Log::Error("the task \"{}\" failed", name);
        }
    }
    End();
}

void Task::End() {
    std::scoped_lock hold(lock);
    // A task aborted while queued has ended already; its dispatcher still runs it later, and that must not end it
    // (and call its handlers) a second time.
    if (endStarted.exchange(true)) {
        return;
    }
    const std::vector<EndedHandler> calls = std::move(handlers);
    handlers.clear();
    for (const EndedHandler& call : calls) {
        call(*this);
    }
    {
        std::scoped_lock signal(endedMutex);
        ended = true;
    }
    endedSignal.notify_all();
    if (current == this) {
        current = nullptr;
    }
}

} // namespace sitework
