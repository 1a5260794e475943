/// The task library's anchor in the engine: a hidden object, made on first use on the main thread, that owns the
/// main thread's queue and the worker pool, drains the queue once a frame and ends the workers with the engine.
#pragma once

#include "engine_api/objects/behaviour.h"
#include "foundation/tasks/dispatcher.h"
#include "foundation/tasks/library_thread.h"

#include <memory>
#include <vector>

namespace sitework {

class TaskLibraryHost final : public Behaviour {
public:
    ~TaskLibraryHost() override;

    /// Makes the host when there is none. Main thread only.
    static TaskLibraryHost& Instance();
    static ThreadDispatcher& MainDispatcher() { return *Instance().mainDispatcher; }
    static TaskWorker& WorkerPool() { return *Instance().workerPool; }

    /// Runs `function` on the worker pool; `done` gets its result on the main thread in a later frame, also when it
    /// failed (then with the default value), and is released there.
    template <class T>
    static std::shared_ptr<ResultTask<T>> RunInBackground(std::function<T()> function,
                                                          std::function<void(ResultTask<T>&)> done);

    /// Runs `action` on a thread of its own whose handed-on work goes to the main queue; the host lets the thread
    /// go in the frame after it has finished, and stops it (waiting for it) when the engine stops.
    static LibraryThread& StartThread(std::function<void(LibraryThread&)> action);
    std::size_t ThreadCount() const { return threads.size(); }

    void Update() override;
    void OnDestroy() override;

private:
    void Init();
    void Shutdown();

    std::unique_ptr<ThreadDispatcher> mainDispatcher;
    std::unique_ptr<TaskWorker> workerPool;
    std::vector<std::unique_ptr<LibraryThread>> threads;
};

template <class T>
std::shared_ptr<ResultTask<T>> TaskLibraryHost::RunInBackground(std::function<T()> function,
                                                                std::function<void(ResultTask<T>&)> done) {
    auto task = std::make_shared<ResultTask<T>>(std::move(function));
    ThreadDispatcher& main = MainDispatcher();
    // `done` moves on to the main queue whole, so that what it holds is released on the main thread.
    task->OnEnded([done = std::move(done), &main](Task& ended) mutable {
        main.AddTask(Task::Create([done = std::move(done), keep = std::static_pointer_cast<ResultTask<T>>(
                                                               ended.shared_from_this())] { done(*keep); }));
    });
    return task->Run(&WorkerPool());
}

} // namespace sitework
